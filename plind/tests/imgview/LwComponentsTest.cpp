// The lightweight components: dispatch of host events through a content panel, clicks and
// hover, layout, queries, selection groups, fonts and painting. Events reach the tree through
// ContentPanel::dispatchEvent or through a real host widget.
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "LoggedTest.h"
#include "QtPrint.h"
#include "Screens.h"
#include "vek/Logger.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XEventPropagation.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/helper/XPainter.h"
#include "vek/plind/lwComponents/Button.h"
#include "vek/plind/lwComponents/ContentPanel.h"
#include "vek/plind/lwComponents/GroupSelectable.h"
#include "vek/plind/lwComponents/Label.h"
#include "vek/plind/lwComponents/Spacer.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace vek;
using vek::LW::Button;
using vek::LW::Component;
using vek::LW::ContentPanel;
using vek::LW::Label;
using vek::LW::Panel;

namespace {

// A host widget wired as every framework widget: its events pass the propagation, its
// painting draws the content panels among its dispatchers.
class Host : public QWidget, public XEventPropagation<Host> {
public:
    explicit Host(QSize hint = QSize(400, 300)) : XEventPropagation<Host>(this), hint_(hint) {}
    ~Host() override { clear_event_dispatcher(true); }
    QSize sizeHint() const override { return hint_; }
    // The propagation sees each event first, and QWidget gets it only when the propagation returns
    // false. Paint and resize events therefore still reach the widget as long as nothing takes
    // them.
    bool event(QEvent* e) override { return propagateEvent(e) || QWidget::event(e); }

protected:
    void paintEvent(QPaintEvent*) override {
        XPainter painter(this);
        // The white ground goes first, so translucent panels blend over a known colour: black at
        // alpha 100 comes out as grey 155.
        painter.fillRect(rect(), Qt::white);
        draw_lw_content_panels(painter);
    }

private:
    QSize hint_;
};

// A component of a fixed preferred size; it takes part in the hit test like a button, and as a
// bare component it keeps the mouse events it gets.
struct Box : Component {
    explicit Box(QSize s) : pref(s) {}
    QSize prefSize() override { return pref; }
    // Puts the box itself on the event stack together with the event. A test below relies on
    // presses over a box not reaching the host's listeners.
    void lw_mouse_action(LW::ComponentEventStack& stack, const LW::LWMouseEvent& e) override {
        stack.push(LW::Component_Event_Pair{this, e});
    }
    void draw(XPainter& painter) override { painter.fillRect(rect, colorBackground); }
    QSize pref;
};

// Hands a synthetic mouse event straight to the panel, so no shown window is needed and
// Host::event is not run. The result tells whether the tree kept the event. As Qt does, a move
// names no button, and a release no longer lists the left button among the held ones.
bool send(ContentPanel& cp, QEvent::Type type, QPoint pos) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) ? Qt::LeftButton
                                                                                  : Qt::NoButton;
    QMouseEvent e(type, pos, button, held, Qt::NoModifier);
    return cp.dispatchEvent(cp.owner(), &e);
}

// Lays the tree out for a host of this size without touching the widget's real size, so a test
// that also grabs the host has to resize it to match. The event must come back as not taken,
// because the host needs it too.
void resizeTo(ContentPanel& cp, QSize size) {
    QResizeEvent e(size, QSize());
    EXPECT_FALSE(cp.dispatchEvent(cp.owner(), &e));
}

// The centre of a component in the host's coordinates.
QPoint centreInLwHost(const ContentPanel& cp, const Component* c) {
    // Rectangles are relative to the parent, so each panel on the way up adds its top-left corner,
    // except the root, which is placed by its offset. A root child with rect (0,0,100,50) under
    // offset (290,240) has its centre at (49,24) and yields (339,264).
    QPoint p = c->rect.center();
    for (const Panel* q = c->parent(); q != nullptr && q->parent() != nullptr; q = q->parent())
        p += q->rect.topLeft();
    return p + cp.offset;
}

// Buttons "a" and "b" and a panel "inner" holding a label, in a row at the bottom right.
struct ClickTree {
    // Declared first, so the host exists before the panel is built on it and outlives the click
    // counters, which the listeners reach through this object.
    Host host;
    ContentPanel* cp = new ContentPanel(&host);
    Button* a;
    Button* b;
    Panel* inner;
    Label* label;
    std::map<const Component*, int> clicks;

