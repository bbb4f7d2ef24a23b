// The list view family and the line ruler: listener order rules (key release delivered twice,
// Control+wheel without scrolling), rows out of range, one width delegate, the string model's
// empty answers, model ownership, and the ruler's numbers, width, roles and following.
#include "CaptureAppender.h"
#include "Screens.h"
#include "vek/FormatHelpers.h"
#include "vek/plind/XListView.h"
#include "vek/plind/XRuler.h"
#include "vek/plind/XStringListModel.h"
#include "vek/plind/XStringListView.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using vek::XListView;
using vek::XRuler;
using vek::XStringListModel;
using vek::XStringListView;

namespace {

// A string model of n rows "row N".
class RowsModel : public XStringListModel {
public:
    explicit RowsModel(int n) : rows(n) {}
    // A valid parent gives 0 because the rows of a flat list have no children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : rows;
    }
    // There is no range check here: any row number gets a text. Rows past the end are turned away
    // earlier, through the invalid index that the model hands out for them.
    QString stringAtRow(int row) const override { return QStringLiteral("row %1").arg(row); }
    unsigned int longestLine() const override { return 12; }
    int rows;
};

QStringList numbered(int n) {
    QStringList list;
    for (int i = 0; i < n; ++i) list << QStringLiteral("line %1").arg(i);
    return list;
}

