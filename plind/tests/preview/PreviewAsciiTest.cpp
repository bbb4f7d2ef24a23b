// The text preview: choosing text files, the line-count label (also after a background load),
// the ruler's numbers for wrapped lines, stepping hits with the arrow keys, picking a hit with
// Control + click, its context menu and the open counter.
#include "TestFiles.h"
#include "Unprivileged.h"
#include "CaptureAppender.h"
#include "EventLoop.h"
#include "Screens.h"
#include "vek/LogLevel.h"
#include "vek/XMemFile.h"
#include "vek/XRam.h"
#include "vek/XRamLayer.h"
#include "vek/XRamLayerGroup.h"
#include "vek/plind/BaseGuiString.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XMenu.h"
#include "vek/XNode.h"
#include "vek/plind/XRuler.h"
#include "vek/plind/XTools.h"
#include "vek/plind/viewText/XTextView.h"
#include "vek/plind/viewText/XTextViewModel.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using vek::PreviewAscii;
using vek::find::XRam;
using vek::find::XRamLayer;
using vek::viewText::XActiveMark;
using vek::viewText::XTextView;

namespace {

// An initialised, shown preview.
struct ShownPreview {
    PreviewAscii preview;
    explicit ShownPreview(QSize size = QSize(480, 260)) {
        // ini has to come first: until then widget_preview returns null and there is nothing to
        // resize or show.
        preview.ini();
        preview.widget_preview()->resize(size);
        preview.widget_preview()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(preview.widget_preview()));
    }
    XTextView& view() { return preview.get_XTextView(); }
    // Gives null if the line info is not an XButton. The line-count test asserts this once; the
    // others use the result directly.
    vek::XButton* label() { return dynamic_cast<vek::XButton*>(&preview.lineInfo()); }
    vek::XRuler* ruler() { return preview.widget_preview()->findChild<vek::XRuler*>(); }
};

// Builds a mark over the text offsets from start up to, but not including, end: hit(0, 5) covers
// the five letters of "alpha" at the start of a text.
XRam hit(qint32 start, qint32 end, bool active = false) {
    XRam m;
    m.start = start;
    m.end = end;
    m.active = active;
    m.color = QColor(255, 200, 60).rgba();
    return m;
}

// sendEvent returns after the view has handled the key, so the caller can check the result on its
// next line.
void pressKey(XTextView& view, Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

TEST(PreviewAscii, HandlesTextFilesOnly) {
    PreviewAscii p;
    // The exact size of the built-in list; adding or removing an extension means changing this
    // number too.
    EXPECT_EQ(PreviewAscii::get_text_file_extensions().size(), 73u);
    // README.MD shows that case is ignored, and Makefile that a name without a suffix is refused.
    const struct {
        const char* name;
        bool handled;
    } cases[] = {{"/tmp/README.MD", true},
                 {"/tmp/server.log", true},
                 {"/tmp/setup.exe", false},
                 {"/tmp/Makefile", false}};
    for (const auto& c : cases)
        EXPECT_EQ(p.can_handle_file(QFileInfo(QString::fromLatin1(c.name))), c.handled) << c.name;
    EXPECT_TRUE(p.is_text());
    EXPECT_TRUE(p.is_hex());
    EXPECT_FALSE(p.is_xml());
    // 6 is 2 + 4, the hex and the text bit, which is why both is_hex and is_text hold while is_xml
    // does not.
    EXPECT_EQ(p.get_category(), 6u);
    EXPECT_EQ(p.widget_preview(), nullptr);
    EXPECT_TRUE(p.toString().startsWith(QStringLiteral("Text: can handle '")));
}

TEST(PreviewAscii, SetDebugLogsOnlyWhenSwitchedOn) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    {
        // The inner block destroys the preview before the last check, which looks for the line
        // written by its destructor.
        PreviewAscii p;
        p.set_debug(false);
        log.flush();
        EXPECT_EQ(log->count(QStringLiteral("set_debug")), 0);
        p.set_debug(true);
        log.flush();
        EXPECT_TRUE(log->contains(QStringLiteral("PreviewAscii::set_debug, true")));
        EXPECT_TRUE(p.is_debug());
    }
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("PreviewAscii::~PreviewAscii")));
}

