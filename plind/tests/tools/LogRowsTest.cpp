// The look of the log rows and the row view: geometry, palette by level, the row prefix, the
// node round trip with damaged values, and the pixels of painted rows.
#include "LogSupport.h"

#include "Screens.h"

#include "vek/LogLevel.h"
#include "vek/XNode.h"
#include "vek/plind/Config_XLogWindow.h"
#include "vek/plind/ModelLogMessageGui.h"
#include "vek/plind/RendererModelLogMessages.h"
#include "vek/plind/XScrollPane.h"

#include "vek/FormatHelpers.h"

#include <QRegularExpression>

#include <cstring>

#include <gtest/gtest.h>

using vek::Config_XLogWindow;
using vek::RendererLine;
using vek::RendererModelLogMessages;
using vektest::makeMessage;
using vektest::WindowEnv;

namespace {

TEST(RendererModelLogMessages, LinesPerClientRectAndAnEmptyModel) {
    WindowEnv env;
    vek::ModelLogMessageGui model;
    auto* view = new RendererModelLogMessages(&model, nullptr);
    vek::XScrollPane pane(view);
    view->setFixedHeight(200);
    EXPECT_EQ(view->getLinesPerClientRect(), 11u);  // (200 - 20) / 18 + 1
    EXPECT_EQ(view->getColumns(), 1000);
    EXPECT_EQ(view->getFirstVisibleRow(), -1);

    pane.resize(500, 300);
    const QImage image = vektest::grabScreen(&pane, "log_rows_empty");
    // The -1 above means that nothing has been painted yet. Painting an empty model sets the first
    // row to 0 and leaves the last at -1, a range with no rows in it.
    EXPECT_EQ(view->getFirstVisibleRow(), 0);
    EXPECT_EQ(view->getLastVisibleRow(), -1);
    // Nothing but the white background inside the view.
    const QImage rows = view->grab().toImage();
    // Sampled in steps, two pixels clear of the edge; tolerance 0 accepts pure white alone.
    for (int y = 2; y < rows.height() - 2; y += 7)
        for (int x = 2; x < rows.width() - 2; x += 11)
            ASSERT_TRUE(vektest::colourNear(rows, x, y, Qt::white, 0)) << x << "," << y;
}

TEST(RendererLine, PrefixOfMainAndWorkerThreadMessages) {
    WindowEnv env;
    const Config_XLogWindow look;
    std::unique_ptr<vek::LogMessage> main(makeMessage(vek::LOG_ERROR, "broken", 42));
    // The brackets hold number, level, time with microseconds, and thread, followed by the text. A
    // message from the main thread shows 000000 as its thread.
    const QRegularExpression mainForm(
        R"(^\[000042\] \[ERROR\] \[\d\d:\d\d:\d\d,\d{6}\] \[000000\] broken$)");
    EXPECT_TRUE(mainForm.match(RendererLine::rowText(main.get(), look, 0)).hasMatch())
        << RendererLine::rowText(main.get(), look, 0).toStdString();
    // The time is the stamp's own (TZ=UTC in the tests).
    EXPECT_TRUE(RendererLine::rowText(main.get(), look, 0)
                    .contains(main->getTimeStamp().getTheTimeString("%H:%M:%S",
                                                                    vek::VekTime::MICROSECONDS)));

    std::unique_ptr<vek::LogMessage> worker(
        vektest::makeWorkerMessage(vek::LOG_INFO, "from a worker", 7));
    ASSERT_FALSE(worker->isMainThread());
    const QString text = RendererLine::rowText(worker.get(), look, 0);
    // INFO appears as INFO#, five characters wide like ERROR. The time may be anything here, and
    // the brackets before the text capture the thread number, which is then compared with the id
    // padded to six digits.
    const QRegularExpression workerForm(R"(^\[000007\] \[INFO#\] \[[^\]]+\] \[(\d{6})\] from)");
    const auto match = workerForm.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    EXPECT_EQ(match.captured(1), vek::formatFillZero(6, worker->getThreadID()));
    EXPECT_NE(match.captured(1), "000000");
}

TEST(RendererLine, ScrollingSidewaysCutsTheTextNotThePrefix) {
    WindowEnv env;
    Config_XLogWindow look;
    strcpy(look.timeFormat, "%H:%M");
    look.afterComma = 0;
    std::unique_ptr<vek::LogMessage> m(makeMessage(vek::LOG_INFO, "abcdefghij", 3));
    m->setSpace(2);
    // Despite its name, trailer() builds the part in front of the message. With it the expected
    // text need not know the time of the stamp.
    const QString prefix = RendererLine::trailer(m.get(), look.timeFormat, look.afterComma);
    struct Case {
        int h;
        QString rest;
    };
    // The number is how many characters are scrolled away: 5 drops "abcde" and leaves "fghij", 10
    // equals the length and leaves nothing, and 99 lies past the end and must give the same.
    for (const Case& c : {Case{0, "abcdefghij"}, Case{5, "fghij"}, Case{10, ""}, Case{99, ""}}) {
        SCOPED_TRACE(c.h);
        // The two blanks from setSpace(2) stay in front even when the text is scrolled, so they
        // belong to the fixed part.
        EXPECT_EQ(RendererLine::rowText(m.get(), look, c.h), prefix + "  " + c.rest);
    }
    EXPECT_TRUE(QRegularExpression(R"(^\[000003\] \[INFO#\] \[\d\d:\d\d\] \[000000\] $)")
                    .match(prefix)
                    .hasMatch())
        << prefix.toStdString();
}

TEST(ConfigXLogWindow, ColoursByLevelInTheStandardPalette) {
    WindowEnv env;
    const Config_XLogWindow look;
    struct Case {
        unsigned int level;
        QColor fg;
        QColor bg;
    };
    const QColor lightGreen = QColor(Qt::green).lighter(150);
    const Case cases[] = {
        {vek::LOG_FATAL, Qt::yellow, Qt::red},
        {vek::LOG_ERROR, Qt::black, Qt::red},
        {vek::LOG_WARN, Qt::black, Qt::yellow},
        {vek::LOG_INFO, Qt::black, lightGreen},
        {vek::LOG_DEBUG, Qt::black, Qt::white},
        {vek::LOG_CMD, Qt::black, QColor("#ffaa00")},
        {vek::LOG_EVENT, Qt::black, QColor("#CCFFFF")},
        // A second level wins over FATAL.
        {vek::LOG_FATAL | vek::LOG_ERROR, Qt::black, Qt::red},
        {vek::LOG_FATAL | vek::LOG_INFO, Qt::black, lightGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::unique_ptr<vek::LogMessage> m(makeMessage(c.level, "x", 1));
        // Both start as plain green, which no case expects, so a colour left unset fails the test.
        QColor fg = Qt::green;
        QColor bg = Qt::green;
        look.mapLogMessageToColors(m.get(), fg, bg);
        EXPECT_EQ(fg, c.fg);
        EXPECT_EQ(bg, c.bg);
    }
    QColor fg = Qt::green;
    QColor bg = Qt::green;
    look.mapLogMessageToColors(nullptr, fg, bg);
    EXPECT_EQ(fg, QColor(Qt::black));
    EXPECT_EQ(bg, QColor(Qt::white));
}

TEST(ConfigXLogWindow, NodeRoundTripAndDamagedValues) {
    WindowEnv env;
    vek::XNode node;
    Config_XLogWindow written;
    written.lineHeight = 22;
    written.textOffset = 16;
    written.fontHeight = 13;
    written.afterComma = 1;
    written.fontFamily = "DejaVu Sans Mono";
    strcpy(written.timeFormat, "%M:%S");
    written.toXNode(&node);
    const Config_XLogWindow read = Config_XLogWindow::fromXNode(&node);
    EXPECT_EQ(read.lineHeight, 22u);
    EXPECT_EQ(read.textOffset, 16u);
    EXPECT_EQ(read.fontHeight, 13u);
    EXPECT_EQ(read.afterComma, 1u);
    EXPECT_EQ(read.fontFamily, "DejaVu Sans Mono");
    EXPECT_STREQ(read.timeFormat, "%M:%S");

    // Damaged values keep the defaults, one at a time.
    struct Case {
        const char* child;
        const char* key;
        QString value;
    };
    // One character more than the format of 254 that is accepted at the end of this test.
    const QString longFormat(255, 'x');
    // Out of range, negative, not a number, empty, zero or too large: whatever the damage, the
    // reader falls back to the default of that key.
    const Case cases[] = {
        {"FormatTime", "afterComma", "3"},     {"FormatTime", "afterComma", "-1"},
        {"FormatTime", "afterComma", "two"},   {"FormatTime", "format", longFormat},
        {"FormatTime", "format", ""},          {"RendererLine", "lineHeight", "0"},
        {"RendererLine", "lineHeight", "-18"}, {"RendererLine", "lineHeight", "abc"},
        {"RendererLine", "fontHeight", "0"},   {"RendererLine", "textOffset", "99999"},
    };
    const Config_XLogWindow standard;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value.left(10).toStdString());
        // A new node for each case holds the one damaged value, so comparing all five settings
        // also shows that missing keys get their defaults and that the damage does not spread.
        vek::XNode damaged;
        damaged.getCreateNode(c.child, "")->setString(c.key, c.value);
        const Config_XLogWindow got = Config_XLogWindow::fromXNode(&damaged);
        EXPECT_EQ(got.afterComma, standard.afterComma);
        EXPECT_STREQ(got.timeFormat, standard.timeFormat);
        EXPECT_EQ(got.lineHeight, standard.lineHeight);
        EXPECT_EQ(got.fontHeight, standard.fontHeight);
        EXPECT_EQ(got.textOffset, standard.textOffset);
    }
    // A format of 254 characters is taken.
    vek::XNode edge;
    edge.getCreateNode("FormatTime", "")->setString("format", QString(254, 'y'));
    EXPECT_EQ(strlen(Config_XLogWindow::fromXNode(&edge).timeFormat), 254u);
}

