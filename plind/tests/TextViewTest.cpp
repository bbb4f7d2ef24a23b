// The text viewer over real files: load failures keep the previous model, the mouse
// selection in bytes, what lies under the mouse, CJK text opening wrapped and re-wrapping,
// horizontal scrolling to marks, the zoom limits, and the painted marks of a shown view.
#include "TestFiles.h"
#include "CaptureAppender.h"
#include "Screens.h"
#include "vek/LogLevel.h"
#include "vek/XContentFilter.h"
#include "vek/XRam.h"
#include "vek/XRamLayer.h"
#include "vek/plind/XTools.h"
#include "vek/plind/viewText/XTextView.h"
#include "vek/plind/viewText/XTextViewModel.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QMenu>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using vek::XLineInfo;
using vek::find::XRam;
using vek::viewText::MouseOverMark;
using vek::viewText::XTextView;
using vek::viewText::XTextViewModel;

namespace {

// A shown viewer, 420 by 240, in a 16-pixel fixed-width font.
struct ShownView {
    XTextView view;
    explicit ShownView(QSize size = QSize(420, 240)) {
        view.setFont(vek::XTools::getMonoFont(16));
        view.resize(size);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    int w(const QString& text, int n) const {
        return QFontMetrics(view.font()).horizontalAdvance(text, n);
    }
    // The middle of character i of a row, in viewport coordinates.
    QPoint at(int row, int i) {
        const QString text = view.getTextViewModel()->stringAtRow(row);
        const QRect r = view.visualRect(view.model()->index(row, 0));
        return QPoint((w(text, i) + w(text, i + 1)) / 2 - view.horizontalScrollBar()->value(),
                      r.center().y());
    }
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, view.viewport()->mapToGlobal(pos), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    void wheel(int delta, Qt::KeyboardModifiers modifiers) {
        const QPoint p = view.viewport()->rect().center();
        QWheelEvent event(p, view.viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    }
};

struct MenuChoice {
    QStringList texts;
    bool checked = false;  // the state of "Wrap Lines"
};

// Opens the view's context menu with a right click; a timer reads the menu, triggers the
// entry with the given text and closes it.
MenuChoice chooseFromContextMenu(XTextView& view, const QString& entry) {
    MenuChoice choice;
    QTimer::singleShot(100, [&choice, entry]() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (QAction* action : menu->actions()) {
            choice.texts << action->text();
            if (action->text() == "Wrap Lines") choice.checked = action->isChecked();
        }
        for (QAction* action : menu->actions())
            if (action->text() == entry) action->trigger();
        menu->close();
    });
    const QPoint at = view.viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &event);
    return choice;
}

}  // namespace

TEST(XTextView, LoadFailuresAreLoggedAndKeepThePreviousModel) {
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    XTextView view;
    ASSERT_TRUE(view.loadFile(vektest::writeFileIn(dir, "ok.txt", "first\nsecond\n"), false));
    const XTextViewModel* loaded = view.getTextViewModel();
    const QString missing = dir.filePath("missing.txt");
    int loads = 0;
    view.listenerLoaded += [&loads](XTextView*) { ++loads; };
    EXPECT_FALSE(view.loadFile(QString(), false));
    EXPECT_FALSE(view.loadFile(missing, false));
    EXPECT_FALSE(view.loadFile(dir.path(), false));  // a folder is no file
    EXPECT_EQ(view.getTextViewModel(), loaded);
    EXPECT_EQ(view.count_lines(), 2);
    EXPECT_EQ(loads, 0);
    log.flush();
    EXPECT_TRUE(log->contains("XTextView::loadFile, sFile.isEmpty()"));
    EXPECT_TRUE(log->contains("XTextView::loadFile, '" + missing + "' does not exist"));
}

// An empty file is a text without lines: it replaces the previous one and reports its load,
// with no ERROR line.
TEST(XTextView, AnEmptyFileLoadsAsNoLines) {
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    XTextView view;
    const QString cjk = vektest::writeFileIn(dir, "cjk.txt", "楚辞楚辞楚辞\n楚辞\n");
    ASSERT_TRUE(view.loadFile(cjk, true));
    EXPECT_TRUE(view.isWrap());  // so the empty file switches the wrap back and re-wraps
    const QString empty = vektest::writeFileIn(dir, "empty.txt", QByteArray());
    int loads = 0;
    view.listenerLoaded += [&loads](XTextView*) { ++loads; };
    log.flush();
    log->clear();
    ASSERT_TRUE(view.loadFile(empty, true));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(view.count_lines(), 0);
    EXPECT_EQ(view.count_real_lines(), 0);
    EXPECT_FALSE(view.isWrap());
    view.setWrap(true);
    EXPECT_EQ(view.count_lines(), 0);
    log.flush();
    for (const vektest::CapturedLine& line : log->lines())
        EXPECT_EQ(line.level & vek::LOG_ERROR, 0u) << line.text.toStdString();
}