TEST(PreviewAscii, LineCountLabelTopRightAlsoAfterBackgroundLoad) {
    QTemporaryDir dir;
    ShownPreview shown;
    vek::XButton* label = shown.label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("000"));
    EXPECT_TRUE(label->isVisible());
    const QWidget* panel = shown.preview.widget_preview();
    // The label's rectangle in the panel's coordinates. The label may sit inside nested widgets,
    // so its own position could be relative to another parent.
    const QRect g(label->mapTo(panel, QPoint(0, 0)), label->size());
    EXPECT_LT(g.top(), 20);
    EXPECT_GT(g.left(), panel->width() / 2);

    // Seven digits, so that the label needs two separators: 1.234.567.
    constexpr int kLines = 1234567;
    QByteArray content;
    content.reserve(kLines * 2);
    // Every tenth line has three bytes and the others one, about 1.48 MB in all, which fits in the
    // two bytes per line reserved above.
    for (int i = 0; i < kLines; ++i) content += i % 10 == 0 ? "ab\n" : "\n";
    const QString path = vektest::writeFileIn(dir, QStringLiteral("big.txt"), content);
    // Set before opening, because the size of the file decides how it is loaded: 1.48 MB is far
    // above the limit of 65536 bytes, so the load goes to the background.
    shown.view().setBackgroundLimit(1 << 16);
    ASSERT_TRUE(shown.preview.open_file(QFileInfo(path)));
    // Indexed on the pool: no count until it is ready.
    if (shown.view().isLoading()) {
        // Checked only while the load is running, since a fast machine may have finished it by
        // now.
        EXPECT_EQ(label->text(), QStringLiteral("000"));
    }
    // Keeps the event loop running while it waits, so that the result of the background load can
    // reach the label.
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("1.234.567"), 60000);
    EXPECT_EQ(shown.preview.file_info(), QFileInfo(path));
    shown.preview.close_preview();
}

// After a good file, one that vanished before it was read: refused and logged, and neither the
// previous text nor its line count stays on screen under the new name.
TEST(PreviewAscii, VanishedOrMissingFileIsRefusedAndLogged) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    QTemporaryDir dir;
    ShownPreview shown;
    shown.preview.set_line_info_pos(PreviewAscii::LINE_INFO_TOP_RIGHT);
    const QString good = vektest::writeFileIn(dir, QStringLiteral("good.txt"), "a\nb\nc\n");
    ASSERT_TRUE(shown.preview.open_file(QFileInfo(good)));
    // Waits until the old count is really on screen; otherwise the checks at the end could pass
    // without anything having been cleared.
    ASSERT_TRUE(vektest::processUntil([&]() { return shown.label()->text() == "3"; }, 5000));
    const QString path = vektest::writeFileIn(dir, QStringLiteral("gone.txt"), "one\ntwo\n");
    ASSERT_TRUE(shown.preview.can_handle_file(QFileInfo(path)));
    // Removed after can_handle_file accepted it and before open_file, so the failure comes from
    // the reading and not from the choice by extension.
    QFile::remove(path);
    EXPECT_FALSE(shown.preview.open_file(QFileInfo(path)));
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("PreviewAscii::Impl::open_file, problems loading")));
    // Lets pending events run before the view and the label are checked.
    QApplication::processEvents();
    EXPECT_EQ(shown.view().count_lines(), 0);
    EXPECT_FALSE(shown.label()->isVisible());
    shown.preview.close_preview();
}

