// The toolkit view contexts in the test process: the sample mail list through the sorting and
// filtering proxy (its row test as a table, the filter widgets, sorting by address and by
// date), and the file-system tree reduced to its name column.
#include "AppKernel.h"

#include "../../srcTesting/basic/FilterProxy.h"
#include "../../srcTesting/basic/TreeViewDirs.h"

#include "LoggedTest.h"
#include "QtPrint.h"
#include "Screens.h"
#include "TableRows.h"

#include "vek/plind/XTestWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QScrollBar>
#include <QTreeView>

using testTrovex::fi_proxy::MySortFilterProxyModel;
using testTrovex::fi_proxy::Window;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Top-level rows only, in the order the model gives them. Called on the proxy, it returns what
// passed the filter, already sorted.
QStringList column(const QAbstractItemModel& model, int col) {
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) out << model.data(model.index(r, col)).toString();
    return out;
}

class ViewContextsTest : public vektest::LoggedTest {
protected:
    AppKernel app{{"trovex", "filterProxy"}};
};

}  // namespace

// Each row is inserted at index 0, which turns the order of adding around: the mail added first
// ends at row 9, and the row added below pushes all ten down by one.
TEST_F(ViewContextsTest, SampleRowsGoInAtTheTop) {
    QObject owner;
    QStandardItemModel* model = testTrovex::fi_proxy::buildSampleMailModel(&owner);
    EXPECT_EQ(model->parent(), &owner);
    ASSERT_EQ(model->rowCount(), 10);
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Date");
    // The last one added stands first.
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), "RE: Sports");
    EXPECT_EQ(model->data(model->index(9, 0)).toString(), "Happy New Year!");
    EXPECT_EQ(model->data(model->index(9, 2)).toDateTime(),
              QDateTime(QDate(2006, 12, 31), QTime(17, 3), Qt::LocalTime));
    // With a valid date and no time, QDateTime takes midnight.
    testTrovex::fi_proxy::addSampleRow(model, "x", "y", QDateTime(QDate(2001, 2, 3), QTime()));
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), "y");
    EXPECT_EQ(model->rowCount(), 11);
}

// One proxy runs through the whole table. Every case sets the pattern, the case option and both
// bounds anew, so no row depends on the one before it.
TEST_F(ViewContextsTest, RowTestOnTextAndDates) {
    // Owns the sample model and is declared before the proxy, so the proxy goes first and never
    // outlives its source.
    QObject owner;
    MySortFilterProxyModel proxy;
    proxy.setSourceModel(testTrovex::fi_proxy::buildSampleMailModel(&owner));
    struct Case {
        QString pattern;
        // The same numbers as in the window's syntax box: 0 is a regular expression, 1 a wildcard
        // pattern, 2 plain text. The three show in "n.w", which finds a row as 0 and none as 2,
        // and in "Re*Accounts" as 1.
        int syntax;
        bool caseSensitive;
        // A null date leaves its side open.
        QDate min, max;
        int rows;
    };
    const QDate unset;
    // Patterns match anywhere in the text: "R[Ee]: " ends with a blank and still finds four longer
    // subjects. In a wildcard set "!" negates. The lone "(" is no valid expression and lets no row
    // through, unlike the empty pattern, which lets all ten through.
    const Case cases[] = {
        {"", 0, true, unset, unset, 10},
        {"Sports", 0, true, unset, unset, 3},
        {"sports", 0, true, unset, unset, 0},
        {"sports", 0, false, unset, unset, 3},
        // The sender column counts too.
        {"anna\\.berg", 0, true, unset, unset, 2},
        {"n.w", 0, true, unset, unset, 1},
        {"n.w", 2, true, unset, unset, 0},
        {"Re: Acc", 2, true, unset, unset, 2},
        {"Re*Accounts", 1, true, unset, unset, 2},
        {"?W: Sports", 1, true, unset, unset, 1},
        {"R[Ee]: ", 1, true, unset, unset, 4},
        {"[!R]E: ", 1, true, unset, unset, 0},
        // Bounds are strict: the day of a bound is outside.
        {"", 0, true, QDate(2007, 1, 3), unset, 3},
        {"", 0, true, QDate(2007, 1, 5), unset, 0},
        {"", 0, true, unset, QDate(2006, 12, 25), 1},
        {"", 0, true, QDate(2006, 12, 22), QDate(2006, 12, 31), 1},
        {"Accounts", 0, true, QDate(2006, 12, 31), QDate(2007, 1, 4), 2},
        {"(", 0, true, unset, unset, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c) + " " + c.pattern.toStdString());
        proxy.setFilterRegularExpression(
            QRegularExpression(Window::patternFor(c.pattern, c.syntax),
                               c.caseSensitive ? QRegularExpression::NoPatternOption
                                               : QRegularExpression::CaseInsensitiveOption));
        proxy.setFilterMinimumDate(c.min);
        proxy.setFilterMaximumDate(c.max);
        EXPECT_EQ(proxy.rowCount(), c.rows) << column(proxy, 0).join(" | ").toStdString();
    }
}

