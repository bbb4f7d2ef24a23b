// The flow layout (rows that wrap at the width) and the split layout (one part, or two parts
// with a divider, shared by a percentage).
#include "QtPrint.h"
#include "vek/plind/FlowLayout.h"
#include "vek/plind/SplitLayout.h"
#include "vek/plind/XPanel.h"

#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using vek::FlowLayout;
using vek::SplitLayout;

namespace {

// A widget whose size hint is fixed.
class Tile : public QWidget {
public:
    Tile(int w, int h) : hint(w, h) {}
    QSize sizeHint() const override { return hint; }
    // Equal to the size hint, so a layout's minimum size can be worked out from the tile: 40 by 20
    // plus margins of 5 gives 50 by 30.
    QSize minimumSizeHint() const override { return hint; }

private:
    QSize hint;
};

TEST(FlowLayout, WrapsRowsAtTheWidth) {
    struct Row {
        const char* name;
        std::vector<QSize> tiles;
        std::vector<QPoint> expected;
        int height;
    };
    // All rows use a width of 100 and spacings of 6. Two tiles of 40 take 86, a third would need
    // 132, so it starts the next row at 20 + 6 = 26. A tile wider than the area still gets its
    // place in row 1, with no empty row before it. In the last case the tallest tile is 30, so row
    // 2 starts at 36 and the height is 36 + 10 = 46.
    const Row rows[] = {
        {"three 40 x 20", {{40, 20}, {40, 20}, {40, 20}}, {{0, 0}, {46, 0}, {0, 26}}, 46},
        {"a 150-wide item stays alone in row 1", {{150, 20}, {40, 10}}, {{0, 0}, {0, 26}}, 36},
        {"rows take their tallest item",
         {{30, 10}, {30, 30}, {30, 10}, {30, 5}},
         {{0, 0}, {36, 0}, {0, 36}, {36, 36}},
         46},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget parent;
        auto* flow = new FlowLayout(0, 6, 6);
        parent.setLayout(flow);
        std::vector<Tile*> tiles;
        for (const QSize& s : row.tiles) {
            tiles.push_back(new Tile(s.width(), s.height()));
            flow->addWidget(tiles.back());
        }
        // Asked before any geometry is set, so the height has to come from the width and the size
        // hints alone.
        EXPECT_EQ(flow->heightForWidth(100), row.height);
        flow->setGeometry(QRect(0, 0, 100, 200));
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i]->geometry(), QRect(row.expected[i], row.tiles[i])) << i;
        }
    }
}

TEST(FlowLayout, HeightForWidthMovesNothingAndMarginsCount) {
    QWidget parent;
    auto* flow = new FlowLayout(5, 6, 6);
    parent.setLayout(flow);
    auto* a = new Tile(40, 20);
    auto* b = new Tile(40, 20);
    flow->addWidget(a);
    flow->addWidget(b);
    flow->setGeometry(QRect(0, 0, 200, 100));
    const QRect before = b->geometry();
    // Left margin 5, the first tile's 40 and the spacing 6 make 51.
    EXPECT_EQ(before.topLeft(), QPoint(51, 5));
    // 90 wide: 80 usable, so b goes to row 2.
    EXPECT_EQ(flow->heightForWidth(90), 5 + 20 + 6 + 20 + 5);
    // Asking for a height runs through the same wrapping but must leave the placed widgets alone.
    EXPECT_EQ(b->geometry(), before);
    EXPECT_TRUE(flow->hasHeightForWidth());
    EXPECT_EQ(flow->expandingDirections(), Qt::Orientations());
    EXPECT_EQ(flow->minimumSize(), QSize(50, 30));
    EXPECT_EQ(flow->sizeHint(), flow->minimumSize());
    // An index outside the items, negative or too large, gives null instead of an item.
    EXPECT_EQ(flow->itemAt(2), nullptr);
    EXPECT_EQ(flow->itemAt(-1), nullptr);
    EXPECT_EQ(flow->takeAt(5), nullptr);
}

TEST(FlowLayout, NegativeSpacingsTakeTheStyles) {
    vek::XPanel panel;
    panel.set_flow_layout();
    auto* flow = dynamic_cast<FlowLayout*>(panel.layout());
    ASSERT_NE(flow, nullptr);
    const int styleSpacing =
        panel.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &panel);
    // The comparison only makes sense if the style supplies a spacing; a negative one would itself
    // mean "not set".
    ASSERT_GE(styleSpacing, 0);
    EXPECT_EQ(flow->horizontalSpacing(), styleSpacing);
    auto* a = panel.add(new Tile(40, 20), false);
    auto* b = panel.add(new Tile(40, 20), false);
    flow->setGeometry(QRect(0, 0, 400, 100));
    EXPECT_EQ(b->x() - a->x(), 40 + styleSpacing);

    // Without parent the item widget's push-button spacing fills in.
    FlowLayout loose(0, -1, -1);
    EXPECT_EQ(loose.horizontalSpacing(), -1);
    QWidget holder;
    auto* c = new Tile(40, 20);
    auto* d = new Tile(40, 20);
    // A layout without a parent widget cannot give its items a parent, so the tiles are placed in
    // holder by hand, which also deletes them.
    c->setParent(&holder);
    d->setParent(&holder);
    loose.addWidget(c);
    loose.addWidget(d);
    loose.setGeometry(QRect(0, 0, 400, 100));
    const int buttonSpacing =
        c->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
    EXPECT_EQ(d->x() - c->x(), 40 + buttonSpacing);
    while (QLayoutItem* item = loose.takeAt(0)) delete item;
}

