// The date edit with its pattern and calendar, the menus' construction, and the model dump.
#include "CaptureAppender.h"
#include "Screens.h"
#include "vek/LogLevel.h"
#include "vek/plind/QModelHelper.h"
#include "vek/plind/XDateEdit.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XPanel.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Opens the calendar pop-up of a shown date edit with a click on its arrow.
QCalendarWidget* openCalendar(vek::XDateEdit& edit) {
    // Six pixels in from the right edge at half the height lies on the arrow, so the edit must
    // already be shown and have its final size.
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 6, edit.height() / 2));
    QCalendarWidget* calendar = edit.calendarWidget();
    // Gives null both when the edit has no calendar and when the calendar does not become visible
    // in time; callers check for it before going on.
    if (calendar == nullptr || !QTest::qWaitFor([calendar] { return calendar->isVisible(); }))
        return nullptr;
    return calendar;
}

// The calendar's cell that shows the day of the month shown; invalid when it shows none.
QModelIndex dayCell(QCalendarWidget* calendar, int day) {
    // QCalendarWidget draws its days in a table view among its children, and the lookup by type
    // reaches it without a name.
    auto* view = calendar->findChild<QTableView*>();
    if (view == nullptr) return QModelIndex();
    const QAbstractItemModel* model = view->model();
    // Skip the day names above and the week numbers at the left.
    const int firstRow =
        calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
    // The week numbers would otherwise be taken for days, as both are plain numbers in the same
    // table.
    const int firstColumn =
        calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    const int lastRow = model->rowCount() - 1;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column < model->columnCount(); ++column) {
            // Cells are compared by their text, so a number can turn up twice: once for this month
            // and once for a neighbouring one.
            const QModelIndex index = model->index(row, column);
            if (index.data().toString() != QString::number(day)) continue;
            // The month before ends in the first week row, the month after starts in the
            // last two.
            if (day > 20 && row == firstRow) continue;
            // December 2026 shows 7 December near the top and 7 January in the last row. Asked for
            // 7, the search must not return the second. Numbers from 15 to 20 need neither rule,
            // because the neighbouring months do not reach them here.
            if (day < 15 && row >= lastRow - 1) continue;
            return index;
        }
    return QModelIndex();
}

TEST(XDateEdit, PatternAndPickedDate) {
    vek::XDateEdit edit;
    edit.setTimePattern("dd.MM.yyyy", true);
    // Set before the listeners are added, so they record only the user's pick.
    edit.setDate(QDate(2026, 3, 7));
    EXPECT_EQ(edit.text(), "07.03.2026");
    EXPECT_TRUE(edit.calendarPopup());
    QList<QDate> dates;
    edit.listenerDate += [&dates](const QDate& d) { dates.append(d); };
    int dateTimes = 0;
    edit.listenerDateTime += [&dateTimes](const QDateTime&) { ++dateTimes; };
    edit.resize(160, edit.sizeHint().height());
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    // The user opens the calendar and clicks the 21st.
    QCalendarWidget* calendar = openCalendar(edit);
    ASSERT_NE(calendar, nullptr);
    const QModelIndex day = dayCell(calendar, 21);
    ASSERT_TRUE(day.isValid());
    auto* view = calendar->findChild<QTableView*>();
    // The cell's rectangle is in viewport coordinates, and the viewport is what receives the
    // click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(day).center());
    // Comparing the whole list also shows that the pick is reported once and not, say, again when
    // the calendar closes.
    EXPECT_EQ(dates, QList<QDate>({QDate(2026, 3, 21)}));
    EXPECT_EQ(dateTimes, 1);
    EXPECT_EQ(edit.text(), "21.03.2026");
    EXPECT_TRUE(QTest::qWaitFor([calendar] { return !calendar->isVisible(); }));
}

TEST(XMenu, NewMenusShowToolTips) {
    // Declared before the menus, so it is destroyed after them; a parent destroyed first would
    // delete its child menus, which live on the stack.
    QWidget parent;
    // One object for each way of constructing a menu, since each must switch the tool tips on.
    vek::XMenu plain;
    vek::XMenu child(&parent);
    vek::XMenu titled("File", &parent);
    vek::XMenuBar bar;
    EXPECT_TRUE(plain.is_enabled_tool_tips());
    EXPECT_TRUE(child.is_enabled_tool_tips());
    EXPECT_TRUE(titled.is_enabled_tool_tips());
    EXPECT_TRUE(bar.is_enabled_tool_tips());
    EXPECT_EQ(titled.title(), "File");
    EXPECT_EQ(child.parentWidget(), &parent);
    titled.enable_tool_tips(false);
    EXPECT_FALSE(titled.is_enabled_tool_tips());
}