// Follows one window from its preset filter through the cleared one to a new sort order. The steps
// build on each other: the address order and the date order are both checked on all ten rows,
// which needs the pattern cleared before.
TEST_F(ViewContextsTest, WindowStartsFromItsFieldsAndSortsByAddress) {
    Window window;
    window.setSourceModel(testTrovex::fi_proxy::buildSampleMailModel(&window));
    window.show();
    // Positions and clicks further down need a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), "Custom Sort/Filter Model");
    EXPECT_EQ(window.size(), QSize(500, 450));
    EXPECT_EQ(window.sourceView->model()->rowCount(), 10);
    EXPECT_EQ(window.labelPattern->buddy(), window.editPattern);
    EXPECT_EQ(window.labelFrom->buddy(), window.dateFrom);
    EXPECT_EQ(window.labelTo->buddy(), window.dateTo);
    EXPECT_EQ(window.comboSyntax->itemData(2).toInt(), 2);
    // The preset pattern is in force from the start.
    EXPECT_EQ(window.proxyModel->filterMinimumDate(), QDate(1970, 1, 1));
    EXPECT_EQ(window.proxyModel->filterMaximumDate(), QDate(2099, 12, 31));
    const QStringList preset = column(*window.proxyModel, 0);
    EXPECT_EQ(preset.size(), 5) << preset.join(" | ").toStdString();
    EXPECT_EQ(preset.count("Re: Accounts"), 2);
    EXPECT_TRUE(preset.contains("Happy New Year!"));

    // Senders in address order, names in front ignored.
    window.editPattern->clear();
    // With the pattern gone all ten rows are back, so the preset dates from 1970 to 2099 shut none
    // out.
    ASSERT_EQ(window.proxyModel->rowCount(), 10);
    EXPECT_EQ(window.proxyView->header()->sortIndicatorSection(), 1);
    EXPECT_EQ(window.proxyView->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // The address decides, not the text of the cell: "Carl Diaz" stands after the rows of
    // anna.berg, and a bare "ledger@" address comes last.
    const QStringList senders = column(*window.proxyModel, 1);
    EXPECT_TRUE(senders.first().contains("anna.berg@"));
    EXPECT_TRUE(senders.last().startsWith("ledger@"));
    EXPECT_TRUE(senders.at(2).startsWith("Carl Diaz"));

    // At its start size the upper view shows the first rows and scrolls.
    QTreeView* top = window.sourceView;
    const QImage shot = vektest::grabScreen(&window, "filter_proxy");
    EXPECT_FALSE(vektest::isBlank(shot));
    EXPECT_TRUE(top->viewport()->rect().contains(top->visualRect(top->model()->index(0, 0))));
    // Made taller, it shows all ten.
    window.resize(500, 900);
    const QImage tall = vektest::grabScreen(&window, "filter_proxy_tall");
    EXPECT_FALSE(vektest::isBlank(tall));
    const QRect last = top->visualRect(top->model()->index(9, 0));
    EXPECT_TRUE(top->viewport()->rect().contains(last)) << last.bottom();
    // A maximum of 0 means there is nothing left to scroll.
    EXPECT_EQ(top->verticalScrollBar()->maximum(), 0);

    // A click on "Date" sorts by date and time.
    QHeaderView* header = window.proxyView->header();
    // The header is a scroll area, so the click must go to its viewport. Ten pixels in from the
    // left edge lies inside the section and clear of the border that resizes columns.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(2) + 10, header->height() / 2));
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    std::vector<QDateTime> dates;
    for (int r = 0; r < 10; ++r)
        dates.push_back(window.proxyModel->data(window.proxyModel->index(r, 2)).toDateTime());
    // The first click may sort either way, so the check follows the arrow the header shows.
    const bool ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
    for (std::size_t i = 1; i < dates.size(); ++i)
        EXPECT_TRUE(ascending ? dates[i - 1] <= dates[i] : dates[i - 1] >= dates[i]) << i;
    // Ten equal or ten invalid dates would pass the loop above; different ends show that real
    // values were sorted.
    EXPECT_NE(dates.front(), dates.back());
}

// Each change in a widget has to reach the proxy at once, as no step confirms anything. The
// widgets keep their state from step to step, so the order of the steps matters.
TEST_F(ViewContextsTest, FilterWidgetsDriveTheProxy) {
    Window window;
    window.setSourceModel(testTrovex::fi_proxy::buildSampleMailModel(&window));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.editPattern->clear();
    QTest::keyClicks(window.editPattern, "Sports");
    EXPECT_EQ(window.proxyModel->rowCount(), 3);
    // The field now holds "Sports|xyz". Read as an expression, its first half still finds the
    // three mails; read as plain text it would find none.
    QTest::keyClicks(window.editPattern, "|xyz");
    EXPECT_EQ(window.proxyModel->rowCount(), 3);
    window.editPattern->setText("sports");
    EXPECT_EQ(window.proxyModel->rowCount(), 0);
    // A click in the middle of a wide check box can miss its box and label, so the click goes near
    // the left edge, where the box is drawn.
    QTest::mouseClick(window.checkCase, Qt::LeftButton, Qt::NoModifier,
                      QPoint(8, window.checkCase->height() / 2));
    EXPECT_FALSE(window.checkCase->isChecked());
    EXPECT_EQ(window.proxyModel->rowCount(), 3);
    // As an expression a leading "*" has nothing to repeat and is invalid, hence no rows. As a
    // wildcard it stands for any text, and the same pattern finds the three mails, still ignoring
    // case from the click above.
    window.editPattern->setText("*sports");
    EXPECT_EQ(window.proxyModel->rowCount(), 0);
    window.comboSyntax->setCurrentIndex(1);
    EXPECT_EQ(window.proxyModel->rowCount(), 3);
    // The dot separates the two remaining kinds: as plain text "s.orts" occurs nowhere, as an
    // expression the dot stands for the "p".
    window.editPattern->setText("s.orts");
    window.comboSyntax->setCurrentIndex(2);
    EXPECT_EQ(window.proxyModel->rowCount(), 0);
    window.comboSyntax->setCurrentIndex(0);
    EXPECT_EQ(window.proxyModel->rowCount(), 3);
    // Dates: the day of the Sports mails as the lower bound leaves none of them.
    window.dateFrom->setDate(QDate(2007, 1, 5));
    EXPECT_EQ(window.proxyModel->filterMinimumDate(), QDate(2007, 1, 5));
    EXPECT_EQ(window.proxyModel->rowCount(), 0);
    // One day earlier lets the mails of January 5 back in; the same day as upper bound below shuts
    // them out again, so both bounds are strict.
    window.dateFrom->setDate(QDate(2007, 1, 4));
    EXPECT_EQ(window.proxyModel->rowCount(), 3);
    window.dateTo->setDate(QDate(2007, 1, 5));
    EXPECT_EQ(window.proxyModel->rowCount(), 0);
}

// Covers the column hiding twice: on the file-system model with its four columns, and on a model
// with too few of them, where the view must stay as it was.
TEST_F(ViewContextsTest, TreeViewDirsShowsOneColumnWithItsFirstEntryOpen) {
    std::unique_ptr<vek::XTestWindow> win = testTrovex::buildTreeViewDirsWindow(*app.kernel);
    auto* view = win->findChild<QTreeView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(qobject_cast<QFileSystemModel*>(view->model()), nullptr);
    // The view owns the model, so both go when the window does.
    EXPECT_EQ(view->model()->parent(), view);
    EXPECT_EQ(win->size(), QSize(800, 500));
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    EXPECT_TRUE(view->header()->isHidden());
    EXPECT_EQ(view->header()->count(), 4);
    EXPECT_EQ(view->header()->hiddenSectionCount(), 3);
    EXPECT_FALSE(view->isColumnHidden(0));
    const QModelIndex first = view->model()->index(0, 0);
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(first.data().toString(), "/");
    EXPECT_TRUE(view->isExpanded(first));
    // The folders below "/" arrive from the model's own thread.
    ASSERT_TRUE(waitUntil([&]() { return view->model()->rowCount(first) > 0; }));
    const QImage shot = vektest::grabScreen(win.get(), "qtree_view_dirs");
    EXPECT_FALSE(vektest::isBlank(shot));
    // The one column takes the whole width.
    EXPECT_EQ(view->columnWidth(0), view->viewport()->width());
    // Written out before the search, so that lines still in the buffer are found too. With four
    // columns the indexes 1 to 3 all exist, and no complaint may appear.
    log.flush();
    EXPECT_FALSE(log->contains("XTreeView::hideHeaderFields"));

    QTreeView three;
    // Three columns have the indexes 0 to 2, so index 3 is out of range. Then nothing is hidden,
    // neither the columns that do exist nor the header, and the log names the index and the count.
    QStandardItemModel model(2, 3);
    three.setModel(&model);
    testTrovex::hideHeaderFields(&three);
    EXPECT_FALSE(three.header()->isHidden());
    EXPECT_EQ(three.header()->hiddenSectionCount(), 0);
    log.flush();
    EXPECT_TRUE(log->contains("XTreeView::hideHeaderFields, index 3, we have 3 items"));
}