// A shown list of 200 rows, 200 by 150 pixels.
struct ShownList {
    // Declared before the view, so it is destroyed after it and the view does not outlive its
    // model.
    QStringListModel model{numbered(200)};
    XListView view;
    ShownList() {
        view.set_args(&model);
        view.resize(200, 150);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Delta is in eighths of a degree, so 120 is one notch of a common wheel, and a negative value
    // turns towards the end of the list. sendEvent delivers at once and does not take ownership,
    // which allows the event to live on the stack.
    void wheel(int delta, Qt::KeyboardModifiers modifiers) {
        const QPoint at = view.viewport()->rect().center();
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    }
};

// A ruler linked to the list on its right, in a window of 300 x 200 shown on screen.
struct RulerBeside {
    QWidget window;
    XListView* list = new XListView();
    XRuler* ruler = new XRuler();
    explicit RulerBeside(QAbstractItemModel* model) {
        auto* layout = new QHBoxLayout(&window);
        list->set_args(model);
        layout->addWidget(ruler);
        layout->addWidget(list);
        ruler->setListView(list);
    }
    // The ruler's width is set before the window is laid out, so the first layout already uses it.
    // The result is returned so that the caller can stop the test with ASSERT_TRUE.
    bool show() {
        ruler->checkWidth();
        window.resize(300, 200);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

}  // namespace

TEST(XListView, KeyReleaseReachesTheListenersTwiceEachWithAFreshRecord) {
    ShownList list;
    QList<bool> consumedOnEntry;
    // The handler marks the event as consumed on its first call. The second call still happens and
    // again reads false on entry, so consuming a release neither stops the repeat nor carries over
    // to it.
    list.view.listenerKeyRelease += [&](const vek::XVekKeyEvent& e) {
        consumedOnEntry << e.isConsumed();
        e.setConsumed(true);
    };
    int presses = 0;
    list.view.listenerKeyPress += [&](const vek::XVekKeyEvent&) { ++presses; };
    QTest::keyClick(&list.view, Qt::Key_Down);
    // A press is delivered once, in contrast to the release that the same key click sends.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(consumedOnEntry, QList<bool>({false, false}));
}

TEST(XListView, ConsumedKeyPressSkipsTheToolkitsCursorMovement) {
    for (const bool consume : {false, true}) {
        SCOPED_TRACE(consume);
        ShownList list;
        list.view.select_row(3);
        list.view.listenerKeyPress +=
            [consume](const vek::XVekKeyEvent& e) { e.setConsumed(consume); };
        QTest::keyClick(&list.view, Qt::Key_Down);
        // Starting at row 3, Key_Down leads to row 4 if the toolkit sees the key; a consumed press
        // leaves row 3 selected.
        EXPECT_EQ(list.view.get_selected_row(), consume ? 3 : 4);
    }
}

TEST(XListView, RowsOutsideTheModelAreLoggedAndNothingMoves) {
    vektest::CaptureLogger log;
    ShownList list;
    // Starting away from the top matters: if a bad row were clamped to either end, the scroll
    // value would change and show it.
    list.view.scrollToRow(150);
    const int value = list.view.verticalScrollBar()->value();
    EXPECT_GT(value, 0);
    // These are the nearest values outside the valid rows 0 to 199, one on each side.
    for (const int row : {-1, 200}) {
        list.view.scrollToRow(row);
        EXPECT_EQ(list.view.verticalScrollBar()->value(), value);
    }
    log.flush();
    EXPECT_TRUE(log->contains("XListView::scrollToRow, row:-1, model size:200"));
    EXPECT_TRUE(log->contains("XListView::scrollToRow, row:200, model size:200"));
    // The vertical bar counts in rows here, so its value is also the number of the top row.
    EXPECT_EQ(list.view.rowAt(QPoint(5, 5)), value);
    // The point lies far below the last row, where no item is found.
    EXPECT_EQ(list.view.rowAt(QPoint(5, 5000)), -1);
}

TEST(XListView, ControlWheelFiresTheListenerButDoesNotScroll) {
    struct Case {
        // The flag away is true for a positive delta. The Control cases use both directions, so
        // that neither can scroll unnoticed.
        Qt::KeyboardModifiers modifiers;
        int delta;
        bool scrolls;
        bool away;
    };
    for (const Case& c :
         {Case{Qt::NoModifier, -120, true, false}, Case{Qt::ControlModifier, -120, false, false},
          Case{Qt::ControlModifier, 120, false, true}}) {
        SCOPED_TRACE(c.delta);
        ShownList list;
        // Row 100 leaves room both ways. At the top, an upward turn could not scroll anyway, and
        // the Control case with 120 would prove nothing.
        list.view.scrollToRow(100);
        const int before = list.view.verticalScrollBar()->value();
        QList<bool> wheels;
        int scrolled = 0;
        // Both listeners are attached after scrollToRow, so the jump to row 100 is not counted.
        list.view.listenerWheel += [&](bool away) { wheels << away; };
        list.view.listenerScrolled += [&]() { ++scrolled; };
        list.wheel(c.delta, c.modifiers);
        EXPECT_EQ(wheels, QList<bool>({c.away}));
        EXPECT_EQ(list.view.verticalScrollBar()->value() != before, c.scrolls);
        EXPECT_EQ(scrolled > 0, c.scrolls);
    }
}

TEST(XListView, MaxLineLengthKeepsOneDelegateAndYieldsToWordWrap) {
    ShownList list;
    list.view.setMaxLineLength(300);
    QAbstractItemDelegate* first = list.view.itemDelegate();
    list.view.setMaxLineLength(450);
    // The second call changes the length in the existing delegate instead of installing another
    // one.
    ASSERT_EQ(list.view.itemDelegate(), first);
    auto* delegate = qobject_cast<vek::MaxLineLenDelegate*>(first);
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->getMaxLineLen(), 450);
    QStyleOptionViewItem option;
    option.initFrom(&list.view);
    const QModelIndex index = list.model.index(0, 0);
    EXPECT_EQ(delegate->sizeHint(option, index).width(), 450);
    list.view.setWordWrap(true);
    // The qualified call skips the override and asks the toolkit's own size hint. With word wrap
    // on, both widths must agree, so the 450 set above no longer applies.
    EXPECT_EQ(
        delegate->sizeHint(option, index).width(),
        static_cast<QItemDelegate*>(delegate)->QItemDelegate::sizeHint(option, index).width());
}

TEST(XListView, SelectedRowAndScrollTranslation) {
    {
        QStringListModel model(numbered(3));
        XListView hidden;
        hidden.set_args(&model);
        // With a model but no selection, the answer is -1 and not row 0.
        EXPECT_EQ(hidden.get_selected_row(), -1);
    }
    ShownList list;
    list.view.select_row(7);
    EXPECT_EQ(list.view.get_selected_row(), 7);
    list.view.select_row(999);  // ignored
    EXPECT_EQ(list.view.get_selected_row(), 7);
    EXPECT_EQ(list.view.translate_With_Scrollbars(QPoint(3, 9)), QPoint(3, 9));
}

TEST(XStringListModel, DataIsTheRowTextForTheDisplayRoleOnly) {
    RowsModel model(3);
    EXPECT_EQ(model.data(model.index(2, 0), Qt::DisplayRole).toString(), "row 2");
    EXPECT_FALSE(model.data(model.index(2, 0), Qt::ToolTipRole).isValid());
    // The model has rows 0 to 2, so index(3, 0) comes back invalid and leads to an empty QVariant,
    // as does the default index below.
    EXPECT_FALSE(model.data(model.index(3, 0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.data(QModelIndex(), Qt::DisplayRole).isValid());
    // The qualified call reaches the base version that RowsModel overrides. It answers with a
    // filler text holding the row number. The two checks after it read base defaults, as RowsModel
    // does not override them.
    EXPECT_EQ(model.XStringListModel::stringAtRow(4), "some string:4");
    EXPECT_EQ(model.memSize(), 0u);
    EXPECT_FALSE(model.isWrappedUTF8Extended());
}

TEST(XStringListView, InstallsModelsAndDeletesTheOldOneOnlyWhenAsked) {
    XStringListView view;
    EXPECT_TRUE(view.uniformItemSizes());
    EXPECT_FALSE(view.isItemsWrap());
    // This model is on the heap because the view will delete it. The next two live on the stack,
    // so replacing second must pass false; true would delete a stack object.
    auto* first = new RowsModel(2);
    view.setModelStringList(first, true);  // nothing set before: simply installed
    EXPECT_EQ(view.modelStringList(), first);
    // A QPointer becomes null when its object is destroyed, which makes the deletion visible
    // without touching the freed model.
    QPointer<RowsModel> firstAlive(first);
    RowsModel second(4);
    // The flag speaks about the model being replaced, not the one being installed: first goes, and
    // second stays alive.
    view.setModelStringList(&second, true);
    EXPECT_TRUE(firstAlive.isNull());
    RowsModel third(1);
    view.setModelStringList(&third, false);
    EXPECT_EQ(view.modelStringList(), &third);
    EXPECT_EQ(second.rowCount(), 4);  // still alive
    view.setItemsWrap(true);
    EXPECT_TRUE(view.isItemsWrap());
    // Wrapped rows can differ in height, so the uniform size setting has to go off together with
    // wrapping on.
    EXPECT_FALSE(view.uniformItemSizes());
}

TEST(XRuler, NumbersWithThousandsGroupsRightAlignedOnAPlainBackground) {
    XRuler ruler;
    ruler.setRowCount(2000000);
    const auto text = [&](int row) {
        return ruler.model()->data(ruler.model()->index(row, 0), Qt::DisplayRole).toString();
    };
    // Rows count from 0 and the shown numbers from 1, so row 999 reads "1.000", with a dot between
    // the groups.
    EXPECT_EQ(text(0), "1");
    EXPECT_EQ(text(999), "1.000");
    EXPECT_EQ(text(1234566), "1.234.567");
    const QModelIndex any = ruler.model()->index(5, 0);
    // Role 7 is Qt's text alignment and 2 means right aligned; role 8 on the next line is the
    // background.
    EXPECT_EQ(ruler.model()->data(any, 7).toInt(), 2);
    EXPECT_EQ(ruler.model()->data(any, 8).value<QColor>(), QColor(240, 240, 240, 255));
    EXPECT_FALSE(ruler.model()->data(any, Qt::ToolTipRole).isValid());
    // The creator gets the row counted from 0, so row 4 gives "#4" and not "#5". It replaces the
    // text alone; the alignment stays.
    ruler.set_row_count_creator([](int row) { return QVariant(QStringLiteral("#%1").arg(row)); });
    EXPECT_EQ(text(4), "#4");
    EXPECT_EQ(ruler.model()->data(any, 7).toInt(), 2);
    // After shrinking to three rows, row 3 is the first one past the end.
    ruler.setRowCount(3);
    EXPECT_FALSE(ruler.model()->data(ruler.model()->index(3, 0), Qt::DisplayRole).isValid());
}

TEST(XRuler, WidthFitsTheNumberAfterTheLastRowPlusTen) {
    for (const int rows : {999, 0}) {
        SCOPED_TRACE(rows);
        QStringListModel model(numbered(rows));
        XListView list;
        list.set_args(&model);
        // The font is set before checkWidth, as the ruler takes over the list's font and the width
        // is measured with it.
        list.setFont(QFont(QStringLiteral("DejaVu Sans"), 15));
        XRuler ruler;
        ruler.setListView(&list);
        ruler.checkWidth();
        EXPECT_EQ(ruler.rowCount(), rows);
        EXPECT_EQ(ruler.font(), list.font());
        // The width is measured for row count plus one: 999 rows need room for "1.000", and an
        // empty list still needs room for "1".
        const QString widest = rows == 999 ? QStringLiteral("1.000") : QStringLiteral("1");
        EXPECT_EQ(ruler.maximumWidth(), QFontMetrics(ruler.font()).horizontalAdvance(widest) + 10);
    }
}

TEST(XRuler, LinksOnceAndFollowsTheWatchedListButNotTheWheel) {
    // Capturing starts before the second link is tried, since the refusal shows up in the log.
    vektest::CaptureLogger log;
    QStringListModel model(numbered(1500));
    RulerBeside beside(&model);
    XListView* list = beside.list;
    XRuler* ruler = beside.ruler;
    QWidget& window = beside.window;
    QStringListModel other(numbered(3));
    XListView otherList;
    otherList.set_args(&other);
    ruler->setListView(&otherList);  // refused, the first link stays
    EXPECT_EQ(ruler->watchedList(), list);
    ASSERT_TRUE(beside.show());

    list->scrollToRow(1200);
    // Without this check, the comparison below would also pass if both bars had stayed at 0.
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
    EXPECT_EQ(ruler->verticalScrollBar()->value(), list->verticalScrollBar()->value());
    QTest::keyClick(list, Qt::Key_PageUp);
    EXPECT_EQ(ruler->verticalScrollBar()->value(), list->verticalScrollBar()->value());
    const int before = ruler->verticalScrollBar()->value();
    const QPoint at = ruler->viewport()->rect().center();
    // Three notches down, sent straight to the ruler. The ruler takes its position from the list,
    // so a turn of its own must not pull the two apart.
    QWheelEvent wheel(at, ruler->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -360),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(ruler->viewport(), &wheel);
    EXPECT_EQ(ruler->verticalScrollBar()->value(), before);

    const QImage shot = vektest::grabScreen(&window, "ruler");
    // The top row of the ruler shows the watched list's top row number on the item background.
    const int top = list->rowAt(QPoint(5, 5));
    EXPECT_EQ(ruler->model()->data(ruler->model()->index(top, 0), Qt::DisplayRole).toString(),
              vek::format1000(top + 1));
    const QRect item = ruler->visualRect(ruler->model()->index(top, 0));
    // The probe lies 2 pixels right of and 1 below the row's corner, away from the right-aligned
    // digits. It is mapped to the window because the picture shows the whole window.
    const QPoint probe = ruler->viewport()->mapTo(&window, item.topLeft() + QPoint(2, 1));
    EXPECT_TRUE(vektest::colourNear(shot, probe.x(), probe.y(), QColor(240, 240, 240), 3));
    log.flush();
    EXPECT_TRUE(log->contains("XRuler::setListView, listView != nullptr, ALREADY SET !"));
}

TEST(XRuler, AtTheEndOfRowsWiderThanTheListTheNumbersStayOnTheirRows) {
    // Rows wider than the list give it a horizontal bar, which the ruler beside it has not.
    QStringList rows;
    for (int i = 1; i <= 1500; ++i)
        rows << QStringLiteral("%1 %2").arg(i).arg(QString(200, QLatin1Char('w')));
    QStringListModel model(rows);
    RulerBeside beside(&model);
    XListView* list = beside.list;
    XRuler* ruler = beside.ruler;
    ASSERT_TRUE(beside.show());
    // The bar appears only once the layout has run, and the test would miss its point without it.
    ASSERT_TRUE(QTest::qWaitFor([list]() { return list->horizontalScrollBar()->isVisible(); }));

    // At the end of the list the horizontal bar makes the viewport shorter than the ruler's, so
    // the two could reach different last positions. Page up leaves the end and the second End
    // returns to it.
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_PageUp, Qt::Key_End}) {
        QTest::keyClick(list, key);
        const int top = list->rowAt(QPoint(5, 1));
        // Rules out that both rowAt calls agree merely by answering -1.
        ASSERT_GE(top, 0);
        EXPECT_EQ(ruler->verticalScrollBar()->value(), list->verticalScrollBar()->value());
        EXPECT_EQ(ruler->rowAt(QPoint(5, 1)), top);
    }
    // The last number stands where the last row is.
    const QRect last = list->visualRect(model.index(1499, 0));
    EXPECT_TRUE(list->viewport()->rect().intersects(last));
    // Each rectangle is relative to its own viewport. The two stand side by side, so equal tops
    // mean the same height on screen.
    EXPECT_EQ(ruler->visualRect(ruler->model()->index(1499, 0)).top(), last.top());
}

TEST(XRuler, CheckWidthWithoutALinkOnlyLogs) {
    vektest::CaptureLogger log;
    XRuler ruler;
    ruler.checkWidth();
    log.flush();
    EXPECT_TRUE(log->contains("XRuler::checkWidth, listView == nullptr !"));
    // The ruler keeps its width limit of 65, as there is no list to measure.
    EXPECT_EQ(ruler.maximumWidth(), 65);
}