TEST(PreviewAscii, AFileThatCannotBeReadSaysSoInsteadOfAnEmptyPage) {
    QTemporaryDir dir;
    ShownPreview shown;
    const QString path = vektest::writeFileIn(dir, QStringLiteral("closed.txt"), "secret\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    // A temporary directory is open to its owner alone. Without this step another user would
    // already fail at the directory and not at the file.
    ASSERT_TRUE(vektest::letOthersIn(dir.path()));
    // Mode 0 does not stop root from reading, so the file is opened while Unprivileged is in
    // force. Where that cannot be set up, the test is skipped, as the open would prove nothing.
    vektest::Unprivileged user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    EXPECT_FALSE(shown.preview.open_file(QFileInfo(path)));
    // Ended before the rest of the test, which writes a second file into the directory and takes a
    // screenshot.
    user.end();
    // The reason takes the place of the text in the view, so the user sees why there is no
    // content.
    EXPECT_EQ(shown.view().get_string(),
              QStringLiteral("Cannot read (Permission denied): '%1'").arg(path));
    const QImage shot =
        vektest::grabScreen(shown.preview.widget_preview(), "preview_text_unreadable");
    EXPECT_FALSE(vektest::isBlank(shot));
    // A readable file after it shows its own text.
    const QString good = vektest::writeFileIn(dir, QStringLiteral("good.txt"), "a\nb\n");
    ASSERT_TRUE(shown.preview.open_file(QFileInfo(good)));
    EXPECT_EQ(shown.view().get_string(), "a\nb\n");
    shown.preview.close_preview();
}

// A 4-line file, then an empty one: the badge says 0, not the 4 of the file before, and no
// ERROR line is logged (the view and its model once refused an empty file).
TEST(PreviewAscii, AnEmptyFileShowsZeroLinesWithoutAnError) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    QTemporaryDir dir;
    ShownPreview shown;
    shown.preview.set_ruler(true);
    shown.preview.set_line_info_pos(PreviewAscii::LINE_INFO_TOP_RIGHT);
    const QString four =
        vektest::writeFileIn(dir, QStringLiteral("four.txt"), "one\ntwo\nthree\nfour\n");
    const QString empty = vektest::writeFileIn(dir, QStringLiteral("empty.txt"), QByteArray());
    ASSERT_TRUE(shown.preview.open_file(QFileInfo(four)));
    ASSERT_TRUE(vektest::processUntil([&]() { return shown.label()->text() == "4"; }, 5000));
    log.flush();
    // Drops what the first file logged, so the search for errors below covers only the empty one.
    log->clear();

    // An empty file counts as opened, unlike a missing one: the call succeeds and file_info names
    // it.
    EXPECT_TRUE(shown.preview.open_file(QFileInfo(empty)));
    ASSERT_TRUE(vektest::processUntil([&]() { return shown.label()->text() == "0"; }, 5000))
        << shown.label()->text().toStdString();
    EXPECT_TRUE(shown.label()->isVisible());
    EXPECT_EQ(shown.preview.file_info(), QFileInfo(empty));
    EXPECT_EQ(shown.view().count_lines(), 0);
    QApplication::processEvents();
    EXPECT_EQ(shown.ruler()->rowCount(), 0);
    const QImage shot = vektest::grabScreen(shown.preview.widget_preview(), "preview_text_empty");
    EXPECT_FALSE(vektest::isBlank(shot));  // the badge
    log.flush();
    // The level is tested as a bit mask, so a line counts as an error if the ERROR bit is set
    // among others.
    for (const vektest::CapturedLine& line : log->lines())
        EXPECT_EQ(line.level & vek::LOG_ERROR, 0u) << line.text.toStdString();
    shown.preview.close_preview();
}

TEST(PreviewAscii, RulerNumbersOnlyTheFirstRowOfAWrappedLine) {
    QTemporaryDir dir;
    // Narrower than the default, to make the long line break into several rows.
    ShownPreview shown(QSize(360, 260));
    shown.preview.set_ruler(true);
    EXPECT_TRUE(shown.preview.is_ruler());
    QByteArray longLine;
    while (longLine.size() < 150) longLine += "wrapped words ";
    // The long line is 11 times 14 bytes, 154 in all, and is followed by two short lines that take
    // one row each.
    const QString path =
        vektest::writeFileIn(dir, QStringLiteral("wrap.txt"), longLine + "\nsecond\nthird\n");
    shown.preview.set_wrap(true);
    ASSERT_TRUE(shown.preview.open_file(QFileInfo(path)));
    QApplication::processEvents();
    const vek::viewText::XTextViewModel* model = shown.view().getTextViewModel();
    ASSERT_NE(model, nullptr);
    int firstLineRows = 0;
    // Line numbers in the model start at 0, so this counts the rows that belong to the first line.
    // It ends at the row of "second", which has number 1.
    while (model->lineInfoAt(static_cast<unsigned int>(firstLineRows)).lineNumber == 0)
        ++firstLineRows;
    // With three rows or more, at least two continuation rows are checked for an empty label.
    ASSERT_GE(firstLineRows, 3) << "the long line must wrap";
    vek::XRuler* ruler = shown.ruler();
    ASSERT_NE(ruler, nullptr);
    // The rows of the long line plus one each for "second" and "third". The ruler may be filled a
    // little later than the model, hence the wait.
    QTRY_VERIFY(ruler->rowCount() >= firstLineRows + 2);
    // Reads the text the ruler displays, which counts from 1 although the model's line numbers
    // start at 0.
    auto labelOf = [ruler](int row) {
        return ruler->model()->data(ruler->model()->index(row, 0), Qt::DisplayRole).toString();
    };
    EXPECT_EQ(labelOf(0), QStringLiteral("1"));
    for (int row = 1; row < firstLineRows; ++row) EXPECT_EQ(labelOf(row), QString()) << row;
    EXPECT_EQ(labelOf(firstLineRows), QStringLiteral("2"));
    EXPECT_EQ(labelOf(firstLineRows + 1), QStringLiteral("3"));
    shown.preview.close_preview();
}

