// The list box: item and text lists in the toolkit's order, the underlined current row,
// checking all items with and without notice, blocked input, and texts handed over by
// worker threads.
#include "CaptureAppender.h"
#include "Screens.h"
#include "vek/LogLevel.h"
#include "vek/plind/XListBox.h"
#include "SameAddress.h"

#include <QAbstractItemModel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using vek::XListBox;

namespace {

// A shown list box with the items a, b, c, d (selectable items, as addItems makes them).
struct ShownList {
    XListBox box;
    // Order matters here: each listener appends one line as it is called, so comparing the whole
    // list checks both which notices came and their sequence.
    QStringList events;
    // The listeners are attached after the items are in and the window is exposed, so events holds
    // what the test itself triggers and nothing from the setup. The lambdas capture this, so the
    // object has to stay where it was built.
    ShownList() {
        box.addItems({"a", "b", "c", "d"});
        box.resize(200, 160);
        box.show();
        // An ASSERT returns from the function, which a constructor does not allow, so a failed
        // exposure is recorded here and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.listenerItemPressed += [this](QListWidgetItem* i) { events << "pressed " + i->text(); };
        box.listenerItemPressedText += [this](const QString& t) { events << "pressedText " + t; };
        box.listenerItemClicked += [this](QListWidgetItem* i) { events << "clicked " + i->text(); };
        box.listenerItemClickedText += [this](const QString& t) { events << "clickedText " + t; };
        box.listenerItemChanged += [this](QListWidgetItem* i) { events << "changed " + i->text(); };
        box.listenerCurrentRow += [this](int row) { events << QString("row %1").arg(row); };
    }
    // visualItemRect answers in viewport coordinates, which is why the mouse events go to
    // box.viewport() and not to the box itself.
    QPoint centre(int row) { return box.visualItemRect(box.item(row)).center(); }
    void click(int row) { QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, centre(row)); }
};

TEST(XListBox, ClickFiresPressThenClickWithItemBeforeText) {
    ShownList list;
    // Press and release are sent apart, so that the notices of each half can be compared on their
    // own. The row change comes before the press notices.
    QTest::mousePress(list.box.viewport(), Qt::LeftButton, {}, list.centre(1));
    EXPECT_EQ(list.events, QStringList({"row 1", "pressed b", "pressedText b"}));
    list.events.clear();
    QTest::mouseRelease(list.box.viewport(), Qt::LeftButton, {}, list.centre(1));
    EXPECT_EQ(list.events, QStringList({"clicked b", "clickedText b"}));
}

TEST(XListBox, CurrentRowIsTheOneUnderlinedAndClearingChangesNoFont) {
    ShownList list;
    // Row 0 is made current first, so the loop also proves that it loses its underline when row 2
    // takes over.
    list.box.setCurrentRow(0);
    list.box.setCurrentRow(2);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(list.box.item(row)->font().underline(), row == 2) << row;
    }
    const QImage shot = vektest::grabScreen(&list.box, "list_box");
    EXPECT_FALSE(vektest::isBlank(shot));
    list.events.clear();
    list.box.clear();
    // Setting an item's font makes the toolkit report a changed item, which would add a "changed
    // ..." line. The single "row -1" therefore shows that clear() drops the current row without
    // restyling the items.
    EXPECT_EQ(list.events, QStringList({"row -1"}));
    EXPECT_EQ(list.box.count(), 0);
}

TEST(XListBox, CheckingAllItemsNotifiesOnlyWhenAsked) {
    struct Row {
        bool fire;
        int changes;
    };
    // Both passes check all three items. Without notice the change count stays 0; with notice it
    // is 3, one for each item.
    for (const Row& row : {Row{false, 0}, Row{true, 3}}) {
        SCOPED_TRACE(row.fire);
        XListBox box;
        for (const char* text : {"x", "y", "z"}) box.createListItem(text, QString(), false);
        int changes = 0;
        box.listenerItemChanged += [&changes](QListWidgetItem*) { ++changes; };
        box.listenerItemClicked.enable(false);  // re-enabled by the call without notice
        box.setItemsAllChecked(true, row.fire);
        EXPECT_EQ(changes, row.changes);
        for (QListWidgetItem* item : box.all_Items()) EXPECT_EQ(item->checkState(), Qt::Checked);
        // The click listeners were switched off above. The silent call turns them on again when it
        // ends, while the call with notice leaves them as they were, so the expected state is the
        // opposite of fire.
        EXPECT_EQ(box.listenerItemClicked.isEnabled(), !row.fire);
    }
}

TEST(XListBox, DisabledListenersLeaveOnlyTheCurrentRow) {
    ShownList list;
    list.box.enableListeners(false);
    list.click(3);
    // enableListeners(false) silences the press, click and change notices but not
    // listenerCurrentRow: a full click on row 3 leaves one entry instead of five.
    EXPECT_EQ(list.events, QStringList({"row 3"}));
}