// A row view in a pane with four rows: DEBUG, ERROR, a selected INFO and a worker's WARN.
struct PaintedRows {
    PaintedRows() {
        model.append(makeMessage(vek::LOG_DEBUG, "debug row", 1));
        model.append(makeMessage(vek::LOG_ERROR, "error row", 2));
        model.append(makeMessage(vek::LOG_INFO, "info row", 3));
        model.append(vektest::makeWorkerMessage(vek::LOG_WARN, "worker row", 4));
        // The mask has to let all four levels through; a filtered row would move the later ones
        // up, and the pixel checks would meet the wrong row.
        model.setLogLevelMask(0x1FFE);
        view = new RendererModelLogMessages(&model, nullptr);
        pane = std::make_unique<vek::XScrollPane>(view);
        pane->resize(600, 200);
        pane->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        model.selectRange(2, 2, true);
    }
    // A pixel right of the text in the row.
    QColor rowColour(const QImage& image, int row) const {
        // Rows start 10 pixels down and are 18 high, and 9 more reach the middle: row 1 covers y
        // 28 to 45 and is read at 37.
        return image.pixelColor(image.width() - 30, 10 + row * 18 + 9);
    }
    // Members are destroyed in reverse order: the pane goes first, then the model it shows, and
    // the environment last.
    WindowEnv env;
    vek::ModelLogMessageGui model;
    RendererModelLogMessages* view = nullptr;
    std::unique_ptr<vek::XScrollPane> pane;
};