    ClickTree() {
        host.add_event_dispatcher(cp);
        // Set on the root only: the buttons and the label have no font of their own and find this
        // one through their parents.
        cp->setFont(XTools::getMonoFont(14));
        cp->setLayoutHorz(10, QMargins(10, 10, 10, 10));
        a = cp->add(new Button(QStringLiteral("alpha")));
        a->setName(QStringLiteral("a"));
        b = cp->add(new Button(QStringLiteral("beta")));
        b->setName(QStringLiteral("b"));
        inner = cp->add(new Panel());
        inner->setName(QStringLiteral("inner"));
        inner->setLayoutHorz(0, QMargins(0, 0, 0, 0));
        label = inner->add(new Label(QStringLiteral("label")));
        // The casts give the list a single element type. Each listener counts under its own
        // component, and a missing map entry starts at zero, so components never clicked read as
        // 0.
        for (Component* c : {static_cast<Component*>(a), static_cast<Component*>(b),
                             static_cast<Component*>(inner), static_cast<Component*>(label)})
            c->clickedListeners += [this, c]() { ++clicks[c]; };
        // Comes last because the positions given by at() are read from the rectangles that this
        // layout sets; children added later would have none yet.
        resizeTo(*cp, QSize(400, 300));
    }
    // Names other than the three known ones, such as "out", fall through to the outside point, so
    // a misspelt name silently tests a click beside the tree.
    QPoint at(const char* where) const {
        const QString w = QString::fromLatin1(where);
        if (w == QLatin1String("a")) return centreInLwHost(*cp, a);
        if (w == QLatin1String("b")) return centreInLwHost(*cp, b);
        if (w == QLatin1String("label")) return centreInLwHost(*cp, label);
        return QPoint(5, 5);  // outside the tree
    }
};

// Without a resize handler the panel keeps its preferred size and stays 10 pixels away from the
// host's right and bottom edges.
TEST(LwContentPanel, WithoutResizeHandlerSitsBottomRightAtItsPreferredSize) {
    Host host;
    auto* cp = new ContentPanel(&host);
    host.add_event_dispatcher(cp);
    cp->setLayoutHorz(0, QMargins(0, 0, 0, 0));
    Box* box = cp->add(new Box(QSize(100, 50)));
    box->colorBackground = Qt::blue;
    ASSERT_EQ(cp->prefSize(), QSize(100, 50));

    // A hidden widget gets its own resize event only when it is shown, so the layout is also
    // driven directly with the same size.
    host.resize(400, 300);
    resizeTo(*cp, QSize(400, 300));
    // 400 - 100 - 10 = 290 and 300 - 50 - 10 = 240.
    EXPECT_EQ(cp->offset, QPoint(290, 240));
    EXPECT_EQ(cp->rect, QRect(0, 0, 100, 50));
    EXPECT_EQ(box->rect, QRect(0, 0, 100, 50));

    const QImage image = vektest::grabScreen(&host, "lw_content_panel_corner");
    // The first probe lies one pixel inside the top-left corner, the second on the last pixel, 290
    // + 99 and 240 + 49. The two white probes fall just outside the same corners.
    EXPECT_TRUE(vektest::colourNear(image, 291, 241, Qt::blue));
    EXPECT_TRUE(vektest::colourNear(image, 389, 289, Qt::blue));
    EXPECT_TRUE(vektest::colourNear(image, 288, 238, Qt::white));
    EXPECT_TRUE(vektest::colourNear(image, 391, 291, Qt::white));
}