TEST(XListBox, BlockedMouseChangesNeitherRowNorCheckBox) {
    XListBox box;
    QListWidgetItem* two = box.createListItem("two", QString(), false);
    box.addItem("plain");
    box.resize(200, 120);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // The starting row is set before the counter is attached, so rows counts the changes made by
    // the clicks below.
    box.setCurrentRow(0);
    int rows = 0;
    box.listenerCurrentRow += [&rows](int) { ++rows; };
    const QRect r = box.visualItemRect(two);
    // The check box sits at the item's left end.
    const QPoint checkBox(r.left() + r.height() / 2, r.center().y());
    const QPoint plain = box.visualItemRect(box.item(1)).center();
    box.atomicFlagMouseBlocked = true;
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, plain);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, checkBox);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(box.currentRow(), 0);
    EXPECT_EQ(two->checkState(), Qt::Unchecked);
    box.atomicFlagMouseBlocked = false;
    // The same two clicks are repeated unblocked. This proves that both points hit their targets,
    // so the blocked half did not pass through a mere miss.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, plain);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, checkBox);
    // The check box belongs to row 0 and is clicked last, yet the current row stays 1: the click
    // toggles the check mark without making that item current.
    EXPECT_EQ(box.currentRow(), 1);
    EXPECT_EQ(two->checkState(), Qt::Checked);
    EXPECT_GE(rows, 1);
}

TEST(XListBox, MissingIconGivesAPlainCheckableItem) {
    XListBox box;
    QTemporaryDir dir;
    // The temporary directory is new and empty, so the icon path names a file that does not exist.
    QListWidgetItem* item = box.createListItem("t", dir.filePath("none.png"), true);
    EXPECT_TRUE(item->icon().isNull());
    // 0x30 is Qt's user-checkable flag 0x10 plus the enabled flag 0x20. The selectable flag is
    // absent, unlike on items made by addItems.
    EXPECT_EQ(static_cast<int>(item->flags()), 0x30);
    EXPECT_EQ(item->checkState(), Qt::Checked);
    EXPECT_EQ(box.row(item), 0);
}

TEST(XListBox, WorkerTextsArriveInOrderInOneInsertAtTheBottom) {
    XListBox box;
    box.resize(150, 80);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    int inserts = 0;
    // rowsInserted is emitted once per inserted range, so this counts insert operations and not
    // rows.
    QObject::connect(box.model(), &QAbstractItemModel::rowsInserted, [&inserts] { ++inserts; });
    std::thread worker([&box] {
        for (int i = 0; i < 10; ++i) box.addStringItemThreadSafe(QString("line %1").arg(i));
    });
    worker.join();  // the GUI thread has not run the job yet
    EXPECT_EQ(box.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(box.count(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(box.item(i)->text(), QString("line %1").arg(i));
    // Ten calls from the worker end up as one range insert, so the texts are collected until the
    // GUI thread takes them.
    EXPECT_EQ(inserts, 1);
    // Ten rows do not fit into 80 pixels. A maximum above 0 gives the next check its meaning,
    // since otherwise top and bottom would both be 0.
    EXPECT_GT(box.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(box.verticalScrollBar()->value(), box.verticalScrollBar()->maximum());
    // In the GUI thread the item is there when the call returns.
    box.addStringItemThreadSafe("now");
    ASSERT_EQ(box.count(), 11);
    EXPECT_EQ(box.item(10)->text(), "now");
}

TEST(XListBox, ListDeletedWithAJobPendingIsNotTouched) {
    vektest::SameAddress<XListBox> place;
    XListBox* box = place.make();
    std::thread worker([box] { box->addStringItemThreadSafe("late"); });
    // Joining first guarantees that the job is already posted when the list is replaced.
    worker.join();
    // The list goes; a new one takes its address before the posted job runs.
    XListBox* successor = place.make();
    QCoreApplication::processEvents();
    // A job that found its list by address alone would put "late" into the successor.
    EXPECT_EQ(successor->count(), 0);
}

TEST(XListBox, ShowInLoggerListsEveryItem) {
    vektest::CaptureLogger log;
    XListBox box;
    box.createListItem("on", QString(), true);
    box.addItem("plain");
    box.showInLogger(2);
    // The argument 2 is the indent of the heading, and the items are expected at 6. State 2 is
    // Qt::Checked; "plain" has no check state and reports 0.
    vektest::expectLinesInOrder(log,
                                {{vek::LOG_DEBUG, "XListBox, 2 items", 2},
                                 {vek::LOG_DEBUG, "item[0]: 'on', state:2", 6},
                                 {vek::LOG_DEBUG, "item[1]: 'plain', state:0", 6}},
                                true);
}

}  // namespace
