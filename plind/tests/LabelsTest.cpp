// Labels: bold weight, icons from image files, the wrapping label's lines and its old
// eliding painting, and the widest label of a set of texts.
#include "CaptureAppender.h"
#include "QtPrint.h"
#include "Screens.h"
#include "vek/LogLevel.h"
#include "vek/plind/XElidedLabel.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XTools.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLayout>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Each call doubles the current weight and stops at 100, so repeated calls add up: 25 becomes 50
// and then 100, while 75 would reach 150 and is cut to 100.
TEST(XLabel, BoldDoublesTheWeightUpToTheBoldest) {
    struct Row {
        int start;
        int calls;
        int weight;
    };
    const Row rows[] = {{50, 1, 100}, {50, 2, 100}, {75, 1, 100}, {25, 1, 50}, {25, 2, 100}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start);
        vek::XLabel label(QStringLiteral("Results"));
        QFont f = label.font();
        f.setWeight(row.start);
        label.setFont(f);
        // The setter returns the label itself, which is what lets calls be chained.
        for (int i = 0; i < row.calls; ++i) EXPECT_EQ(label.setFontBold(), &label);
        EXPECT_EQ(label.font().weight(), row.weight);
    }
}

TEST(XLabel, FluentSettersAndArguments) {
    vek::XLabel label(QStringLiteral("Size"), QStringLiteral("File size"));
    EXPECT_EQ(label.toolTip(), QStringLiteral("File size"));
    EXPECT_TRUE(label.testAttribute(Qt::WA_MouseTracking));
    // Reading the value through the returned pointer checks the setter and the chaining in one go.
    EXPECT_EQ(label.setFontSize(17)->fontSize(), 17);
    EXPECT_TRUE(label.setFontItalic()->font().italic());
    // 0x84 is Qt::AlignHCenter (0x04) with Qt::AlignVCenter (0x80); the 0x82 below has
    // Qt::AlignRight (0x02) instead.
    EXPECT_EQ(int(label.setAlignmentCenterHV()->alignment()), 0x84);
    EXPECT_EQ(int(label.setAlignmentRightV()->alignment()), 0x82);
    EXPECT_EQ(label.setSunken()->frameShadow(), QFrame::Sunken);
    // The colour is applied through a style sheet, where it appears in hexadecimal form, and not
    // through the palette.
    label.setBackground(Qt::yellow);
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("#ffff00"))) << label.styleSheet().toStdString();
    label.resize(60, 20);
    EXPECT_TRUE(vektest::colourNear(label.grab().toImage(), 2, 2, Qt::yellow));  // the sheet applies
    // This form sets the text together with an expanding width and centred alignment, replacing
    // the right alignment set above.
    label.set_args(QStringLiteral("Name"), true, true);
    EXPECT_EQ(label.getString(), QStringLiteral("Name"));
    EXPECT_EQ(label.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(int(label.alignment()), 0x84);
    // The form that starts with a number fixes the width: minimum and maximum both become 80, so a
    // layout can neither stretch nor shrink the label.
    label.set_args(80u, QStringLiteral("Date"));
    EXPECT_EQ(label.minimumWidth(), 80);
    EXPECT_EQ(label.maximumWidth(), 80);
    EXPECT_EQ(label.text(), QStringLiteral("Date"));

    // An empty label whose size policy and stretch let it take up spare room in a layout.
    vek::XSpacer spacer;
    EXPECT_TRUE(spacer.text().isEmpty());
    EXPECT_EQ(spacer.sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(spacer.sizePolicy().horizontalStretch(), 1);
}

// The image is 32x32, equal to neither of the sizes requested later, so the 16x16 and 24x24
// results show real scaling. A failed save is reported, but the path is still returned.
QString writePng(const QTemporaryDir& dir, const QString& name, const QColor& color) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

TEST(XLabel, IconsFromImageFiles) {
    QTemporaryDir dir;
    vektest::CaptureLogger log;
    vek::XLabel icon;
    const QString missing = dir.filePath("missing.png");
    EXPECT_FALSE(icon.setPixMap16x16(missing));
    EXPECT_FALSE(icon.setPixMap(missing, QSize(24, 24)));
    const QString png = writePng(dir, "red.png", Qt::red);
    EXPECT_FALSE(icon.setPixMap(png, QSize(0, 0)));  // no pixmap at an empty size
    EXPECT_TRUE(icon.pixmap(Qt::ReturnByValue).isNull());
    log.flush();
    // The failures log different messages. A missing file is reported as a null icon; a readable
    // file at size 0x0 gets past that step and is reported as a null pixmap, so the null icon
    // message must not appear for it.
    EXPECT_EQ(log->count(QStringLiteral("XLabel::setPixMap16x16_byIcon, icon.isNull() !")), 1);
    EXPECT_EQ(log->count(QStringLiteral("XLabel::setPixMap, <<<%1>>> icon.isNull(), sz:24,24").arg(missing)), 1);
    EXPECT_EQ(log->count(QStringLiteral("XLabel::setPixMap, <<<%1>>> pixmap.isNull(), sz:0,0").arg(png)), 1);
    EXPECT_EQ(log->count(QStringLiteral("icon.isNull(), sz:0,0")), 0);

    ASSERT_TRUE(icon.setPixMap16x16(png));
    // The earlier failed calls left the pixmap null, so what is found here comes from the call
    // just made.
    ASSERT_FALSE(icon.pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(icon.pixmap(Qt::ReturnByValue).size(), QSize(16, 16));
    EXPECT_TRUE(icon.setPixMap(png, QSize(24, 24)));
    EXPECT_EQ(icon.pixmap(Qt::ReturnByValue).size(), QSize(24, 24));
    icon.setPixMap16x16(png);

    vek::XPanel row(false);
    auto* text = new vek::XLabel(QStringLiteral("notes.txt"));
    icon.setParent(&row);
    row.layout()->addWidget(&icon);
    row.layout()->addWidget(text);
    const QImage shot = vektest::grabScreen(&row, QStringLiteral("label-icon"));
    // geometry() is relative to the parent, so this point can be used directly in the picture of
    // the row.
    const QPoint centre = icon.geometry().center();
    EXPECT_TRUE(vektest::colourNear(shot, centre.x(), centre.y(), Qt::red));
    const QImage textShot = shot.copy(text->geometry());
    EXPECT_GT(vektest::colourCount(textShot), 2);  // ink of the text
    // The icon lives on the stack but became a child of the row, which is destroyed first and
    // deletes its children. Without this line it would delete an object that was not created with
    // new.
    icon.setParent(nullptr);
}

// Rows of the image with a pixel darker than the background.
std::vector<bool> inkRows(const QImage& image) {
    // One flag per pixel row. qGray runs from 0 to 255, so the limit of 128 ignores faint edge
    // pixels and counts only the darker half as ink.
    std::vector<bool> rows(size_t(image.height()), false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) rows[size_t(y)] = true;
    return rows;
}

// Covers from up to but not including to. Limits outside the image are clipped, and an empty range
// gives false.
bool inkBetween(const std::vector<bool>& rows, int from, int to) {
    for (int y = std::max(0, from); y < std::min(int(rows.size()), to); ++y)
        if (rows[size_t(y)]) return true;
    return false;
}

// Black on white regardless of the desktop theme, which inkRows relies on to tell text from
// background.
struct WhiteElided : vek::XElidedLabel {
    WhiteElided() {
        // Without this the widget does not fill its background with the palette's Window colour.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        setPalette(p);
    }
};

TEST(XElidedLabel, BreaksLongNamesIntoLines) {
    WhiteElided label;
    // With no spaces in the text, the breaks have to fall inside the word.
    const QString text(20, QLatin1Char('W'));
    label.setText(text);
    label.resize(100, 200);
    const QFontMetrics fm(label.font());
    // Counts how many letters go on a line, by asking whether the letters so far still leave room
    // for an 'X'. If 'W' were 12 wide and 'X' 8, 7 letters would give 92 and pass, 8 would give
    // 104 and stop, so a line would hold 8.
    int perLine = 0;
    while (fm.horizontalAdvance(QString(perLine, 'W') + 'X') <= 100) ++perLine;
    ASSERT_GT(perLine, 0);
    // Division rounded up: with 8 letters per line, 27 / 8 = 3 lines, holding 8, 8 and 4.
    const int lines = (20 + perLine - 1) / perLine;
    ASSERT_GT(lines, 1);
    const int ls = fm.lineSpacing();

    const QImage shot = vektest::grabScreen(&label, QStringLiteral("elided-label"));
    const std::vector<bool> rows = inkRows(shot);
    for (int k = 0; k < lines; ++k) EXPECT_TRUE(inkBetween(rows, k * ls, (k + 1) * ls)) << k;
    // The descent and one more pixel are left as an allowance below the last line before the rest
    // must be blank.
    EXPECT_FALSE(inkBetween(rows, lines * ls + fm.descent() + 1, 200));
    // The breaks exist only in the painting; the stored text gets no line feeds, and nothing
    // counts as elided.
    EXPECT_EQ(label.text(), text);
    EXPECT_EQ(label.getString(), text);
    EXPECT_FALSE(label.isElided());
}

TEST(XElidedLabel, LineFeedBreaksAndTooNarrowStaysBlank) {
    WhiteElided label;
    label.setText(QStringLiteral("ab\ncd"));
    // Wide enough for both parts on one line, so only the line feed can cause the break.
    label.resize(300, 100);
    const int ls = QFontMetrics(label.font()).lineSpacing();
    const std::vector<bool> rows = inkRows(label.grab().toImage());
    EXPECT_TRUE(inkBetween(rows, 0, ls));
    EXPECT_TRUE(inkBetween(rows, ls, 2 * ls));
    EXPECT_FALSE(inkBetween(rows, 2 * ls + 4, 100));

    WhiteElided narrow;
    narrow.setText(QStringLiteral("WWWW"));
    // One pixel less than an 'X' needs, so not even the first character passes the width test and
    // nothing is painted.
    narrow.resize(QFontMetrics(narrow.font()).horizontalAdvance('X') - 1, 60);
    EXPECT_TRUE(vektest::isBlank(narrow.grab().toImage()));
}

// Sends painting to paintEvent_old, so that grab() exercises the old way of drawing.
struct OldElided : WhiteElided {
    void paintEvent(QPaintEvent* e) override { paintEvent_old(e); }
};

TEST(XElidedLabel, OldPaintingElidesTheLastLineAndReportsItOnce) {
    OldElided label;
    int changes = 0;
    label.listenerElisionChanged += [&] { ++changes; };
    label.setText(QStringLiteral(
        "one two three four five six seven eight nine ten eleven twelve thirteen fourteen"));
    const int ls = QFontMetrics(label.font()).lineSpacing();
    // Room for three lines at a width of 80, far less than the fourteen words need.
    label.resize(80, ls * 3);
    // Each grab paints the label. Two in a row show that the listener is told when the state
    // changes, not on every paint.
    label.grab();
    label.grab();
    EXPECT_TRUE(label.isElided());
    EXPECT_EQ(changes, 1);
    label.setText(QStringLiteral("one"));
    // The state is worked out while painting, so the label must be painted again before isElided()
    // reflects the short text.
    label.grab();
    EXPECT_FALSE(label.isElided());
    EXPECT_EQ(changes, 2);
}

// Called on the GUI thread, set_string takes effect at once; called from another thread, it leaves
// the change to the GUI thread's event loop.
TEST(XElidedLabel, SetStringFromAWorkerWaitsForTheGuiThread) {
    vek::XElidedLabel label;
    label.set_string(QStringLiteral("direct"));
    EXPECT_EQ(label.text(), QStringLiteral("direct"));
    std::thread worker([&] { label.set_string(QStringLiteral("posted")); });
    // The GUI thread blocks here and handles no events, so set_string has to return without
    // waiting for the text to be set, or the join would not end.
    worker.join();
    // The worker has finished, yet the old text remains until the events are processed.
    EXPECT_EQ(label.text(), QStringLiteral("direct"));
    QCoreApplication::processEvents();
    EXPECT_EQ(label.text(), QStringLiteral("posted"));
}

TEST(XTools, LongestLabelOfTexts) {
    // 10 is the smallest result, given for no texts at all as well as for an empty one.
    EXPECT_EQ(vek::XTools::getLongestXLabel({}), 10u);
    EXPECT_EQ(vek::XTools::getLongestXLabel({QString()}), 10u);
    const QString longText = QStringLiteral("A rather long caption for a column");
    // A label with the same text supplies the font and margins for the expected width: left
    // margin, text advance, right margin.
    vek::XLabel probe(longText);
    const QMargins m = probe.contentsMargins();
    const unsigned expected =
        unsigned(m.left() + probe.fontMetrics().horizontalAdvance(longText) + m.right());
    EXPECT_EQ(vek::XTools::getLongestXLabel({QStringLiteral("ab"), longText, QStringLiteral("c")}),
              expected);
}

}  // namespace