TEST(XMenu, DateAndMenuScreenshot) {
    vek::XPanel window(Qt::Vertical);
    // add() returns the widget with its own type, so it can be created, placed and kept in one
    // statement.
    auto* bar = window.add(new vek::XMenuBar(), false);
    auto* file = new vek::XMenu("File", bar);
    file->addAction("Open");
    bar->addMenu(file);
    bar->addMenu(new vek::XMenu("Search", bar));
    auto* edit = window.add(new vek::XDateEdit(), false);
    edit->setTimePattern("dd.MM.yyyy", true);
    edit->setDate(QDate(2026, 12, 14));
    window.add(new QLabel("Modified after"), false);
    window.resize(260, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shot = vektest::grabScreen(&window, "date_menu");
    EXPECT_EQ(edit->text(), "14.12.2026");
    EXPECT_GT(vektest::colourCount(shot), 3);
    // The second menu has a place in the bar, so the bar was laid out with both entries.
    EXPECT_GT(bar->actionGeometry(bar->actions().at(1)).right(), 0);

    // The open calendar shows the edit's month with its day marked, and no other.
    QCalendarWidget* calendar = openCalendar(*edit);
    ASSERT_NE(calendar, nullptr);
    QWidget* popup = calendar->window();
    // The picture covers the whole popup window, so positions in the table are mapped to that
    // window before a pixel is read.
    const QImage picture = vektest::grabScreen(popup, "date_calendar");
    auto* view = calendar->findChild<QTableView*>();
    const QPalette palette = view->palette();
    // Tells whether a day is highlighted by reading the picture, not the selection; a day without
    // a cell counts as not marked.
    auto marked = [&](int dayOfMonth) {
        const QModelIndex day = dayCell(calendar, dayOfMonth);
        if (!day.isValid()) return false;
        // A corner of the cell: the day's number stands in its middle.
        const QPoint p =
            view->viewport()->mapTo(popup, view->visualRect(day).topLeft()) + QPoint(2, 2);
        // The popup may be drawn as active or inactive, each with its own highlight colour, so
        // either one is accepted within the tolerance.
        return vektest::colourNear(picture, p.x(), p.y(),
                                   palette.color(QPalette::Active, QPalette::Highlight), 24) ||
               vektest::colourNear(picture, p.x(), p.y(),
                                   palette.color(QPalette::Inactive, QPalette::Highlight), 24);
    };
    EXPECT_EQ(calendar->monthShown(), 12);
    EXPECT_EQ(calendar->yearShown(), 2026);
    EXPECT_TRUE(marked(14));
    // The day after 14 and the one a week before it are its neighbours in the grid; a highlight
    // covering a whole row or column would show here.
    EXPECT_FALSE(marked(15));
    EXPECT_FALSE(marked(7));
    QTest::keyClick(popup, Qt::Key_Escape);
}

TEST(QModelHelper, DumpIndentsEachLevel) {
    QStandardItemModel model;
    auto* first = new QStandardItem("first");
    first->appendRow(new QStandardItem("child"));
    model.appendRow(first);
    model.appendRow(new QStandardItem("second"));
    vektest::CaptureLogger log;
    // Starts at level 0 with an invalid index, which stands for the root of the model.
    vek::QModelHelper::dump(0, &model, QModelIndex());
    // Each level adds four blanks: 0 for the frame lines, 4 for top items, 8 for the child. The
    // child comes before "second", so a branch is finished before its next sibling.
    vektest::expectLinesInOrder(log,
                                {{vek::LOG_DEBUG, "QModelHelper::dumpAbstractModel", 0},
                                 {vek::LOG_DEBUG, "name: 'first'", 4},
                                 {vek::LOG_DEBUG, "name: 'child'", 8},
                                 {vek::LOG_DEBUG, "name: 'second'", 4},
                                 {vek::LOG_DEBUG, "QModelHelper::~dumpAbstractModel", 0}},
                                true);
}

// A null model ends the dump after one message, so the closing line that a normal dump writes must
// be absent.
TEST(QModelHelper, NullModelLogsNoEndLine) {
    vektest::CaptureLogger log;
    vek::QModelHelper::dump(0, nullptr, QModelIndex());
    log.flush();
    EXPECT_TRUE(log->contains("QModelHelper::dumpAbstractModel, model == nullptr"));
    EXPECT_FALSE(log->contains("QModelHelper::~dumpAbstractModel"));
}

}  // namespace