// Three widgets (first part, divider, second part) in a parent of the given size.
struct SplitFixture {
    QWidget parent;
    SplitLayout* split = new SplitLayout();
    // QPointer turns null when its widget is deleted, which is how the tests below see who was
    // destroyed.
    std::vector<QPointer<QWidget>> parts;
    explicit SplitFixture(int count) {
        parent.setLayout(split);
        for (int i = 0; i < count; ++i) {
            parts.emplace_back(new QWidget(&parent));
            split->addWidget(parts.back());
        }
    }
};

TEST(SplitLayout, DividesByThePercentage) {
    struct Row {
        const char* name;
        bool vert;
        float percent;
        QSize area;
        QRect first, divider, second;
    };
    // The divider's 8 pixels come off first and the percentage applies to the rest. Side by side,
    // 408 - 8 = 400 gives 200 each. One above the other, 100 - 8 = 92 and 33.3 % of it is 30.6,
    // cut to 30, while the second part takes the remaining 62.
    const Row rows[] = {
        {"side by side 50 %",
         true,
         50.0f,
         {408, 100},
         {0, 0, 200, 100},
         {200, 0, 8, 100},
         {208, 0, 200, 100}},
        {"one above the other 33.3 %",
         false,
         33.3f,
         {50, 100},
         {0, 0, 50, 30},
         {0, 30, 50, 8},
         {0, 38, 50, 62}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SplitFixture f(3);
        f.split->flagVert = row.vert;
        f.split->setPercentDevider(row.percent);
        f.parent.resize(row.area);
        f.split->setGeometry(QRect(QPoint(0, 0), row.area));
        EXPECT_EQ(f.parts[0]->geometry(), row.first);
        EXPECT_EQ(f.parts[1]->geometry(), row.divider);
        EXPECT_EQ(f.parts[2]->geometry(), row.second);
        EXPECT_EQ(f.split->heightForWidth(10), -1);
    }
}

TEST(SplitLayout, PlacesOneOrThreeItemsOnly) {
    SplitFixture one(1);
    one.parent.resize(120, 80);
    one.split->setGeometry(QRect(0, 0, 120, 80));
    EXPECT_EQ(one.parts[0]->geometry(), QRect(0, 0, 120, 80));

    SplitFixture two(2);
    // An odd geometry that no layout would choose, so it shows that setGeometry leaves two items
    // untouched.
    two.parts[0]->setGeometry(1, 2, 3, 4);
    two.parent.resize(120, 80);
    two.split->setGeometry(QRect(0, 0, 120, 80));
    EXPECT_EQ(two.parts[0]->geometry(), QRect(1, 2, 3, 4));
    // The second part is the third item, after the divider, so with two items there is none.
    EXPECT_EQ(two.split->secondWidget(), nullptr);
}

TEST(SplitLayout, StartsAtItsDefaultsExchangesAndDeletesItsWidgets) {
    SplitLayout fresh;
    EXPECT_FLOAT_EQ(fresh.percentDevider(), 50.0f);
    EXPECT_EQ(fresh.dimDevider, 8);
    EXPECT_FALSE(fresh.flagVert);
    EXPECT_EQ(fresh.firstWidget(), nullptr);
    EXPECT_EQ(fresh.itemAt(-1), nullptr);

    SplitFixture f(3);
    QWidget* a = f.parts[0];
    QWidget* c = f.parts[2];
    EXPECT_EQ(f.split->firstWidget(), a);
    EXPECT_EQ(f.split->secondWidget(), c);
    // Swaps the first and the third item; applied to a and c, the two getters then answer the
    // other way round.
    f.split->exchangeOuterItems();
    EXPECT_EQ(f.split->firstWidget(), c);
    EXPECT_EQ(f.split->secondWidget(), a);
    // Deletes the widgets along with their layout items.
    f.split->clear();
    EXPECT_EQ(f.split->count(), 0);
    for (const auto& part : f.parts) EXPECT_TRUE(part.isNull());

    SplitFixture g(3);
    // Deleting the layout destroys its widgets too, unlike the standard Qt layouts, which leave
    // them to the parent widget. The pointer g.split is dangling from here on.
    delete g.parent.layout();
    for (const auto& part : g.parts) EXPECT_TRUE(part.isNull());
}

}  // namespace
