// The table views: header clicks (same section, sortable, edges), the arrow's pixels, no sort
// or edit of their own, the one-row selection listener, header items and icons, style sheets.
#include "CaptureAppender.h"
#include "Screens.h"
#include "vek/plind/XHeaderView.h"
#include "vek/plind/XTableViewClassic.h"
#include "vek/plind/XTableWidget.h"
#include "vek/plind/event/XMouseEvent.h"

#include <QHeaderView>
#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using vek::XHeaderView;
using vek::XTableViewClassic;
using vek::XTableWidget;
using Sorting = vek::XHeaderView::SORT::Sorting;

namespace {

// A classic table of five rows and four columns; column 2 is not sortable.
struct ClassicTable {
    // The model comes before the view, so it is destroyed after it and the view never outlives its
    // data.
    QStandardItemModel model{5, 4};
    XTableViewClassic view;
    std::vector<int> sortClicks;

    // A test gets a shown and painted table from this constructor, because hit tests and pixel
    // counts need real geometry. Failures here use EXPECT, since a fatal ASSERT returns from the
    // function and cannot stand in a constructor.
    ClassicTable() {
        // setItem hands the items over to the model, which deletes them. The text names the place,
        // so row 2, column 1 reads "r2c1".
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
        // Without this call the view has no header of its own kind: the plain header test leaves
        // it out and gets a logged fallback from header().
        view.set_args(true, vek::GROWABLE);
        view.setModel(&model);
        // The labels need a QStandardItemModel to be set already, so this follows setModel. The
        // flag beside each label says whether a click on that section may sort.
        view.setHeaderLabelsExt({{QStringLiteral("Name"), true},
                                 {QStringLiteral("Size"), true},
                                 {QStringLiteral("Type"), false},
                                 {QStringLiteral("Date"), true}});
        // The click offsets of the tests rest on this width: 50 and 60 lie well inside a section,
        // 4 is close to its left edge and 104 leaves 6 px to the right one. Four sections take 440
        // of the 480 px, so they all fit in view.
        for (int c = 0; c < 4; ++c) view.header()->resizeSection(c, 110);
        // The lambda keeps the address of this object, so a table has to stay where it was built.
        view.listenerSortColumn += [this](int column) { sortClicks.push_back(column); };
        view.resize(480, 160);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        // The sections' text areas are known once painted.
        view.header()->viewport()->repaint();
    }
    // Gives a point in the header viewport's coordinates, dx pixels right of the section's left
    // edge and halfway down. With sections of 110 px, section 1 and dx 50 give x = 160.
    QPoint sectionPoint(int section, int dx) const {
        const XHeaderView* h = view.header();
        return {h->sectionViewportPosition(section) + dx, h->height() / 2};
    }
    // Press and release take separate points, so that a click can start in one section and end in
    // another. Both go to the viewport, because that is the widget in a header which receives the
    // mouse.
    void click(const QPoint& from, const QPoint& to) {
        QWidget* target = view.header()->viewport();
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, to);
    }
};

// The arrows' grey, chosen to show on the light and the dark header alike.
bool isArrowGrey(QRgb pixel) {
    // 0x8c is 140, so a channel passes from 128 to 152. All three must pass, which leaves out
    // black text and a white background.
    const auto near = [](int value) { return std::abs(value - 0x8c) <= 12; };
    return near(qRed(pixel)) && near(qGreen(pixel)) && near(qBlue(pixel));
}

// Pixels of the arrow inside the arrow box of a section (the text ends far left of it).
int arrowPixels(const QImage& header, int sectionX, int sectionWidth) {
    int arrow = 0;
    // The box is 16 px wide and ends 5 px before the section does. For a section at 110 with a
    // width of 110, left is 199 and the box covers 199 to 214, while the section reaches to 219.
    const int left = sectionX + 5 + sectionWidth - 26;
    // The limits on height and width keep pixel() inside the image when a section is cut off at
    // the right or the header is low.
    for (int y = 2; y < 18 && y < header.height(); ++y)
        for (int x = left; x < left + 16 && x < header.width(); ++x)
            if (isArrowGrey(header.pixel(x, y))) ++arrow;
    return arrow;
}

// Exposes the protected hit test of a header.
class ProbeHeader : public XHeaderView {
public:
    ProbeHeader() : XHeaderView(nullptr) {}
    using XHeaderView::indexFromMouseEvent;
};

}  // namespace