// Runs event sequences and compares the click counts of all four components. A click goes to the
// component pressed, and only if the release comes over it too; a release anywhere ends the press,
// so a second release on the button counts nothing. In a double click the second release adds no
// click.
TEST(LwContentPanel, ClicksNeedPressAndReleaseOverTheSameComponent) {
    struct Step {
        QEvent::Type type;
        const char* where;
    };
    const QEvent::Type P = QEvent::MouseButtonPress, R = QEvent::MouseButtonRelease,
                       D = QEvent::MouseButtonDblClick, M = QEvent::MouseMove;
    const struct {
        const char* name;
        std::vector<Step> steps;
        int a, b, inner, label;
    } cases[] = {
        {"press and release on a button", {{P, "a"}, {R, "a"}}, 1, 0, 0, 0},
        {"press, move off, release over another", {{P, "a"}, {M, "b"}, {R, "b"}}, 0, 0, 0, 0},
        {"a label inside a panel clicks the panel", {{P, "label"}, {R, "label"}}, 0, 0, 1, 0},
        {"double click", {{P, "a"}, {R, "a"}, {D, "a"}, {R, "a"}}, 1, 0, 0, 0},
        {"release outside, then a fresh press",
         {{P, "a"}, {R, "out"}, {R, "a"}, {P, "b"}, {R, "b"}},
         0,
         1,
         0,
         0},
        {"press outside, release inside", {{P, "out"}, {R, "b"}}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // A fresh tree for each case, so no count, hover or pressed component carries over.
        ClickTree t;
        for (const Step& s : c.steps) {
            // Buttons, labels and panels leave the events to the host's own listeners.
            EXPECT_FALSE(send(*t.cp, s.type, t.at(s.where))) << c.name;
        }
        EXPECT_EQ(t.clicks[t.a], c.a) << c.name;
        EXPECT_EQ(t.clicks[t.b], c.b) << c.name;
        EXPECT_EQ(t.clicks[t.inner], c.inner) << c.name;
        EXPECT_EQ(t.clicks[t.label], c.label) << c.name;
        // Every sequence ends with a release, which must leave no component pressed, wherever it
        // happened.
        EXPECT_EQ(t.cp->pressedComponent(), nullptr) << c.name;
    }
}

TEST(LwContentPanel, HoverFollowsTheMouseAndLeavesWithIt) {
    ClickTree t;
    // The hovered component is tracked in two places, the component's own flag and the panel's
    // hovered(), and both have to change together when the mouse moves on.
    send(*t.cp, QEvent::MouseMove, t.at("a"));
    EXPECT_TRUE(t.a->is_hoover());
    EXPECT_EQ(t.cp->hovered(), t.a);
    send(*t.cp, QEvent::MouseMove, t.at("b"));
    EXPECT_FALSE(t.a->is_hoover());
    EXPECT_TRUE(t.b->is_hoover());
    send(*t.cp, QEvent::MouseMove, t.at("out"));
    EXPECT_FALSE(t.b->is_hoover());
    EXPECT_EQ(t.cp->hovered(), nullptr);
    // A press counts as hovering too.
    send(*t.cp, QEvent::MouseButtonPress, t.at("b"));
    EXPECT_TRUE(t.b->is_hoover());
    // No release follows, so the button is still the pressed component here.
    EXPECT_EQ(t.cp->pressedComponent(), t.b);
}

TEST(LwContentPanel, OnlyABareComponentKeepsEventsFromTheHostsListeners) {
    Host host;
    auto* cp = new ContentPanel(&host);
    host.add_event_dispatcher(cp);
    cp->setLayoutHorz(0, QMargins(0, 0, 0, 0));
    Box* box = cp->add(new Box(QSize(40, 40)));
    Button* button = cp->add(new Button(QStringLiteral("x")));
    // The root has no font in this test, so the button brings its own to get a size from.
    button->setFont(XTools::getMonoFont(14));
    int presses = 0;
    host.listenerMousePress += [&](const XMouseEvent&) { ++presses; };
    host.resize(400, 300);
    // QTest sends its events through the real widget, so unlike send() they pass Host::event. The
    // host is shown first, and the component positions are read only after that.
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    QTest::mousePress(&host, Qt::LeftButton, Qt::NoModifier, centreInLwHost(*cp, box));
    QTest::mouseRelease(&host, Qt::LeftButton, Qt::NoModifier, centreInLwHost(*cp, box));
    // The box took the press, so the host's listener has not run. The next press, over the button,
    // is the first to be counted.
    EXPECT_EQ(presses, 0);
    QTest::mousePress(&host, Qt::LeftButton, Qt::NoModifier, centreInLwHost(*cp, button));
    QTest::mouseRelease(&host, Qt::LeftButton, Qt::NoModifier, centreInLwHost(*cp, button));
    EXPECT_EQ(presses, 1);
    QTest::mousePress(&host, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(presses, 2);

    // An invisible tree takes nothing.
    cp->set_visible(false);
    // The same place over the box that gave no count above now counts, because the hidden tree no
    // longer takes the press.
    QTest::mousePress(&host, Qt::LeftButton, Qt::NoModifier, centreInLwHost(*cp, box));
    EXPECT_EQ(presses, 3);
}

// Misuse ends the process with the place and the checked expression.
VEK_TEST_CHILD(lw_fatal) {
    // The last argument picks the misuse to run, since one process can show only one fatal check.
    const QString which = QString::fromLocal8Bit(argv[argc - 1]);
    Host host;
    if (which == QLatin1String("add")) {
        Panel p;
        p.add(static_cast<Component*>(nullptr));
    } else if (which == QLatin1String("layout")) {
        Panel p;
        // The panel never got a layout, and asking for its preferred size needs one.
        p.prefSize();
    } else if (which == QLatin1String("owner")) {
        ContentPanel cp(nullptr);
    }
    // Reached only when no check ended the process; the exit code 0 then fails the parent's
    // comparison with 1.
    return 0;
}

TEST(LwFatalChecks, NullArgumentsAndAMissingLayoutEndTheProcess) {
    const struct {
        const char* which;
        const char* text;
    } cases[] = {
        {"add", "nullptr:c == NULL\nplind/src/lwComponents/Panel"},
        {"layout", "nullptr:layout == NULL\nplind/src/lwComponents/Panel"},
        {"owner", "nullptr:widgetOwner == NULL\nplind/src/lwComponents/ContentPanel"},
    };
    for (const auto& c : cases) {
        const vektest::ChildResult r =
            vektest::runChild("lw_fatal", {QString::fromLatin1(c.which)});
        EXPECT_EQ(r.exitCode, 1) << c.which;
        // Only a part of the output is compared: the expression and the start of the source path.
        // Renaming the checked variable or moving the source breaks the match, while whatever
        // follows the path may change.
        EXPECT_TRUE(r.out.contains(c.text)) << c.which << ": " << r.all().toStdString();
    }
}

// ---- layout ----

struct RowOf {
    // The host precedes the panel because the panel is built on it and must go first. The panel is
    // not added as a dispatcher, so tests drive it by calling do_layout themselves.
    Host host;
    ContentPanel cp{&host};
    std::vector<Box*> boxes;
};

// Room beyond the preferred width is divided among the growable children by integer division: 10
// between two gives 5 each, 11 also gives 5 each with one pixel left over, and 1 gives nothing. A
// single growable child gets all 10.
TEST(LwLayout, FreeRoomGoesToTheGrowableChildren) {
    const struct {
        const char* name;
        int freeWidth;
        std::vector<bool> grows;
        std::vector<int> widths;
    } cases[] = {
        {"one free pixel grows nothing", 1, {true, true}, {30, 30}},
        {"no growable child", 10, {false, false}, {30, 30}},
        {"two growable children share", 10, {true, true}, {35, 35}},
        {"integer shares", 11, {true, true}, {35, 35}},
        {"only the growable one", 10, {false, true}, {30, 40}},
    };
    for (const auto& c : cases) {
        RowOf r;
        r.cp.setLayoutHorz(5, QMargins(2, 2, 2, 2));
        for (bool g : c.grows) {
            Box* box = r.cp.add(new Box(QSize(30, 20)));
            box->set_can_grow_width(g);
            r.boxes.push_back(box);
        }
        const int w = c.freeWidth;
        // Sets the layout size to the preferred one plus the free room. No resize event is sent
        // here, so the expected widths hold only if do_layout itself runs the handler.
        r.cp.resizeHandler = [w](ContentPanel* p, const QSize&) {
            p->layoutSize = p->prefSize() + QSize(w, 0);
        };
        r.cp.do_layout();
        // Starts at the left margin and steps by width plus gap. With two children grown to 35 the
        // second begins at 2 + 35 + 5 = 42.
        int x = 2;
        for (std::size_t i = 0; i < r.boxes.size(); ++i) {
            EXPECT_EQ(r.boxes[i]->rect, QRect(x, 2, c.widths[i], 20)) << c.name << " #" << i;
            x += c.widths[i] + 5;
        }
        // The preferred size is asked for again after growing and must still be the ungrown one,
        // 69 by 24 here, or repeated layouts would keep widening the panel.
        EXPECT_EQ(r.cp.rect.size(), r.cp.prefSize() + QSize(w, 0)) << c.name;
    }
}

TEST(LwLayout, PreferredSizesCountMarginsAndGaps) {
    const std::vector<QSize> sizes = {QSize(30, 20), QSize(10, 40), QSize(25, 5)};
    RowOf row;
    row.cp.setLayoutHorz(7, QMargins(1, 2, 3, 4));
    RowOf column;
    column.cp.setLayoutVert(7, QMargins(1, 2, 3, 4));
    for (const QSize& s : sizes) {
        row.cp.add(new Box(s));
        column.cp.add(new Box(s));
    }
    // Along the direction of the layout, sizes and the two gaps add up (30 + 10 + 25 = 65, plus
    // 14); across it the largest child counts. With the margins the row is 83 by 46 and the column
    // 34 by 85.
    EXPECT_EQ(row.cp.prefSize(), QSize(1 + 65 + 2 * 7 + 3, 2 + 40 + 4));
    EXPECT_EQ(column.cp.prefSize(), QSize(1 + 30 + 3, 2 + 65 + 2 * 7 + 4));

    // An invisible child takes no room (it is not the last, so its gap goes too).
    row.cp.children()[1]->set_visible(false);
    // Hiding the middle box removes its width and one gap. The height drops from 46 to 26 as well,
    // because that box was the tallest.
    EXPECT_EQ(row.cp.prefSize(), QSize(1 + 55 + 7 + 3, 2 + 20 + 4));

    RowOf empty;
    empty.cp.setLayoutVert(7, QMargins(1, 2, 3, 4));
    // With no children only the margins remain, 1 + 3 and 2 + 4, and no gap is taken off.
    EXPECT_EQ(empty.cp.prefSize(), QSize(4, 6));

    // Placement in a column: x stays at the left margin.
    column.cp.layoutSize = column.cp.prefSize();
    column.cp.do_layout();
    // The tops follow from 2, then 2 + 20 + 7 = 29, then 29 + 40 + 7 = 76. The boxes keep their
    // own widths rather than filling the column.
    EXPECT_EQ(column.cp.children()[0]->rect, QRect(1, 2, 30, 20));
    EXPECT_EQ(column.cp.children()[1]->rect, QRect(1, 29, 10, 40));
    EXPECT_EQ(column.cp.children()[2]->rect, QRect(1, 76, 25, 5));
}

// The test marks only the inner box as growable, yet the panel around it must take the free room
// as well, and its sibling must be placed after the grown width.
TEST(LwLayout, AGrownNestedPanelPushesItsNextSibling) {
    RowOf r;
    r.cp.setLayoutHorz(4, QMargins(0, 0, 0, 0));
    auto* nested = r.cp.add(new Panel());
    nested->setLayoutHorz(0, QMargins(0, 0, 0, 0));
    Box* grows = nested->add(new Box(QSize(20, 10)));
    grows->set_can_grow_width(true);
    Box* after = r.cp.add(new Box(QSize(20, 10)));
    // With no resize handler, a layout size set by hand is what do_layout works with. The row
    // prefers 20 + 4 + 20 = 44, so the 30 extra pixels make the nested panel 50 wide and move the
    // sibling to 50 + 4.
    r.cp.layoutSize = r.cp.prefSize() + QSize(30, 0);
    r.cp.do_layout();
    EXPECT_EQ(grows->rect, QRect(0, 0, 50, 10));
    EXPECT_EQ(nested->rect, QRect(0, 0, 50, 10));
    EXPECT_EQ(after->rect, QRect(54, 0, 20, 10));
}

// ---- queries ----

class LwQuery : public vektest::LoggedTest {
protected:
    void SetUp() override {
        // The base fixture is set up first; the tests read the log it provides.
        LoggedTest::SetUp();
        root.setName(QStringLiteral("root"));
        root.setLayoutVert(0, QMargins());
        row = root.add(new Panel());
        row->setName(QStringLiteral("row"));
        row->setLayoutHorz(0, QMargins());
        plus = row->add(new Button(QStringLiteral("+")));
        plus->setName(QStringLiteral("plus"));
        minus = row->add(new Button(QStringLiteral("-")));
        minus->setName(QStringLiteral("minus"));
        fit = root.add(new Button(QStringLiteral("fit")));
        fit->setName(QStringLiteral("fit"));
        // This label gets no name, so queries can address it only by its type and its description
        // falls back on the text.
        plain = root.add(new Label(QStringLiteral("plain")));
    }
    Host host;
    ContentPanel root{&host};
    Panel* row;
    Button* plus;
    Button* minus;
    Button* fit;
    Label* plain;
};

TEST_F(LwQuery, QueriesStartAtTheRoot) {
    const struct {
        QString query;
        Component* expected;
    } cases[] = {
        {QString(), nullptr},
        {QStringLiteral("."), row},
        {QStringLiteral("/"), &root},
        {QStringLiteral("/ContentPanel@root/Button@fit"), fit},
        {QStringLiteral("/ContentPanel/Panel@row/Button@minus"), minus},
        {QStringLiteral("/ContentPanel/Panel/Button"), plus},
        {QStringLiteral("/ContentPanel/Label"), plain},
        {QStringLiteral("/Panel/Button@fit"), nullptr},
        {QStringLiteral("/ContentPanel@other/Button@fit"), nullptr},
        {QStringLiteral("/ContentPanel/Button@missing"), nullptr},
        {QStringLiteral("/ContentPanel/Button@fit/Label"), nullptr},
        {QStringLiteral("Button"), nullptr},
    };
    // All queries are asked of row, but a path with a leading slash starts at the root, whose own
    // type must be the first step; "/Panel/Button@fit" therefore finds nothing. A step without a
    // name takes the first child of that type, which makes "/ContentPanel/Panel/Button" the plus
    // button.
    for (const auto& c : cases) EXPECT_EQ(row->query(c.query), c.expected) << c.query.toStdString();
    log.flush();
    // Only "Button" is a relative path that gets logged. The empty query and "." are answered
    // without this message, hence exactly one.
    EXPECT_EQ(
        log->count(QStringLiteral("Panel::fromTokens, relative queries actually not supported")),
        1);
}

TEST_F(LwQuery, CreatedQueriesLeadBack) {
    // Each step is the type, followed by @ and the name when there is one.
    EXPECT_EQ(minus->createQuery(), QStringLiteral("/ContentPanel@root/Panel@row/Button@minus"));
    EXPECT_EQ(plain->createQuery(), QStringLiteral("/ContentPanel@root/Label"));
    for (Component* c : {static_cast<Component*>(plus), static_cast<Component*>(minus),
                         static_cast<Component*>(fit), static_cast<Component*>(row),
                         static_cast<Component*>(plain)})
        EXPECT_EQ(root.query(c->createQuery()), c) << c->createQuery().toStdString();
    EXPECT_EQ(minus->root(), &root);
    Button lone;
    // A component that was never added to a panel has no root.
    EXPECT_EQ(lone.root(), nullptr);
}

TEST_F(LwQuery, DescriptionsAndTheUnsupportedLayoutType) {
    // Nothing has been laid out in this fixture, so the sizes are still zero. Panels print no size
    // at all.
    EXPECT_EQ(plus->toString(), QStringLiteral("Button@plus, size:0,0"));
    EXPECT_EQ(plain->toString(), QStringLiteral("Label 'plain', size:0,0"));
    EXPECT_EQ(Label().toString(), QStringLiteral("Label"));
    EXPECT_EQ(row->toString(), QStringLiteral("Panel@row"));
    EXPECT_EQ(root.toString(), QStringLiteral("ContentPanel@root"));
    EXPECT_EQ(minus->type_name(), QStringLiteral("Button@minus"));

    LW::Layout* before = row->layout();
    // The enum value 2 has no layout behind it: the call is logged and the row keeps the layout
    // object it had.
    row->setArgs(static_cast<LW::Layout::TypeLayout>(2), 3, QMargins(1, 1, 1, 1));
    EXPECT_EQ(row->layout(), before);
    EXPECT_TRUE(log->waitFor(QStringLiteral("Panel::setArgs, layout <2>  not supported")));
    row->setArgs(static_cast<LW::Layout::TypeLayout>(1), 3, QMargins(1, 1, 1, 1));
    ASSERT_NE(dynamic_cast<LW::LayoutHorz*>(row->layout()), nullptr);
    // The row was already horizontal with distance 0, so the type alone would prove nothing; the
    // distance of 3 shows that the second call took effect.
    EXPECT_EQ(row->layout()->distance, 3);
    EXPECT_EQ(row->layout()->panel, row);
}

// ---- selection group ----

TEST(LwGroupSelectable, OneSelectedMemberAndASecondClickDeselects) {
    ClickTree t;
    LW::GroupSelectable group;
    std::vector<Component*> notified;
    group.selectedListeners += [&](Component* c) { notified.push_back(c); };
    for (Button* b : {t.a, t.b}) group.add(b->set_selectable(true));

    const auto click = [&](const char* where) {
        // A click needs both events at the same place. They go directly to the panel, so the host
        // is never shown.
        send(*t.cp, QEvent::MouseButtonPress, t.at(where));
        send(*t.cp, QEvent::MouseButtonRelease, t.at(where));
    };
    click("a");
    EXPECT_TRUE(t.a->is_selected());
    click("b");
    EXPECT_FALSE(t.a->is_selected());
    EXPECT_TRUE(t.b->is_selected());
    click("b");
    EXPECT_FALSE(t.b->is_selected());
    EXPECT_FALSE(t.a->is_selected());
    // Listeners get the component that was clicked, also when the click deselects it, which is why
    // b appears twice. That a lost its selection to b is not reported separately.
    EXPECT_EQ(notified, (std::vector<Component*>{t.a, t.b, t.b}));
}

// ---- fonts ----

TEST(LwFont, AComponentWithoutFontUsesTheNearestAncestors) {
    Host host;
    ContentPanel cp(&host);
    QFont twelve;
    twelve.setPointSize(12);
    cp.setFont(twelve);
    auto* inner = cp.add(new Panel());
    Label* deep = inner->add(new Label(QStringLiteral("x")));
    // The label and its panel have no font, so the search climbs to the root.
    EXPECT_EQ(deep->font().pointSize(), 12);

    QFont nine;
    // A font sized in pixels reports -1 as its point size and the other way round, so each check
    // below asks in the unit that its font was set with.
    nine.setPixelSize(9);
    inner->setFont(nine);
    EXPECT_EQ(deep->font().pixelSize(), 9);

    // Size 5 or less is no font of its own.
    QFont tiny;
    tiny.setPointSize(5);
    deep->setFont(tiny);
    EXPECT_EQ(deep->font().pixelSize(), 9);
    QFont own;
    own.setPointSize(20);
    deep->setFont(own);
    EXPECT_EQ(deep->font().pointSize(), 20);
}

VEK_TEST_CHILD(lw_font_fallback) {
    // Has neither a font nor a parent to borrow one from, so each of the two calls below takes the
    // fallback.
    Label lone(QStringLiteral("text"));
    const QFont first = lone.font();
    const QFont second = lone.font();
    vek::Logger::printToCout(
        QStringLiteral("sizes %1 %2").arg(first.pixelSize()).arg(second.pixelSize()));
    return 0;
}

TEST(LwFont, WithoutAnyFontTheMonospaced14IsUsedAndSaidEachTime) {
    const vektest::ChildResult r = vektest::runChild("lw_font_fallback");
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    // Two calls, two messages: the fallback is not remembered after the first.
    EXPECT_EQ(r.out.count("Component::font, return standard mono font 14"), 2)
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("sizes 14 14")) << r.out.toStdString();
}

// ---- painting ----

TEST(LwPainting, ButtonsFillWithHoverAndSelectionColours) {
    ClickTree t;
    // Leaves the room around the buttons in the host's white, so the button fills are the only
    // colours in question.
    t.cp->colorBackground = Qt::transparent;
    for (Button* b : {t.a, t.b}) {
        b->colorBackground = QColor(200, 200, 200);
        b->colorHover = QColor(220, 40, 40);
    }
    // Matches the size that ClickTree laid the tree out for, so the positions still hold when the
    // host is grabbed.
    t.host.resize(400, 300);
    // A pixel inside the button's margins, away from its text.
    const auto inside = [&](Button* b) {
        // Moves up from the centre to just under the top edge. A button 20 high has its centre at
        // row 9, and 9 - (10 - 2) gives row 1.
        return centreInLwHost(*t.cp, b) - QPoint(0, b->rect.height() / 2 - 2);
    };
    QImage image = vektest::grabScreen(&t.host, "lw_buttons_plain");
    EXPECT_TRUE(
        vektest::colourNear(image, inside(t.a).x(), inside(t.a).y(), QColor(200, 200, 200)));

    send(*t.cp, QEvent::MouseMove, t.at("a"));
    // Selected directly, without a click or a group, so only the painting is under test.
    t.b->set_selected(true);
    image = vektest::grabScreen(&t.host, "lw_buttons_hover_selected");
    EXPECT_TRUE(vektest::colourNear(image, inside(t.a).x(), inside(t.a).y(), QColor(220, 40, 40)));
    EXPECT_TRUE(vektest::colourNear(image, inside(t.b).x(), inside(t.b).y(), t.b->colorSelected));

    // Selection wins over hover.
    send(*t.cp, QEvent::MouseMove, t.at("b"));
    image = vektest::grabScreen(&t.host, "lw_buttons_selected_hovered");
    EXPECT_TRUE(vektest::colourNear(image, inside(t.b).x(), inside(t.b).y(), t.b->colorSelected));
    EXPECT_TRUE(
        vektest::colourNear(image, inside(t.a).x(), inside(t.a).y(), QColor(200, 200, 200)));

    // The text reads on every fill: black on the light ones, light on the dark selected green.
    const auto textPixels = [&](Button* b, bool light) {
        // Inside the button's edges: the white of the host around it is no text.
        const QRect area =
            QRect(centreInLwHost(*t.cp, b) - QPoint(b->rect.width() / 2, b->rect.height() / 2),
                  b->rect.size())
                .adjusted(2, 2, -2, -2);
        // Reads the image captured by reference, which is the latest grab: b selected and hovered,
        // a plain.
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Values from 60 to 200 count as neither, which leaves out blended glyph edges.
                // The plain fill has lightness exactly 200, so it is not taken for light text.
                n += light ? (c.lightness() > 200 ? 1 : 0) : (c.lightness() < 60 ? 1 : 0);
            }
        return n;
    };
    EXPECT_GT(textPixels(t.b, true), 20) << "light text on the selected fill";
    // The zero would also be broken by a selected fill dark enough to fall below 60.
    EXPECT_EQ(textPixels(t.b, false), 0) << "no dark text on the selected fill";
    EXPECT_GT(textPixels(t.a, false), 20) << "black text on the plain fill";
}