TEST(PreviewAscii, ArrowKeysStepTheActiveHit) {
    ShownPreview shown;
    shown.preview.set_mem_file(vek::XMemFile("alpha beta gamma\nalpha beta\n"));
    std::vector<XActiveMark> fired;
    shown.view().listenerActiveMark += [&fired](const XActiveMark& m) { fired.push_back(m); };
    // The arrow keys must not move the view's current row, so it is compared again after the key
    // presses.
    const int rowBefore = shown.view().currentIndex().row();

    // Without hits and without an active mark: consumed, nothing changes.
    pressKey(shown.view(), Qt::Key_Right);
    EXPECT_EQ(shown.view().currentIndex().row(), rowBefore);
    XRamLayer& layer = shown.view().renderer.layersSearch.add_layer(7, false);
    layer.add_mark(hit(0, 5));
    // The first line has 16 letters and blanks plus its newline, so the second "alpha" covers
    // offsets 17 to 21.
    layer.add_mark(hit(17, 22));
    // The keys act on the layer given here. It is passed by address, so it has to stay alive while
    // they are used.
    shown.preview.set_XRamLayer(&layer);
    pressKey(shown.view(), Qt::Key_Right);
    // -1 stands for no active mark. A step needs one to start from, so Right does not pick the
    // first hit by itself.
    EXPECT_EQ(layer.active_mark_index(), -1);
    EXPECT_TRUE(fired.empty());

    // The last mark active: it stays there, and the viewer still reports it.
    layer.set_active_mark_index(1);
    pressKey(shown.view(), Qt::Key_Right);
    EXPECT_EQ(layer.active_mark_index(), 1);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].layer, 7);
    EXPECT_EQ(fired[0].index, 1);
    // From index 1 one step back gives 0, and the listener gets the new index.
    pressKey(shown.view(), Qt::Key_Left);
    EXPECT_EQ(layer.active_mark_index(), 0);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[1].index, 0);
    EXPECT_EQ(shown.view().currentIndex().row(), rowBefore);
}

TEST(PreviewAscii, ControlClickPicksTheFirstSearchLayer) {
    ShownPreview shown;
    shown.preview.set_mem_file(vek::XMemFile("needle in the haystack\nsecond row\n"));
    QApplication::processEvents();
    auto& group = shown.view().renderer.layersSearch;
    group.add_layer(1000, false);
    group.add_layer(1001, false);
    XRamLayer& first = group.layer_by_ID(1000);
    XRamLayer& second = group.layer_by_ID(1001);
    first.add_mark(hit(0, 6));
    second.add_mark(hit(0, 3));
    // An active mark in the layer that must not be picked: after the click 1001 has none left, so
    // choosing a hit in one layer clears the other.
    second.add_mark(hit(7, 9, true));
    std::vector<int> layers;
    shown.preview.listenerLayer += [&layers](int id) { layers.push_back(id); };

    const QRect row0 = shown.view().visualRect(shown.view().model()->index(0, 0));
    // Four pixels into the row is on the first letter of "needle", which is covered by hit(0, 6)
    // and hit(0, 3) alike. Only the order of the layers can then decide which one wins.
    const QPoint p(row0.left() + 4, row0.center().y());
    QMouseEvent press(QEvent::MouseButtonPress, p, shown.view().viewport()->mapToGlobal(p),
                      Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    // Sent to the viewport, because item views take their mouse events there and not on the outer
    // widget.
    QApplication::sendEvent(shown.view().viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, shown.view().viewport()->mapToGlobal(p),
                        Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    QApplication::sendEvent(shown.view().viewport(), &release);

    // The listener is called once, with the ID of the first layer and not its position.
    ASSERT_EQ(layers, std::vector<int>{1000});
    EXPECT_EQ(shown.view().renderer.layersSearch.layer_by_ID(1000).active_mark_index(), 0);
    EXPECT_EQ(shown.view().renderer.layersSearch.layer_by_ID(1001).active_mark_index(), -1);
    // The arrow keys now step the picked layer.
    pressKey(shown.view(), Qt::Key_Right);
    // The layer has a single hit, so a step to the right stays at index 0.
    EXPECT_EQ(shown.view().renderer.layersSearch.layer_by_ID(1000).active_mark_index(), 0);
}

// Opens the context menu and returns its entries in order, with "-" for a separator. The timer is
// started first because the menu runs its own event loop inside sendEvent: it fires there, reads
// the open popup and closes it, so that sendEvent can return. If no popup is open, the list stays
// empty.
QStringList contextMenuEntries(XTextView& view) {
    QStringList entries;
    QTimer::singleShot(200, [&entries] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) return;
        for (QAction* a : popup->actions()) entries << (a->isSeparator() ? "-" : a->text());
        popup->close();
    });
    const QPoint p = view.viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, view.viewport()->mapToGlobal(p));
    QApplication::sendEvent(view.viewport(), &event);
    return entries;
}