TEST(XHeaderView, ClicksFireOnlyForOneSortableSectionAwayFromItsEdges) {
    // An empty fired list means that the listener must stay silent, and -1 in activeAfter means
    // that no column became active.
    struct Case {
        const char* name;
        int fromSection, fromDx, toSection, toDx;
        std::vector<int> fired;
        int activeAfter;
    };
    const std::vector<Case> cases = {
        {"same sortable section", 1, 50, 1, 60, {1}, 1},
        {"press on one, release on another", 0, 50, 1, 50, {}, -1},
        {"not sortable", 2, 50, 2, 50, {}, -1},
        {"within 10 px of the left edge", 1, 4, 1, 4, {}, -1},
        {"within 10 px of the right edge", 1, 104, 1, 104, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh table, since the active column and the recorded clicks would
        // otherwise carry over from the case before.
        ClassicTable table;
        table.click(table.sectionPoint(c.fromSection, c.fromDx),
                    table.sectionPoint(c.toSection, c.toDx));
        EXPECT_EQ(table.sortClicks, c.fired);
        EXPECT_EQ(table.view.header()->activeColumn().index, c.activeAfter);
        // The pressed section must be forgotten after the release, also when the click was
        // refused; a stale value could pair with a later release.
        EXPECT_EQ(table.view.header()->pressedSection, -1);
    }
}

TEST(XHeaderView, NonSortableClickKeepsTheActiveColumnAndItsSorting) {
    ClassicTable table;
    // Setting the column from code must not call the sort listener: the list is expected to be
    // empty after this and the refused click.
    table.view.setSortColum(3, XHeaderView::SORT::DOWN);
    table.click(table.sectionPoint(2, 50), table.sectionPoint(2, 50));
    EXPECT_TRUE(table.sortClicks.empty());
    EXPECT_EQ(table.view.header()->activeColumn().index, 3);
    EXPECT_EQ(table.view.header()->activeColumn().sorting, XHeaderView::SORT::DOWN);
    // A sortable click takes that section's own sorting along.
    table.click(table.sectionPoint(3, 50), table.sectionPoint(3, 50));
    // The click is reported once, and the direction stays DOWN: the header does not flip it by
    // itself.
    EXPECT_EQ(table.sortClicks, std::vector<int>{3});
    EXPECT_EQ(table.view.header()->activeColumn().sorting, XHeaderView::SORT::DOWN);
}

TEST(XHeaderView, HeaderWithoutLabelsPaintsNothingAndHitsNoSection) {
    ProbeHeader header;
    QStandardItemModel model(1, 3);
    // The model gives the header three real sections, so the missing labels are what is tested
    // here and not a lack of sections.
    header.setModel(&model);
    header.resize(300, 24);
    QImage image(300, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    header.paintSection(&painter, QRect(0, 0, 100, 24), 0);
    // The painter has to be finished before the image is read.
    painter.end();
    EXPECT_TRUE(vektest::isBlank(image));
    // The event is built by hand and passed straight to the hit test, so the header need not be
    // shown.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_EQ(header.indexFromMouseEvent(&press), -1);
}

TEST(XTableViewClassic, SortArrowOnlyOnTheActiveSortableSection) {
    ClassicTable table;
    table.view.setSortColum(1, XHeaderView::SORT::DOWN);
    const QImage shot = vektest::grabScreen(&table.view, QStringLiteral("table_classic"));
    ASSERT_FALSE(vektest::isBlank(shot));
    XHeaderView* h = table.view.header();
    // The header is grabbed by itself, so the x positions of its sections can be used in the image
    // without adding the table's frame.
    const QImage header = h->grab().toImage();
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        const int dark = arrowPixels(header, h->sectionViewportPosition(s), h->sectionSize(s));
        if (s == 1) {
            EXPECT_GT(dark, 10);
        } else {
            EXPECT_EQ(dark, 0);
        }
    }
    // The down arrow's point is at its bottom: more dark pixels above the middle than below.
    const int left = h->sectionViewportPosition(1) + 5 + h->sectionSize(1) - 26;
    // The box is split at y = 10 into two halves of eight rows, 2 to 9 and 10 to 17, so the counts
    // compare equal areas.
    int top = 0, bottom = 0;
    for (int x = left; x < left + 16; ++x) {
        for (int y = 2; y < 10; ++y) top += isArrowGrey(header.pixel(x, y)) ? 1 : 0;
        for (int y = 10; y < 18; ++y) bottom += isArrowGrey(header.pixel(x, y)) ? 1 : 0;
    }
    EXPECT_GT(top, bottom);
}

TEST(XTableViewClassic, SortColumnBeyondTheSectionsIsStoredWithoutArrow) {
    ClassicTable table;
    // The table has sections 0 to 3. An index past them is kept as given, and painting has to cope
    // with it.
    table.view.setSortColum(7, XHeaderView::SORT::UP);
    EXPECT_EQ(table.view.header()->activeColumn().index, 7);
    XHeaderView* h = table.view.header();
    const QImage header = h->grab().toImage();
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(arrowPixels(header, h->sectionViewportPosition(s), h->sectionSize(s)), 0) << s;
    // The table itself never sorts.
    EXPECT_EQ(table.model.item(0, 0)->text(), QStringLiteral("r0c0"));
}

TEST(XTableViewClassic, DoubleClickNeverEditsOtherTriggersStillDo) {
    ClassicTable table;
    std::vector<int> doubleClicked;
    table.view.listenerDoubleClicked +=
        [&](const QModelIndex& index) { doubleClicked.push_back(index.row()); };
    const QRect cell = table.view.visualRect(table.model.index(2, 1));
    // A real double click begins with a plain click, so one is sent first.
    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(table.view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // The editor of a text item is a QLineEdit inside the viewport, so finding none shows that no
    // edit was started.
    EXPECT_EQ(table.view.viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(doubleClicked, std::vector<int>{2});
    table.view.setCurrentIndex(table.model.index(2, 1));
    // F2 edits the current cell, which is why the index is set just before. Keys go to the view
    // itself, unlike the mouse events, which go to its viewport.
    QTest::keyClick(&table.view, Qt::Key_F2);
    EXPECT_NE(table.view.viewport()->findChild<QLineEdit*>(), nullptr);
}

TEST(XTableViewClassic, RowSelectedFiresForExactlyOneRow) {
    ClassicTable table;
    std::vector<int> selected;
    table.view.listenerRowSelected += [&](int row) { selected.push_back(row); };
    QTest::mouseClick(table.view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      table.view.visualRect(table.model.index(3, 0)).center());
    // The row has four columns but must be reported once.
    EXPECT_EQ(selected, std::vector<int>{3});
    selected.clear();
    table.view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The range runs from row 0 to row 1 over all four columns. Two rows are not exactly one, so
    // the listener must stay silent.
    QItemSelection two(table.model.index(0, 0), table.model.index(1, 3));
    table.view.selectionModel()->select(two, QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(selected.empty());
    // A second model keeps the first connection only.
    QStandardItemModel other(2, 2);
    // setModel gives the view a new selection model, so the signals of the old one no longer tell
    // about this view's selection.
    table.view.setModel(&other);
    table.view.selectionModel()->select(
        other.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(selected.empty());
}

TEST(XTableViewClassic, ContextMenuAndEnteredReportRows) {
    ClassicTable table;
    std::vector<int> menus, entered;
    table.view.listenerRowContextMenu += [&](int row) { menus.push_back(row); };
    table.view.listenerRowEntered += [&](int row) { entered.push_back(row); };
    table.view.setCurrentIndex(QModelIndex());
    // The signals are emitted directly, which keeps the test independent of how the platform opens
    // a context menu.
    emit table.view.customContextMenuRequested(QPoint(5, 5));  // no current index
    table.view.setCurrentIndex(table.model.index(4, 2));
    // The reported row is that of the current index, not of the position: the point (5, 5) lies in
    // row 0, yet 4 is expected.
    emit table.view.customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(menus, std::vector<int>{4});
    emit table.view.entered(table.model.index(1, 0));
    EXPECT_EQ(entered, std::vector<int>{1});
}

TEST(XTableViewClassic, LightHoverSheetAndRowHeight) {
    XTableViewClassic view;
    // The height is set before set_args and without a model, and must still reach the vertical
    // header's default section size below.
    view.setRowHeight(33);
    EXPECT_EQ(view.rowHeight(), 33u);
    view.set_args(false, vek::NOT_GROWABLE);
    EXPECT_EQ(view.styleSheet(),
              QStringLiteral("QTableView::item:hover {color:#000000; background-color:#d3f1fc; }"));
    EXPECT_EQ(view.verticalHeader()->defaultSectionSize(), 33);
    EXPECT_TRUE(view.verticalHeader()->isHidden());
    EXPECT_EQ(view.contextMenuPolicy(), Qt::CustomContextMenu);
}

// The toolkit raises rows to the header's minimum section size (25 px with the default
// font); the tables must show the height they were given, also below that.
TEST(XTableViewClassic, RowsKeepTheirHeightBelowTheHeadersMinimum) {
    ClassicTable table;
    ASSERT_EQ(table.view.rowHeight(), 20u);
    // The call names QTableView because the view's own rowHeight(), which takes no argument, hides
    // the one that takes a row.
    for (int r = 0; r < 5; ++r) EXPECT_EQ(table.view.QTableView::rowHeight(r), 20) << r;
    EXPECT_EQ(table.view.visualRect(table.model.index(1, 0)).top(), 20);
    vektest::grabScreen(&table.view, QStringLiteral("table_classic_rows"));

    XTableWidget widget;
    // The height comes before the rows, as it applies to rows made afterwards.
    widget.set_row_height_fixed(20);
    widget.set_rows_columns(4, 2);
    widget.resize(300, 160);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    for (int r = 0; r < 4; ++r) EXPECT_EQ(widget.rowHeight(r), 20) << r;
    // Rows 0 to 2 take 3 * 20 = 60 px, so row 3 starts there with no gap in between.
    EXPECT_EQ(widget.rowViewportPosition(3), 60);
}

TEST(XTableViewClassic, PlainHeaderIsLoggedAndAFallbackReturned) {
    vektest::CaptureLogger log;
    XTableViewClassic view;
    // A string list model is not a QStandardItemModel, so the labels set below cannot be stored
    // and the call is logged instead.
    QStringListModel model(QStringList{QStringLiteral("a")});
    view.setModel(&model);
    view.setHeaderLabelsExt({{QStringLiteral("A"), true}});
    XHeaderView* fallback = view.header();
    ASSERT_NE(fallback, nullptr);
    // The fallback is kept and handed out again on later calls, while the const overload answers
    // with a different object.
    EXPECT_EQ(view.header(), fallback);
    const XTableViewClassic& constView = view;
    const XHeaderView* constFallback = constView.header();
    EXPECT_NE(constFallback, fallback);
    // The messages are flushed before they are searched and counted.
    log.flush();
    EXPECT_TRUE(log->contains(
        QStringLiteral("XTableViewClassic::setHeaderLabelsExt, model not set or not derived from "
                       "QStandardItemModel")));
    // The counts are exact, so a change in how often the view asks for its header shows up here,
    // not just a change of the text.
    EXPECT_EQ(log->count(QStringLiteral("XTableViewClassic::header, empty header !")), 7);
    EXPECT_EQ(log->count(QStringLiteral("  XTableViewClassic::header, empty header !")), 2);
}

TEST(XTableWidget, HeadersArrowsAndCellClicks) {
    XTableWidget table;
    table.set_rows_columns(3, 4);
    EXPECT_EQ(table.getHeader(1), QString());
    for (int c = 0; c < 4; ++c) table.setHeader(c, QStringLiteral("H%1").arg(c));
    EXPECT_EQ(table.getHeader(2), QStringLiteral("H2"));
    // Setting a second sort column must take the arrow away from the first, so column 0 is
    // expected without an icon below.
    table.set_sort_column(0, false);
    table.set_sort_column(3, true);
    const QImage down =
        QIcon(QStringLiteral(":/res/icons/arrow-down.png")).pixmap(16, 16).toImage();
    ASSERT_FALSE(down.isNull());
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(table.horizontalHeaderItem(c)->icon().isNull()) << c;
    EXPECT_EQ(table.horizontalHeaderItem(3)->icon().pixmap(16, 16).toImage(), down);

    std::vector<int> headers;
    std::vector<std::pair<int, int>> cells;
    int presses = 0;
    table.listenerHeaderClicked += [&](int section) { headers.push_back(section); };
    table.listenerCellClicked +=
        [&](const XTableWidget::RowCol& rc) { cells.emplace_back(rc.row, rc.column); };
    table.listenerMousePress += [&](const vek::XMouseEvent&) { ++presses; };
    table.setItem(1, 2, new QTableWidgetItem(QStringLiteral("x")));
    table.resize(500, 200);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier,
                      table.visualItemRect(table.item(1, 2)).center());
    // A cell without an item gives no cell click, but the mouse press still counts, hence one cell
    // and two presses.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier,
                      table.visualRect(table.model()->index(0, 0)).center());  // no item
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(presses, 2);
    QHeaderView* h = table.horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(h->sectionViewportPosition(2) + 10, h->height() / 2));
    EXPECT_EQ(headers, std::vector<int>{2});
    // A move with no button held is sent straight to the viewport and handled before sendEvent
    // returns, so hoverRow can be read at once.
    QMouseEvent move(QEvent::MouseMove, table.visualRect(table.model()->index(2, 1)).center(),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(table.viewport(), &move);
    EXPECT_EQ(table.hoverRow, 2);
}

TEST(XTableWidget, BlackWhiteStyleAndFixedRows) {
    XTableWidget table;
    // The fixed height (above the font's minimum) applies to rows made afterwards.
    table.set_row_height_fixed(30);
    table.set_rows_columns(5, 3);
    for (int c = 0; c < 3; ++c) table.setHeader(c, QStringLiteral("Column %1").arg(c));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            table.setItem(r, c, new QTableWidgetItem(QStringLiteral("%1.%2").arg(r).arg(c)));
    table.stretchLastColum(true);
    table.set_sort_column(1, false);
    table.setStyle_black_white();
    // The rules are compared as one string with nothing between them, so a changed space or order
    // in the style fails too.
    EXPECT_EQ(table.styleSheet(),
              QStringLiteral(
                  "QTableView::item:selected { color:white; background:#000000; font-weight:900; "
                  "}QTableCornerButton::section { background-color:#232326; }QHeaderView::section "
                  "{ color:white; background-color:#232326; }"));
    EXPECT_EQ(table.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(table.rowHeight(3), 30);
    EXPECT_TRUE(table.horizontalHeader()->stretchLastSection());
    table.selectRow(2);
    // The columns get their widths here, with the arrow in place, and are not fitted again later.
    // The grey counts with and without the arrow therefore cover the same areas.
    table.resizeColumnsToContents();
    table.resize(360, 180);
    const QImage shot = vektest::grabScreen(&table, QStringLiteral("table_widget"));
    ASSERT_FALSE(vektest::isBlank(shot));
    // The up arrow of column 1 shows on the dark header: taking the arrows away removes its
    // grey pixels there (the text's edges have some too) and changes nothing elsewhere.
    QHeaderView* hh = table.horizontalHeader();
    // Counts grey pixels over whole sections, not just the arrow box. Text edges add the same
    // amount to both runs and cancel out in the difference: 40 with the arrow and 8 without would
    // leave 32 for the arrow.
    const auto greyPerSection = [hh]() {
        const QImage header = hh->grab().toImage();
        std::vector<int> grey(3, 0);
        for (int s = 0; s < 3; ++s)
            for (int y = 0; y < header.height(); ++y)
                for (int x = hh->sectionViewportPosition(s);
                     x < hh->sectionViewportPosition(s) + hh->sectionSize(s); ++x)
                    if (isArrowGrey(header.pixel(x, y))) ++grey[s];
        return grey;
    };
    const std::vector<int> withArrow = greyPerSection();
    // Column -1 stands for no sort column and removes the arrow.
    table.set_sort_column(-1, false);
    const std::vector<int> without = greyPerSection();
    EXPECT_GT(withArrow[1] - without[1], 20);
    EXPECT_EQ(withArrow[0], without[0]);
    EXPECT_EQ(withArrow[2], without[2]);
    // The header row carries the dark background of the style.
    const QHeaderView* h = table.horizontalHeader();
    // The shot shows the whole widget, while section positions count from the header's own edge,
    // so the frame is added. The point lies 12 px before the end of the last section, to miss its
    // text.
    const int x = table.frameWidth() + h->sectionViewportPosition(2) + h->sectionSize(2) - 12;
    EXPECT_TRUE(vektest::colourNear(shot, x, table.frameWidth() + h->height() / 2,
                                    QColor(0x23, 0x23, 0x26)));
}