TEST(RendererModelLogMessages, RowColoursSelectionMarkerAndMouseRow) {
    PaintedRows p;
    // A row under the mouse is painted grey. The last row ends at 10 + 4 * 18 = 82, and the
    // pointer rests below that so that the level colours can be seen.
    QTest::mouseMove(p.view, QPoint(5, p.view->height() - 3));  // below the rows
    const QImage image = p.view->grab().toImage();
    EXPECT_EQ(p.rowColour(image, 0), QColor(Qt::white));     // DEBUG
    EXPECT_EQ(p.rowColour(image, 1), QColor(Qt::red));       // ERROR
    EXPECT_EQ(p.rowColour(image, 2), QColor(Qt::darkBlue));  // selected
    EXPECT_EQ(p.rowColour(image, 3), QColor(Qt::yellow));    // WARN
    // The worker's marker at the left of its row only.
    EXPECT_EQ(image.pixelColor(10 + 9, 10 + 3 * 18 + 9), QColor("#006600"));
    EXPECT_NE(image.pixelColor(10 + 9, 10 + 1 * 18 + 9), QColor("#006600"));
    // Dark text on the rows, white text on the selected one.
    auto darkPixels = [&image](int row, const QColor& ink) {
        int n = 0;
        // Starting at x 30 skips the marker on the left, and two pixels are spared at the top and
        // bottom of the row to keep neighbouring colours out. The ink is a parameter, so the
        // helper counts white text as well.
        for (int x = 30; x < 300; ++x)
            for (int y = 10 + row * 18 + 2; y < 10 + row * 18 + 16; ++y)
                if (vektest::colourNear(image, x, y, ink, 40)) ++n;
        return n;
    };
    EXPECT_GT(darkPixels(1, Qt::black), 20);
    EXPECT_GT(darkPixels(2, Qt::white), 20);
    EXPECT_EQ(p.view->getFirstVisibleRow(), 0);
    EXPECT_EQ(p.view->getLastVisibleRow(), 3);

    // The row under the mouse: light grey, the selection still wins.
    QTest::mouseMove(p.view, QPoint(200, 10 + 1 * 18 + 9));
    p.view->repaint();
    const QImage hover = p.view->grab().toImage();
    // Grey replaces even the red of the error row, while over the selected row further down dark
    // blue stays. Selection goes before mouse, and mouse before level.
    EXPECT_EQ(p.rowColour(hover, 1), QColor(Qt::lightGray));
    EXPECT_EQ(p.rowColour(hover, 0), QColor(Qt::white));
    QTest::mouseMove(p.view, QPoint(200, 10 + 2 * 18 + 9));
    p.view->repaint();
    EXPECT_EQ(p.rowColour(p.view->grab().toImage(), 2), QColor(Qt::darkBlue));
}