TEST(LwPainting, Screenshot) {
    // The test never resizes the host; a top-level widget takes its size hint when it is first
    // shown, and the grab is checked against that size.
    Host host(QSize(420, 110));
    auto* cp = new ContentPanel(&host);
    host.add_event_dispatcher(cp);
    cp->setFont(XTools::getMonoFont(14));
    cp->setLayoutVert(8, QMargins(10, 10, 10, 10));
    cp->colorBorder = QColor(0, 0, 0, 100);
    cp->setWBorder(1);
    // Replaces the bottom-right placement: the tree fills the host except for 10 pixels on every
    // side, so it is 400 by 90 at (10,10).
    cp->resizeHandler = [](ContentPanel* p, const QSize& size) {
        p->layoutSize = size - QSize(20, 20);
        p->offset = QPoint(10, 10);
    };
    auto* labels = cp->add(new Panel());
    labels->setLayoutHorz(10, QMargins(0, 0, 0, 0));
    labels->add(new Label(QStringLiteral("Label one")));
    labels->add(new LW::Spacer())->setArgs(true, false);
    labels->add(new Label(QStringLiteral("Label two")))->set_can_grow_width(true);
    auto* buttons = cp->add(new Panel());
    buttons->setLayoutHorz(10, QMargins(0, 0, 0, 0));
    buttons->add(new Button(QStringLiteral("plain")));
    Button* selected = buttons->add(new Button(QStringLiteral("selected")));
    selected->set_selectable(true)->set_selected(true);
    buttons->add(new Button(QStringLiteral("another")));

    const QImage image = vektest::grabScreen(&host, "lw_components");
    ASSERT_EQ(image.size(), QSize(420, 110));
    EXPECT_FALSE(vektest::isBlank(image));
    // Again a point close to the button's top edge, above its text.
    const QPoint s = centreInLwHost(*cp, selected) - QPoint(0, selected->rect.height() / 2 - 2);
    EXPECT_TRUE(vektest::colourNear(image, s.x(), s.y(), selected->colorSelected));
    // The tree's border (black at alpha 100 over white) at its top-left corner.
    EXPECT_TRUE(vektest::colourNear(image, 10, 10, QColor(155, 155, 155), 12));
    // Dark text pixels inside the first label.
    const QRect first(cp->offset + labels->rect.topLeft() + labels->children()[0]->rect.topLeft(),
                      labels->children()[0]->rect.size());
    int dark = 0;
    for (int y = first.top(); y <= first.bottom(); ++y)
        for (int x = first.left(); x <= first.right(); ++x)
            if (qGray(image.pixel(x, y)) < 80) ++dark;
    // A minimum rather than an exact count, since the number of dark pixels depends on how the
    // font is rendered.
    EXPECT_GT(dark, 10);
}

}  // namespace