TEST(PreviewAscii, ContextMenuEntriesInOrder) {
    // The program loads its language table at start; an empty one keeps the English texts.
    static vek::XNode emptyTable;
    // The pointer is shared by the whole program and keeps this value after the test, so the table
    // is static and outlives it.
    vek::XTools::nGUI = &emptyTable;
    ShownPreview shown;
    shown.preview.set_mem_file(vek::XMemFile("some text to copy\n"));
    shown.preview.add_extra_context_menu(
        [](vek::XMenu& menu, const QString&) { menu.addAction(QStringLiteral("Extra")); });
    // Added after "Extra" but expected before it: the position depends on the kind of entry and
    // not on the order of the calls.
    shown.preview.add_extra_context_menu_web_search(
        [](vek::XMenu& menu, const QString&) { menu.addAction(QStringLiteral("Web")); });
    const QStringList entries = contextMenuEntries(shown.view());
    const QStringList expected = {"Copy all", "-", "Wrap Lines", "Line Info", "-", "Web", "Extra"};
    EXPECT_EQ(entries, expected);
}

TEST(PreviewAscii, CloseTwiceAfterOneOpenKeepsTheCounter) {
    QTemporaryDir dir;
    ShownPreview shown;
    const QString path = vektest::writeFileIn(dir, QStringLiteral("a.txt"), "one\ntwo\n");
    shown.preview.set_line_info_pos(PreviewAscii::LINE_INFO_TOP_RIGHT);
    // The counter is shared by all previews, so the test compares with its value at the start and
    // does not assume 0.
    const int before = vek::Preview::open_counter();
    ASSERT_TRUE(shown.preview.open_file(QFileInfo(path)));
    EXPECT_EQ(vek::Preview::open_counter(), before + 1);
    ASSERT_TRUE(vektest::processUntil([&]() { return shown.label()->text() == "2"; }, 5000));
    EXPECT_TRUE(shown.label()->isVisible());
    shown.preview.close_preview();
    shown.preview.close_preview();
    // One open and two closes make one less than before, but not less than 0: from 3 it goes to 4,
    // 3 and 2, from 0 to 1, 0 and 0.
    EXPECT_EQ(vek::Preview::open_counter(), before > 0 ? before - 1 : 0);
    EXPECT_EQ(shown.view().count_real_lines(), 0);
    // The closed file's line count goes with it, and comes back with the next file.
    QApplication::processEvents();
    EXPECT_FALSE(shown.label()->isVisible());
    ASSERT_TRUE(shown.preview.open_file(QFileInfo(path)));
    // Waits for the label to be visible and not for its text, which could still be the "2" of the
    // first opening.
    ASSERT_TRUE(vektest::processUntil([&]() { return shown.label()->isVisible(); }, 5000));
    EXPECT_EQ(shown.label()->text(), QStringLiteral("2"));
}

TEST(PreviewAscii, Screenshot) {
    QTemporaryDir dir;
    ShownPreview shown(QSize(520, 280));
    shown.preview.set_ruler(true);
    QByteArray text;
    for (int i = 1; i <= 40; ++i)
        text += "line " + QByteArray::number(i) + " of the preview text\n";
    const QString path = vektest::writeFileIn(dir, QStringLiteral("shown.txt"), text);
    ASSERT_TRUE(shown.preview.open_file(QFileInfo(path)));
    // The label must show its count before the picture is taken, or the pixel check on it could
    // fail.
    QTRY_COMPARE(shown.label()->text(), QStringLiteral("40"));
    XRamLayer& layer =
        shown.view().renderer.layersSearch.add_layer(PreviewAscii::SEARCH_LAYER_DEFAULT, false);
    // "preview" in lines 1 and 2 (27 bytes each), the first one active.
    layer.add_mark(hit(14, 21, true));
    layer.add_mark(hit(27 + 14, 27 + 21));
    shown.preview.set_XRamLayer(&layer);
    const QImage shot = vektest::grabScreen(shown.preview.widget_preview(), "preview_text");
    EXPECT_FALSE(vektest::isBlank(shot));
    // Two pixels inside the label's corner, to hit its background and not its digits.
    const QPoint labelAt = shown.label()->mapTo(shown.preview.widget_preview(), QPoint(2, 2));
    EXPECT_GT(shot.pixelColor(labelAt).green(), 200);
    shown.preview.close_preview();
}

}  // namespace