TEST(RendererModelLogMessages, RowsUnderPointsAndTheEndInView) {
    PaintedRows p;
    for (int i = 5; i < 40; ++i) p.model.append(makeMessage(vek::LOG_INFO, "more", 10 + i));
    // The 35 added rows make 39, more than a page, and this call brings the end into view. If 11
    // lines fit a page, for example, the position is 39 + 1 - 11 = 29.
    p.view->repaintView();
    // The last page in view.
    EXPECT_EQ(p.pane->getPosV(),
              p.model.countFiltered() + 1 - int(p.view->getLinesPerClientRect()));
    p.pane->scrollToPosV(0);
    struct Case {
        int y;
        int row;
    };
    // The row is (y - 10) / 18 rounded down: 27 gives 17 / 18 = 0, 29 gives 19 / 18 = 1, and 101
    // gives 91 / 18 = 5.
    for (const Case& c : {Case{11, 0}, Case{27, 0}, Case{29, 1}, Case{10 + 5 * 18 + 1, 5}}) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(p.view->rowAt(QPoint(50, c.y)), c.row);
    }
    // The position counts rows, not pixels: y 29 is the second line on the page, and with 7 rows
    // scrolled away that is row 8.
    p.pane->scrollToPosV(7);
    EXPECT_EQ(p.view->rowAt(QPoint(50, 29)), 8);
}

}  // namespace