TEST(XTextView, MouseSelectionCountsBytes) {
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    ShownView shown;
    XTextView& view = shown.view;
    view.set_standard_selection_behaviour(70);
    ASSERT_TRUE(view.loadFile(
        vektest::writeFileIn(dir, "sel.txt", QByteArray(999, 'x') + "\nabcdefgh\n"), false));
    EXPECT_EQ(view.getSelectedText(0), QString());
    QList<XRam> fired;
    view.listenerSelection += [&fired](const XRam& r) { fired << r; };

    struct Step {
        QEvent::Type type;
        int character;
        qint32 start;
        qint32 end;
        QString text;
    };
    const Step steps[] = {{QEvent::MouseButtonPress, 2, 1002, 1003, "c"},
                          {QEvent::MouseMove, 5, 1002, 1006, "cdef"},
                          {QEvent::MouseMove, 0, 1000, 1002, "ab"},
                          {QEvent::MouseButtonRelease, 1, 1001, 1002, "b"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.character);
        const Qt::MouseButtons held =
            s.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        shown.send(s.type, shown.at(1, s.character),
                   s.type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held);
        ASSERT_FALSE(fired.isEmpty());
        EXPECT_EQ(fired.last().start, s.start);
        EXPECT_EQ(fired.last().end, s.end);
        EXPECT_EQ(view.getSelectedText(0), s.text);
        EXPECT_TRUE(view.hasSelectedText(0));
    }
    // A press beside the text clears the visible selection.
    const QPoint beside(shown.w("abcdefgh", -1) + 60, shown.at(1, 0).y());
    shown.send(QEvent::MouseButtonPress, beside, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(view.hasSelectedText(0));
    shown.send(QEvent::MouseButtonRelease, beside, Qt::LeftButton, Qt::NoButton);
    log.flush();
    EXPECT_TRUE(log->contains("XTextView::on_mouse_press, no multi sel !"));
}

TEST(XTextView, MultiSelectKeepsTheSelectionOnAPressBesideTheText) {
    ShownView shown;
    shown.view.set_args("some words here", vek::NOT_GROWABLE, 0, true);
    shown.view.setMultiSelect(true);
    shown.send(QEvent::MouseButtonPress, shown.at(0, 1), Qt::LeftButton, Qt::LeftButton);
    shown.send(QEvent::MouseButtonRelease, shown.at(0, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(shown.view.getSelectedText(0), "ome");
    shown.send(QEvent::MouseButtonPress, QPoint(400, shown.at(0, 0).y()), Qt::LeftButton,
               Qt::LeftButton);
    EXPECT_EQ(shown.view.getSelectedText(0), "ome");
}

TEST(XTextView, MouseOverGivesCharacterWordLineSentenceAndParagraph) {
    ShownView shown;
    const QString text = QString::fromUtf8("Hello w\xc3\xb6rld. Next one.\nsecond");
    shown.view.setText(text, true);
    QList<MouseOverMark> marks;
    QStringList rowTexts;
    shown.view.listenerMouseOver += [&marks](const MouseOverMark& m) { marks << m; };
    shown.view.listenerRowText += [&rowTexts](const QString& t) { rowTexts << t; };
    shown.send(QEvent::MouseMove, shown.at(0, 8), Qt::NoButton, Qt::NoButton);  // the r
    ASSERT_EQ(marks.size(), 1);
    const MouseOverMark& m = marks.first();
    const auto range = [](const XRam& r) { return qMakePair(r.start, r.end); };
    EXPECT_EQ(range(m.markChar), qMakePair(9, 10));  // after the two-byte ö
    EXPECT_EQ(range(m.markWord), qMakePair(6, 12));  // wörld
    EXPECT_EQ(range(m.markLine), qMakePair(0, 23));
    EXPECT_EQ(range(m.markSentence), qMakePair(0, 12));  // Hello wörld
    EXPECT_EQ(range(m.markParagraph), qMakePair(0, 23));
    QChar ch;
    const QPoint p = shown.at(0, 13);
    QMouseEvent move(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(shown.view.ram_pos_from_mouse(vek::XMouseEvent(&shown.view, &move), ch), 14);
    EXPECT_EQ(ch, QChar('N'));
    EXPECT_EQ(rowTexts.last(), text.section('\n', 0, 0));
}

// A file that starts with a UTF-8 byte-order mark: the row shows the text without it, and the
// search's hits, the mouse and the selection still meet the characters of their bytes.
TEST(XTextView, ByteOrderMarkKeepsHitsAndMouseOnTheirCharacters) {
    QTemporaryDir dir;
    ShownView shown(QSize(600, 200));
    XTextView& view = shown.view;
    view.set_standard_selection_behaviour(70);
    ASSERT_TRUE(view.loadFile(
        vektest::writeFileIn(dir, "bom.txt", "\xEF\xBB\xBFhello world. Next\nhello\n"), false));
    QApplication::processEvents();
    XTextViewModel* model = view.getTextViewModel();
    ASSERT_EQ(model->stringAtRow(0), "hello world. Next");

    vek::find::XContentFilter filter;
    filter.scope = vek::find::XContentFilter::Paragraph;
    ASSERT_TRUE(filter.createSymbols("world{w}", false));
    const vek::find::XRamLayer hits = filter.find(0, model->lineReaderDA());
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits.arMarkRam[0].start, 9);
    const QColor colour(120, 180, 255);
    view.renderer.layersSearch.add_layer(1, false);
    for (XRam m : hits) {
        m.color = colour.rgba();
        view.renderer.layersSearch.layer_by_ID(1).add_mark(m);
    }
    view.viewport()->update();
    const QImage shot = view.grab().toImage();
    // On the top pixel line of the row, where no glyph reaches.
    const auto pixel = [&](int character) {
        const QRect r = view.visualRect(view.model()->index(0, 0));
        const QPoint p =
            view.viewport()->mapTo(&view, QPoint(shown.at(0, character).x(), r.top() + 1));
        return shot.pixelColor(p.x(), p.y());
    };
    EXPECT_EQ(pixel(6), colour);   // w
    EXPECT_EQ(pixel(10), colour);  // d
    EXPECT_EQ(pixel(4), QColor(Qt::white));
    EXPECT_EQ(pixel(12), QColor(Qt::white));

    QList<MouseOverMark> over;
    view.listenerMouseOver += [&over](const MouseOverMark& m) { over << m; };
    shown.send(QEvent::MouseMove, shown.at(0, 7), Qt::NoButton, Qt::NoButton);  // the o of world
    ASSERT_EQ(over.size(), 1);
    const auto range = [](const XRam& r) { return qMakePair(r.start, r.end); };
    EXPECT_EQ(range(over.first().markChar), qMakePair(10, 11));
    EXPECT_EQ(range(over.first().markWord), qMakePair(9, 14));
    EXPECT_EQ(range(over.first().markSentence), qMakePair(3, 14));  // hello world
    QChar ch;
    QMouseEvent move(QEvent::MouseMove, shown.at(0, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(view.ram_pos_from_mouse(vek::XMouseEvent(&view, &move), ch), 3);
    EXPECT_EQ(ch, QChar('h'));

    shown.send(QEvent::MouseButtonPress, shown.at(0, 6), Qt::LeftButton, Qt::LeftButton);
    shown.send(QEvent::MouseButtonRelease, shown.at(0, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(view.getSelectedText(0), "world");
}

// A search and the view follow one rule for the mark: it opens no row when it opens the
// file, binary file (an escape byte) or not, and is a character of its row elsewhere. An
// anchored hit starts the row; every hit covers its word on screen, and the mouse over the
// word gives the hit's bytes.
TEST(XTextView, SearchAndViewAgreeOnAByteOrderMark) {
    const QByteArray mark = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        QByteArray bytes;
        int row;
        QString rowText;
        bool anchored;  // "^say" finds the row's start
    };
    const Case cases[] = {
        {"text file", mark + "say world.\n", 0, "say world.", true},
        {"binary file", mark + "say world.\x1B\n", 0, "say world..", true},
        {"on a later line", "x\n" + mark + "say world.\n", 1, QChar(0xFEFF) + QString("say world."),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ShownView shown;
        ASSERT_TRUE(shown.view.loadFile(vektest::writeFileIn(dir, "mark.txt", c.bytes), false));
        QApplication::processEvents();
        XTextViewModel* model = shown.view.getTextViewModel();
        ASSERT_EQ(model->stringAtRow(c.row), c.rowText);
        const qint64 rowStart = static_cast<qint64>(
            model->textEntry(model->lineInfoAt(static_cast<unsigned int>(c.row))).posMemory);
        // The characters of the row under a hit, mapped as the renderer maps them.
        const auto shownUnder = [&](const XRam& hit) {
            const QString text = model->stringAtRow(c.row);
            const int c0 = XLineInfo::get_UTF8_Chars_CountFromBytes(
                text, static_cast<unsigned int>(hit.start - rowStart));
            const int c1 = XLineInfo::get_UTF8_Chars_CountFromBytes(
                text, static_cast<unsigned int>(hit.end - rowStart));
            return qMakePair(c0, text.mid(c0, c1 - c0));
        };
        const auto find = [&](const char* expression, bool regEx) {
            vek::find::XContentFilter filter;
            filter.scope = vek::find::XContentFilter::Paragraph;
            EXPECT_TRUE(filter.createSymbols(expression, regEx));
            return filter.find(0, model->lineReaderDA());
        };

        const vek::find::XRamLayer words = find("world{w}", false);
        ASSERT_EQ(words.size(), 1);
        const XRam world = words.arMarkRam[0];
        const QPair<int, QString> under = shownUnder(world);
        EXPECT_EQ(under.second, "world");
        QChar ch;
        QMouseEvent move(QEvent::MouseMove, shown.at(c.row, under.first), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        EXPECT_EQ(shown.view.ram_pos_from_mouse(vek::XMouseEvent(&shown.view, &move), ch),
                  world.start);
        EXPECT_EQ(ch, QChar('w'));

        const vek::find::XRamLayer starts = find("^say", true);
        ASSERT_EQ(starts.size(), c.anchored ? 1 : 0);
        if (c.anchored) {
            EXPECT_EQ(shownUnder(starts.arMarkRam[0]), qMakePair(0, QString("say")));
        }
    }
}

TEST(XTextView, CjkTextOpensWrappedAndFollowsTheWidth) {
    QTemporaryDir dir;
    QByteArray cjk;
    for (int line = 0; line < 6; ++line) {
        for (int i = 0; i < 60; ++i) cjk += "\xe4\xb8\xad\xe6\x96\x87";  // 中文
        cjk += "\xe3\x80\x82\n";
    }
    ShownView shown(QSize(400, 300));
    int resets = 0;
    shown.view.listenerReset += [&resets](XTextView*) { ++resets; };
    ASSERT_TRUE(shown.view.loadFile(vektest::writeFileIn(dir, "cjk.txt", cjk), true));
    // The scroll bars settle; a narrower viewport re-wraps once more.
    QApplication::processEvents();
    EXPECT_TRUE(shown.view.isWrap());
    EXPECT_TRUE(shown.view.renderer.isChinese());
    EXPECT_GT(resets, 0);
    const int wrappedRows = shown.view.count_lines();
    EXPECT_GT(wrappedRows, 6);
    EXPECT_EQ(shown.view.count_real_lines(), 6);
    // Every row fits the viewport.
    const QFontMetrics fm(shown.view.font());
    for (int row = 0; row < wrappedRows; ++row)
        EXPECT_LE(fm.horizontalAdvance(shown.view.getTextViewModel()->stringAtRow(row)),
                  shown.view.viewport()->width() + fm.horizontalAdvance(QChar(0x4e2d)))
            << row;

    // The third character of the second row marked (three bytes each).
    const XTextViewModel* model = shown.view.getTextViewModel();
    const QString rowText = model->stringAtRow(1);
    EXPECT_EQ(XLineInfo::countBytes(rowText.left(3)), 9);
    const auto rowStart = static_cast<qint32>(model->lineInfoAt(1).posMemory);
    XRam third;
    third.start = rowStart + 6;
    third.end = rowStart + 9;
    third.color = QColor(255, 200, 60).rgba();
    shown.view.renderer.layersSearch.add_layer(1, false);
    shown.view.renderer.layersSearch.layer_by_ID(1).add_mark(third);
    const QImage shot = vektest::grabScreen(&shown.view, "text_viewer_cjk_wrapped");
    EXPECT_FALSE(vektest::isBlank(shot));
    const QRect row1 = shown.view.visualRect(shown.view.model()->index(1, 0));
    const QPoint probe = shown.view.viewport()->mapTo(
        &shown.view,
        QPoint((fm.horizontalAdvance(rowText, 2) + fm.horizontalAdvance(rowText, 3)) / 2,
               row1.top() + 1));
    EXPECT_EQ(shot.pixelColor(probe), QColor(255, 200, 60));
    const QPoint before = shown.view.viewport()->mapTo(
        &shown.view, QPoint(fm.horizontalAdvance(rowText, 2) - 2, row1.top() + 1));
    EXPECT_EQ(shot.pixelColor(before), QColor(Qt::white));

    shown.view.resize(250, 300);
    QApplication::processEvents();
    EXPECT_GT(shown.view.count_lines(), wrappedRows);
    // "Wrap Lines" in the context menu, read and chosen by a timer, shows whole lines again.
    shown.view.set_standard_selection_behaviour(70);
    const MenuChoice choice = chooseFromContextMenu(shown.view, "Wrap Lines");
    EXPECT_EQ(choice.texts, QStringList({"Copy all", "", "Wrap Lines"}));
    EXPECT_TRUE(choice.checked);
    // The action runs a moment after the menu closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.view.isWrap(); }, 10000));
    EXPECT_EQ(shown.view.count_lines(), 6);
}

// Rows that fit the viewport give no horizontal scroll bar, wrapped or not; a row one
// character too wide gives one that reaches its end. Wrapped rows stay inside the viewport.
TEST(XTextView, HorizontalScrollBarOnlyForRowsWiderThanTheViewport) {
    ShownView shown;
    XTextView& view = shown.view;
    const QFontMetrics fm(view.font());
    const qreal advance = QFontMetricsF(view.font()).horizontalAdvance(QLatin1Char('W'));
    const int fits = static_cast<int>(view.viewport()->width() / advance);
    auto row = [](int n) {
        QString text;
        for (int i = 0; i < n; ++i) text += QLatin1Char("Wimxol W"[i % 8]);
        return text;
    };
    QScrollBar* bar = view.horizontalScrollBar();
    struct Case {
        const char* what;
        int longest;
        bool scrolls;
    };
    for (const Case& c : {Case{"exactly the width", fits, false}, Case{"one less", fits - 1, false},
                          Case{"one more", fits + 1, true}}) {
        const QString longest = row(c.longest);
        view.setText(row(5) + "\n" + longest + "\nend\n", true);
        QApplication::processEvents();
        EXPECT_EQ(bar->maximum() > 0, c.scrolls) << c.what << " max " << bar->maximum();
        if (c.scrolls) {
            EXPECT_GE(bar->maximum() + view.viewport()->width(), fm.horizontalAdvance(longest))
                << c.what;
        }
    }

    // Wrapped: long lines cut into rows, each inside the viewport, and no scroll bar. Letters
    // only, so no row ends early at a word.
    ShownView wrapped;
    XTextView& view2 = wrapped.view;
    QScrollBar* bar2 = view2.horizontalScrollBar();
    QString text;
    for (int line = 0; line < 4; ++line)
        text += row(3 * fits + line * 7).replace(QLatin1Char(' '), QLatin1Char('q')) + "\n";
    view2.setText(text, true);
    view2.setWrap(true);
    QApplication::processEvents();
    const XTextViewModel* model = view2.getTextViewModel();
    ASSERT_GT(view2.count_lines(), 8);
    const int width = view2.viewport()->width();
    int widest = 0;
    for (int r = 0; r < view2.count_lines(); ++r) {
        widest = std::max(widest, fm.horizontalAdvance(model->stringAtRow(r)));
        EXPECT_LE(fm.horizontalAdvance(model->stringAtRow(r)), width) << r;
    }
    // The rows use the width: at most a character is left at the right.
    EXPECT_GT(widest, width - 2 * advance) << model->stringAtRow(0).toStdString();
    EXPECT_EQ(bar2->maximum(), 0);
    const QImage shot = vektest::grabScreen(&view2, "text_viewer_wrapped_no_scroll_bar");
    // The first row's last letter is painted, inside the viewport.
    const QString first = model->stringAtRow(0);
    int last = first.size() - 1;
    while (last > 0 && first.at(last).isSpace()) --last;
    const QRect rect = view2.visualRect(view2.model()->index(0, 0));
    const QPoint offset = view2.viewport()->mapTo(&view2, QPoint(0, 0));
    int ink = 0;
    for (int x = fm.horizontalAdvance(first, last); x < fm.horizontalAdvance(first, last + 1); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (qGray(shot.pixel(offset.x() + x, offset.y() + y)) < 128) ++ink;
    EXPECT_GT(ink, 3) << first.toStdString();
}

TEST(XTextView, ContextMenuCopiesTheSelectionOrEverything) {
    ShownView shown;
    shown.view.set_args("first line of text\nsecond", vek::NOT_GROWABLE, 0, true);
    shown.send(QEvent::MouseButtonPress, shown.at(0, 6), Qt::LeftButton, Qt::LeftButton);
    shown.send(QEvent::MouseButtonRelease, shown.at(0, 17), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(shown.view.getSelectedText(0), "line of text");
    MenuChoice choice = chooseFromContextMenu(shown.view, "Copy 'line of ...'");
    EXPECT_EQ(choice.texts, QStringList({"Copy 'line of ...'", "Copy all", "", "Wrap Lines"}));
    EXPECT_FALSE(choice.checked);
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QApplication::clipboard()->text() == "line of text"; }, 10000));
    chooseFromContextMenu(shown.view, "Copy all");
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QApplication::clipboard()->text() == "first line of text\nsecond"; }, 10000))
        << QApplication::clipboard()->text().toStdString();
}

// A deep mark comes into view clear of the right edge, where the line-count badge sits.
TEST(XTextView, ScrollToRamShowsADeepMarkClearOfTheRightEdge) {
    ShownView shown;
    QString line;
    for (int i = 0; i < 300; ++i) line += QStringLiteral("word%1 ").arg(i % 10);
    shown.view.setText(line + "\nshort\n", true);
    shown.view.reset_model();
    QApplication::processEvents();
    const int viewportWidth = shown.view.viewport()->width();
    XRam nearStart;
    nearStart.start = 10;
    nearStart.end = 14;
    XRam deep;
    deep.start = 1500;
    deep.end = 1506;
    shown.view.scrollToRam(deep);
    const int value = shown.view.horizontalScrollBar()->value();
    EXPECT_GT(value, 0);
    EXPECT_GE(shown.w(line, 1500), value);
    EXPECT_LE(shown.w(line, 1506), value + viewportWidth * 3 / 4);
    // The row's last word: the scroll stops where the row ends, with the word in view.
    XRam last;
    last.start = 1794;
    last.end = 1799;
    shown.view.scrollToRam(last);
    const int end = shown.view.horizontalScrollBar()->value();
    EXPECT_GE(shown.w(line, 1794), end);
    EXPECT_LE(shown.w(line, 1799), end + viewportWidth);
    shown.view.scrollToRam(nearStart);
    EXPECT_EQ(shown.view.horizontalScrollBar()->value(), 0);
}

TEST(XTextView, ARowFarWiderThanTheViewDrawsOnlyItsSeenPartAndLooksTheSame) {
    // Rows of a long line in several scripts, scrolled across, with marks: drawing only the
    // part that can be seen paints what drawing the whole row paints.
    const QString pieces[] = {
        "word ",
        QString::fromUtf8("d\xc3\xa9j\xc3\xa0 "),
        QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87 "),
        QString::fromUtf8("x\xf0\x9f\x98\x80y "),
        QString::fromUtf8("e\xcc\x81o\xcc\x88 "),
        QString::fromUtf8("ab \xe4\xb8\xad d\xc3\xa9 "),
    };
    ShownView shown;
    for (const QString& piece : pieces) {
        SCOPED_TRACE(piece.toStdString());
        QString line;
        for (int i = 0; i < 400; ++i) line += piece;
        shown.view.setText(line + "\n" + line.mid(3) + "\nshort\n", true);
        shown.view.reset_model();
        vek::find::XRamLayerGroup& layers = shown.view.renderer.layersSearch;
        if (!layers.contains_layer(1)) layers.add_layer(1, false);
        layers.clear(-1);
        vek::find::XRamLayer& hits = layers.layer_by_ID(1);
        for (qint32 at = 0; at < line.toUtf8().size() * 2; at += 37) {
            XRam m;
            m.start = at;
            m.end = at + 5;
            m.color = QColor(Qt::yellow).rgba();
            hits.add_mark(m);
        }
        shown.view.renderer.marks_changed();
        QApplication::processEvents();
        QScrollBar* bar = shown.view.horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 4 * shown.view.viewport()->width());
        const int textWidth = shown.w(line, -1);
        for (int value : {0, 123, textWidth / 2, textWidth - 100, bar->maximum()}) {
            SCOPED_TRACE(value);
            bar->setValue(value);
            shown.view.renderer.setWholeRowLimit(1 << 30);
            const QImage whole = shown.view.viewport()->grab().toImage();
            shown.view.renderer.setWholeRowLimit(0);
            const QImage part = shown.view.viewport()->grab().toImage();
            EXPECT_EQ(whole, part);
            // Where the rows reach, their text was drawn at all.
            int dark = 0;
            for (int y = 0; y < part.height(); ++y)
                for (int x = 0; x < part.width(); ++x) dark += qGray(part.pixel(x, y)) < 80;
            if (value < textWidth) {
                EXPECT_GT(dark, 50);
            }
        }
    }
}

namespace {

// Where the characters of a row are drawn: the row laid out with the drawing's tab stops, one
// tab advance apart. Checked against the ink of the drawn text before the marks are.
struct DrawnRow {
    QTextLayout layout;
    QTextLine line;
    DrawnRow(const QString& text, const QFont& font) : layout(text, font) {
        QTextOption option;
        option.setTabStopDistance(QFontMetrics(font).horizontalAdvance(QLatin1Char('\t')));
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        line = layout.createLine();
        line.setLineWidth(1e7);
        layout.endLayout();
    }
    int x(int n) const { return qRound(line.cursorToX(n)); }
    int middle(int i) const { return (x(i) + x(i + 1)) / 2; }
};

// The characters [first, second) of a row that the marks cover.
using CharRuns = QVector<QPair<int, int>>;

CharRuns runsOf(const QString& text, const QStringList& words) {
    CharRuns runs;
    for (const QString& word : words)
        for (int i = text.indexOf(word); i >= 0; i = text.indexOf(word, i + word.size()))
            runs << qMakePair(i, i + static_cast<int>(word.size()));
    std::sort(runs.begin(), runs.end());
    return runs;
}

// A row of a shown view as drawn: its text's ink lies on the places of its characters (and
// every character in view has ink there), and the pixels in the marks' colour on the row's
// top line, where no glyph reaches, are exactly those of the marked characters.
void expectMarksOnTheirCharacters(XTextView& view, const QImage& shot, int row,
                                  const CharRuns& marked, const QColor& colour) {
    const QString text = view.getTextViewModel()->stringAtRow(row);
    const DrawnRow drawn(text, view.font());
    std::vector<int> xs;  // where each character starts, and the row's end
    for (int i = 0; i <= text.size(); ++i) xs.push_back(drawn.x(i));
    const auto at = [&xs](int i) { return xs[static_cast<std::size_t>(i)]; };
    const int scroll = view.horizontalScrollBar()->value();
    const QRect r = view.visualRect(view.model()->index(row, 0));
    const int width = view.viewport()->width();
    const auto blank = [&](int i) { return text[i] == ' ' || text[i] == '\t'; };
    std::vector<bool> ink(static_cast<std::size_t>(width), false);
    for (int x = 0; x < width; ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (qGray(shot.pixel(x, y)) < 100) ink[static_cast<std::size_t>(x)] = true;
    QStringList strayInk;
    QStringList noInk;
    for (int i = 0; i < text.size(); ++i) {
        const int x0 = at(i) - scroll;
        const int x1 = at(i + 1) - scroll;
        if (blank(i) || x1 < 0 || x0 >= width) continue;
        bool any = false;
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
            any = any || ink[static_cast<std::size_t>(x)];
        if (!any && x0 >= 0 && x1 <= width) noInk << QString::number(i);
    }
    for (int x = 0; x < width; ++x) {
        if (!ink[static_cast<std::size_t>(x)]) continue;
        // The character whose place holds the pixel, or its neighbour for an edge pixel.
        const int i =
            static_cast<int>(std::upper_bound(xs.begin(), xs.end(), x + scroll) - xs.begin()) - 1;
        const auto holds = [&](int k) {
            return k >= 0 && k < text.size() && !blank(k) && at(k) - 1 <= x + scroll &&
                   x + scroll <= at(k + 1);
        };
        if (!holds(i) && !holds(i - 1) && !holds(i + 1)) strayInk << QString::number(x + scroll);
    }
    EXPECT_EQ(strayInk.join(' '), QString()) << "ink off the characters' places";
    EXPECT_EQ(noInk.join(' '), QString()) << "characters drawn elsewhere";
    QStringList wrong;
    for (int x = 0; x < width; ++x) {
        bool expected = false;
        for (const QPair<int, int>& run : marked)
            expected = expected || (at(run.first) <= x + scroll && x + scroll < at(run.second));
        const bool painted = shot.pixelColor(x, r.top() + 1) == colour;
        if (painted != expected)
            wrong << QStringLiteral("%1%2").arg(painted ? '+' : '-').arg(x + scroll);
    }
    EXPECT_EQ(wrong.mid(0, 20).join(' '), QString())
        << wrong.size() << " pixels of " << text.left(80).toStdString();
}

// Lines indented with tabs, as in a system header, and tabs among Cyrillic and CJK text.
const QString kTabbedRows[] = {
    "extern int pthread_mutex_init (pthread_mutex_t *__mutex,",
    "\t\t\t       const pthread_mutexattr_t *__mutexattr)",
    "\t\t\t       __THROW __nonnull ((1));",
    "\ta\tbb\tccc\tdddd\tmutex",
    QString::fromUtf8(
        "\t\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82,\t\xd0\xbc\xd0\xb8\xd1\x80!"
        "\t\tmutex"),
    QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87\t\xe5\xad\x97\t\tmutex \xe6\x96\x87"),
};
const QStringList kTabbedWords = {
    "mutex",
    "pthread",
    "ccc",
    QString::fromUtf8("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"),
    QString::fromUtf8("\xd0\xbc\xd0\xb8\xd1\x80"),
    QString::fromUtf8("\xe5\xad\x97"),
    QString::fromUtf8("\xe6\x96\x87")};

// The search's marks over every occurrence of the words in the view's rows.
void markWords(XTextView& view, const QString& all, const QColor& colour,
               std::vector<CharRuns>& perRow) {
    vek::find::XRamLayerGroup& layers = view.renderer.layersSearch;
    if (!layers.contains_layer(1)) layers.add_layer(1, false);
    layers.clear(-1);
    const QStringList rows = all.split('\n');
    perRow.clear();
    qint32 rowStart = 0;
    for (const QString& text : rows) {
        perRow.push_back(runsOf(text, kTabbedWords));
        for (const QPair<int, int>& run : perRow.back()) {
            XRam m;
            m.start = rowStart + text.left(run.first).toUtf8().size();
            m.end = rowStart + text.left(run.second).toUtf8().size();
            m.color = colour.rgba();
            layers.layer_by_ID(1).add_mark(m);
        }
        rowStart += text.toUtf8().size() + 1;
    }
    view.renderer.marks_changed();
}

}  // namespace

// Rows indented with tabs: the search's marks, the character under the mouse and a selection
// made with the mouse all meet the characters where they are drawn.
TEST(XTextView, MarksMouseAndSelectionMeetTheCharactersOfRowsWithTabs) {
    ShownView shown(QSize(640, 200));
    XTextView& view = shown.view;
    view.set_standard_selection_behaviour(70);
    QStringList rows;
    for (const QString& row : kTabbedRows) rows << row;
    const QString all = rows.join('\n');
    view.setText(all, true);
    QApplication::processEvents();
    const QColor colour(100, 230, 100);
    std::vector<CharRuns> marked;
    markWords(view, all, colour, marked);
    view.viewport()->update();

    const QImage shot = vektest::grabScreen(&view, "text_viewer_tabs");
    const QImage seen = view.viewport()->grab().toImage();
    for (int row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        ASSERT_EQ(view.getTextViewModel()->stringAtRow(row), rows[row]);
        expectMarksOnTheirCharacters(view, seen, row, marked[static_cast<std::size_t>(row)],
                                     colour);
    }
    EXPECT_FALSE(vektest::isBlank(shot));

    QList<MouseOverMark> over;
    view.listenerMouseOver += [&over](const MouseOverMark& m) { over << m; };
    qint32 rowStart = 0;
    for (int row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        const QString& text = rows[row];
        const DrawnRow drawn(text, view.font());
        const int y = view.visualRect(view.model()->index(row, 0)).center().y();
        const auto bytes = [&](int i) { return rowStart + text.left(i).toUtf8().size(); };
        for (const QPair<int, int>& run : marked[static_cast<std::size_t>(row)]) {
            const int last = run.second - 1;
            shown.send(QEvent::MouseMove, QPoint(drawn.middle(last), y), Qt::NoButton,
                       Qt::NoButton);
            ASSERT_FALSE(over.isEmpty());
            EXPECT_EQ(over.last().markChar.start, bytes(last));
            EXPECT_EQ(over.last().markChar.end, bytes(last + 1));
            shown.send(QEvent::MouseButtonPress, QPoint(drawn.middle(run.first), y), Qt::LeftButton,
                       Qt::LeftButton);
            shown.send(QEvent::MouseButtonRelease, QPoint(drawn.middle(last), y), Qt::LeftButton,
                       Qt::NoButton);
            EXPECT_EQ(view.getSelectedText(0), text.mid(run.first, run.second - run.first));
        }
        rowStart += text.toUtf8().size() + 1;
    }
}

// A line far wider than the view with tabs all along it: scrolled across, its marks sit on
// their characters, the part drawn alone looks as the whole row drawn, and a jump to a hit
// deep in it shows the hit.
TEST(XTextView, ALongRowWithTabsKeepsItsMarksOnTheirCharactersAcrossTheScroll) {
    ShownView shown;
    XTextView& view = shown.view;
    QString line;
    for (int i = 0; i < 300; ++i) {
        line += kTabbedRows[i % 6].mid(i % 4);
        if (i % 7 == 0) line += "\t\t";
    }
    const QString all = "first\n" + line + "\nlast";
    view.setText(all, true);
    view.reset_model();
    const QColor colour(100, 230, 100);
    std::vector<CharRuns> marked;
    markWords(view, all, colour, marked);
    QApplication::processEvents();
    ASSERT_EQ(view.getTextViewModel()->stringAtRow(1), line);
    const DrawnRow drawn(line, view.font());
    const int textWidth = drawn.x(line.size());
    QScrollBar* bar = view.horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 4 * view.viewport()->width());
    for (int value : {0, 123, textWidth / 3, textWidth / 2 + 7, textWidth - 300}) {
        SCOPED_TRACE(value);
        bar->setValue(value);
        view.renderer.setWholeRowLimit(1 << 30);
        const QImage whole = view.viewport()->grab().toImage();
        view.renderer.setWholeRowLimit(0);
        const QImage part = view.viewport()->grab().toImage();
        view.renderer.setWholeRowLimit(1000);
        EXPECT_EQ(whole, part);
        expectMarksOnTheirCharacters(view, part, 1, marked[1], colour);
    }
    // The last mark but a few: after the jump its characters lie inside the view.
    const QPair<int, int> deep = marked[1][marked[1].size() - 3];
    XRam hit;
    hit.start = static_cast<qint32>(6 + line.left(deep.first).toUtf8().size());
    hit.end = static_cast<qint32>(6 + line.left(deep.second).toUtf8().size());
    bar->setValue(0);
    view.scrollToRam(hit);
    EXPECT_GE(drawn.x(deep.first), bar->value());
    EXPECT_LE(drawn.x(deep.second), bar->value() + view.viewport()->width());
}

TEST(XTextView, ControlWheelZoomsBetweenFiveAndFortyEight) {
    vektest::CaptureLogger log;
    ShownView shown;
    shown.view.setText("zoom", true);
    shown.view.setFont(vek::XTools::getMonoFont(47));
    for (int i = 0; i < 3; ++i) shown.wheel(120, Qt::ControlModifier);
    EXPECT_EQ(vek::XTools::fontSize(&shown.view, 0), 48);
    shown.view.setFont(vek::XTools::getMonoFont(6));
    for (int i = 0; i < 3; ++i) shown.wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(vek::XTools::fontSize(&shown.view, 0), 5);
    shown.wheel(-120, Qt::NoModifier);
    EXPECT_EQ(vek::XTools::fontSize(&shown.view, 0), 5);
    log.flush();
    EXPECT_EQ(log->count("XTextView::XTextView, font size:48, cannot be bigger"), 2);
    EXPECT_EQ(log->count("XTextView::XTextView, font size:5, cannot be smaller"), 2);
}

TEST(XTextView, StringsAndTextRanges) {
    XTextView view;
    EXPECT_EQ(view.get_string(), QString());
    view.set_string(QString::fromUtf8("alpha\nb\xc3\xa9ta\n"));
    EXPECT_EQ(view.get_string(), QString::fromUtf8("alpha\nb\xc3\xa9ta\n"));
    EXPECT_EQ(view.count_lines(), 2);
    XRam r;
    r.start = 6;
    r.end = 9;
    EXPECT_EQ(view.textFromMarkRam(r), QString::fromUtf8("b\xc3\xa9"));
    EXPECT_EQ(view.lineInfoFromRamPos(7).posMemory, 6u);
    view.close_file();
    EXPECT_EQ(view.count_lines(), 0);
    EXPECT_FALSE(view.getTextViewModel()->isFileModel());
    {
        // An empty text is a text of no lines, not an error.
        vektest::CaptureLogger log;
        view.set_string(QString());
        EXPECT_EQ(view.count_lines(), 0);
        log.flush();
        for (const vektest::CapturedLine& line : log->lines())
            EXPECT_EQ(line.level & vek::LOG_ERROR, 0u) << line.text.toStdString();
    }
    EXPECT_EQ(vek::viewText::XActiveMark().toString(), "active-mark-not-valid");
    EXPECT_EQ((vek::viewText::XActiveMark{2, 5}).toString(), "layer:2, index:5");
    EXPECT_EQ(vek::viewText::SearchParameter().toString(), "sSearch:'', Scope:File");
}

TEST(XTextView, ShowsSearchLayersActiveMarkSelectionAndMouseOverLine) {
    ShownView shown(QSize(600, 200));
    XTextView& view = shown.view;
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("%1: the quick brown fox jumps over the lazy dog\n")
                    .arg(i, 2, 10, QChar('0'));
    view.set_standard_selection_behaviour(70);
    view.setText(text, true);
    QApplication::processEvents();
    const int rowBytes = text.indexOf('\n') + 1;
    const auto markAt = [&](int row, int from, int to, QColor colour, bool active) {
        XRam m;
        m.start = row * rowBytes + from;
        m.end = row * rowBytes + to;
        m.color = colour.rgba();
        m.active = active;
        return m;
    };
    const QColor quick(255, 200, 60);
    const QColor fox(120, 180, 255);
    view.renderer.layersSearch.add_layer(1, false);
    view.renderer.layersSearch.add_layer(2, false);
    vek::find::XRamLayer& one = view.renderer.layersSearch.layer_by_ID(1);
    vek::find::XRamLayer& two = view.renderer.layersSearch.layer_by_ID(2);
    for (int row = 0; row < 12; row += 2) one.add_mark(markAt(row, 8, 13, quick, row == 2));
    for (int row = 1; row < 12; row += 3) two.add_mark(markAt(row, 20, 23, fox, false));
    // Mouse-over: the line of row 3 and its word.
    shown.send(QEvent::MouseMove, shown.at(3, 30), Qt::NoButton, Qt::NoButton);
    XRam line;
    line.category = XRam::LINE;
    line.start = 3 * rowBytes;
    line.end = 4 * rowBytes - 1;
    view.renderer.layerMouseOver.add_mark(line);
    view.renderer.rowMouseOver = 3;
    // Selection: drag over "lazy" of row 5.
    shown.send(QEvent::MouseButtonPress, shown.at(5, 39), Qt::LeftButton, Qt::LeftButton);
    shown.send(QEvent::MouseButtonRelease, shown.at(5, 42), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(view.getSelectedText(0), "lazy");
    view.renderer.rowMouseOver = 3;

    const QImage shot = vektest::grabScreen(&view, "text_viewer");
    // Probes on the top pixel line of a row, where no glyph reaches, at a character's middle
    // (x from the font's advances).
    const auto probe = [&](int row, int x) {
        const QRect r = view.visualRect(view.model()->index(row, 0));
        return view.viewport()->mapTo(&view, QPoint(x, r.top() + 1));
    };
    const auto pixel = [&](int row, int character) {
        const QPoint p = probe(row, shown.at(row, character).x());
        return shot.pixelColor(p.x(), p.y());
    };
    EXPECT_EQ(view.getTextViewModel()->stringAtRow(2).mid(8, 5), "quick");
    EXPECT_EQ(view.getTextViewModel()->stringAtRow(7).mid(20, 3), "fox");
    EXPECT_EQ(pixel(2, 9), quick);
    EXPECT_EQ(pixel(4, 10), quick);
    EXPECT_EQ(pixel(6, 20), QColor(Qt::white));
    EXPECT_EQ(pixel(7, 21), fox);
    EXPECT_EQ(pixel(5, 40), view.selection_color());
    // The active mark of row 2 has its outline in the text colour on its left edge.
    const int left = shown.w(view.getTextViewModel()->stringAtRow(2), 8);
    const QPoint edge = probe(2, left);
    EXPECT_EQ(shot.pixelColor(edge.x(), edge.y() + 3), view.renderer.colorText);
    // The mouse-over line runs past the end of the text.
    const int farRight = view.viewport()->width() - 3;
    const QPoint beyond = probe(3, farRight);
    EXPECT_EQ(shot.pixelColor(beyond.x(), beyond.y()), view.renderer.colorLineMark);
    const QPoint plain = probe(6, farRight);
    EXPECT_EQ(shot.pixelColor(plain.x(), plain.y()), QColor(Qt::white));
}

TEST(XTextView, AFileTruncatedUnderTheViewLeavesAnEmptyModelAndOneErrorLine) {
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    QByteArray text;
    for (int i = 0; i < 5000; ++i)
        text += "line " + QByteArray::number(i) + " of a shrinking file\n";
    const QString path = vektest::writeFileIn(dir, "shrink.txt", text);
    ShownView shown;
    ASSERT_TRUE(shown.view.loadFile(path, false));
    shown.view.scrollToRow(2500);
    shown.view.viewport()->repaint();
    ASSERT_EQ(shown.view.count_lines(), 5000);
    QFile file(path);
    ASSERT_TRUE(file.resize(0));
    shown.view.viewport()->repaint();
    QApplication::processEvents();
    shown.view.viewport()->repaint();
    EXPECT_EQ(shown.view.count_lines(), 0);
    EXPECT_EQ(shown.view.model()->rowCount(), 0);
    log.flush();
    EXPECT_EQ(log->count("cannot be read any more"), 1);
    EXPECT_EQ(log->count("XTextViewModel_File::stringAtRow"), 0);
}
