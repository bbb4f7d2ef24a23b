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
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(XDateEdit, PatternAndPickedDate) {
    vek::XDateEdit edit;
    edit.setTimePattern("dd.MM.yyyy", true);
    edit.setDate(QDate(2026, 3, 7));
    EXPECT_EQ(edit.text(), "07.03.2026");
    EXPECT_TRUE(edit.calendarPopup());
    QList<QDate> dates;
    edit.listenerDate += [&dates](const QDate& d) { dates.append(d); };
    int dateTimes = 0;
    edit.listenerDateTime += [&dateTimes](const QDateTime&) { ++dateTimes; };
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    // The user picks the 21st in the calendar pop-up.
    QCalendarWidget* calendar = edit.calendarWidget();
    ASSERT_NE(calendar, nullptr);
    calendar->setSelectedDate(QDate(2026, 3, 21));
    emit calendar->activated(QDate(2026, 3, 21));
    EXPECT_EQ(dates, QList<QDate>({QDate(2026, 3, 21)}));
    EXPECT_EQ(dateTimes, 1);
    EXPECT_EQ(edit.text(), "21.03.2026");
}

TEST(XMenu, NewMenusShowToolTips) {
    QWidget parent;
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
    EXPECT_GT(bar->actionGeometry(bar->actions().at(1)).right(), 0);
}

TEST(QModelHelper, DumpIndentsEachLevel) {
    QStandardItemModel model;
    auto* first = new QStandardItem("first");
    first->appendRow(new QStandardItem("child"));
    model.appendRow(first);
    model.appendRow(new QStandardItem("second"));
    vektest::CaptureLogger log;
    vek::QModelHelper::dump(0, &model, QModelIndex());
    vektest::expectLinesInOrder(log,
                                {{vek::LOG_DEBUG, "QModelHelper::dumpAbstractModel", 0},
                                 {vek::LOG_DEBUG, "name: 'first'", 4},
                                 {vek::LOG_DEBUG, "name: 'child'", 8},
                                 {vek::LOG_DEBUG, "name: 'second'", 4},
                                 {vek::LOG_DEBUG, "QModelHelper::~dumpAbstractModel", 0}},
                                true);
}

TEST(QModelHelper, NullModelLogsNoEndLine) {
    vektest::CaptureLogger log;
    vek::QModelHelper::dump(0, nullptr, QModelIndex());
    log.flush();
    EXPECT_TRUE(log->contains("QModelHelper::dumpAbstractModel, model == nullptr"));
    EXPECT_FALSE(log->contains("QModelHelper::~dumpAbstractModel"));
}

}  // namespace
