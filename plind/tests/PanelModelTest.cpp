// The panel model: adding, removing, replacing, queries, layout setters and the creation
// operations, with the changed listeners and the log lines they give.
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "QtPrint.h"
#include "TestKernel.h"
#include "vek/LogLevel.h"
#include "vek/plind/FlowLayout.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XButton95.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XColorLabel.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XListBox.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XStatusBar.h"
#include "vek/plind/XTools.h"
#include "Screens.h"
#include "vek/plind/XPanelTypeEditors.h"
#include "vek/plind/XProgressBar.h"
#include "vek/plind/XRadioButton.h"
#include "vek/plind/XSlider.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTabWidget.h"
#include "vek/plind/XTextEdit.h"
#include "vek/plind/XWidget2D.h"

#include <QBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTemporaryDir>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

using vek::XPanel;

namespace {

// Lines of one level whose text starts with the prefix.
int linesAt(vektest::CaptureLogger& log, unsigned int level, const QString& prefix) {
    // Both conditions must hold: the level has to match exactly, so a more severe line does not
    // count, and the text has to begin with the prefix. The callers flush the log before they
    // count, so that lines already given by the panel are in it.
    int n = 0;
    for (const auto& line : log->lines())
        if (line.level == level && line.text.startsWith(prefix)) ++n;
    return n;
}

// True only if all four values match: Expanding across, MinimumExpanding down and a stretch of 1
// both ways. A widget with the right policies but no stretch gives false. The creation table
// compares the result with its growable column, so a false is checked as strictly as a true.
bool isGrowablePolicy(const QWidget* w) {
    const QSizePolicy p = w->sizePolicy();
    return p.horizontalPolicy() == QSizePolicy::Expanding &&
           p.verticalPolicy() == QSizePolicy::MinimumExpanding && p.horizontalStretch() == 1 &&
           p.verticalStretch() == 1;
}

// Counts the calls of listenerChanged from the moment it is built; what was added to the panel
// before that is not seen. The listener keeps the address of this object, so a Fired must not be
// copied or moved while its panel can still fire.
struct Fired {
    int count = 0;
    explicit Fired(XPanel& panel) {
        panel.listenerChanged += [this] { ++count; };
    }
};

// Table of independent cases. The loop at the end gives each row a new vertical panel, a new
// counter and a cleared log, so the expected counts are the row's own totals and rows can be added
// or reordered freely.
TEST(XPanelModel, RulesOfAddingRemovingAndQueries) {
    struct Row {
        const char* name;
        std::function<void(XPanel&, Fired&, vektest::CaptureLogger&)> run;
    };
    const Row rows[] = {
        {"duplicate add: one item, one error, one fire",
         [](XPanel& p, Fired& fired, vektest::CaptureLogger& log) {
             // The label starts without a parent; the first add makes the panel its parent. From
             // then on the panel deletes it with its other children, so the row has nothing to
             // clean up.
             auto* label = new QLabel("a");
             p.add(label, false);
             // A refused add still returns the widget it was given, so a chained call on the
             // result works either way. Two calls give one item and one fire: the second call only
             // logs.
             EXPECT_EQ(p.add(label, false), label);
             log.flush();
             EXPECT_EQ(p.countChildren(), 1);
             EXPECT_EQ(linesAt(log, vek::LOG_ERROR, "XPanel::add, w already in container"), 1);
             EXPECT_EQ(fired.count, 1);
             EXPECT_EQ(label->parentWidget(), &p);
         }},
        {"createLabel bold is the last item",
         [](XPanel& p, Fired& fired, vektest::CaptureLogger&) {
             p.createLabel("first", false);
             vek::XLabel* label = p.createLabel("x", true);
             EXPECT_EQ(p.widgetLast(), label);
             EXPECT_EQ(label->text(), "x");
             // The first label was made with false and must not have this weight, which shows that
             // the second argument makes the difference and not a default font.
             EXPECT_EQ(label->font().weight(), 75);
             EXPECT_NE(p.widgetAt(0)->font().weight(), 75);
             EXPECT_EQ(fired.count, 2);
         }},
        {"widgetAt(count) and widgetLast on empty log the range",
         [](XPanel& p, Fired&, vektest::CaptureLogger& log) {
             p.createLabel("a", false);
             p.createLabel("b", false);
             // With two labels the valid indices are 0 and 1, so the count itself is one too far.
             // The range in the message ends with the count: "index:2 out of range 0-2".
             EXPECT_EQ(p.widgetAt(p.countChildren()), nullptr);
             XPanel empty(Qt::Vertical);
             // On an empty panel the last index is 0 - 1 = -1. The lookup goes on to widgetAt with
             // it, which is why the error expected below names widgetAt and index -1.
             EXPECT_EQ(empty.widgetLast(), nullptr);
             log.flush();
             EXPECT_EQ(linesAt(log, vek::LOG_ERROR, "XPanel::widgetAt - index:2 out of range 0-2"),
                       1);
             EXPECT_EQ(linesAt(log, vek::LOG_ERROR, "XPanel::widgetAt - index:-1 out of range 0-0"),
                       1);
         }},
        {"removeAt out of range logs both lines and fires nothing",
         [](XPanel& p, Fired& fired, vektest::CaptureLogger& log) {
             // One call gives two lines: widgetAt reports the bad index as an error, then removeAt
             // warns that it got no widget. The panel is unchanged, so no listener is called.
             p.removeAt(3, true);
             log.flush();
             EXPECT_EQ(linesAt(log, vek::LOG_ERROR, "XPanel::widgetAt - index:3 out of range 0-0"),
                       1);
             EXPECT_EQ(linesAt(log, vek::LOG_WARN, "XPanel::removeAt:3, w == nullptr"), 1);
             EXPECT_EQ(fired.count, 0);
         }},
        {"removeAt takes the widget out and keeps it a child",
         [](XPanel& p, Fired& fired, vektest::CaptureLogger&) {
             QLabel* a = p.createLabel("a", false);
             QLabel* b = p.createLabel("b", false);
             // With false the label only leaves the layout. It stays a child, so the panel still
             // owns and finally deletes it, and b moves up to index 0. The three fires are two
             // additions and one removal.
             p.removeAt(0, false);
             EXPECT_EQ(p.countChildren(), 1);
             EXPECT_EQ(p.widgetAt(0), b);
             EXPECT_EQ(a->parentWidget(), &p);
             EXPECT_EQ(fired.count, 3);
         }},
        {"removeAll(false) keeps three children, count 0, one fire",
         [](XPanel& p, Fired& fired, vektest::CaptureLogger&) {
             QLabel* a = p.add(new QLabel("a"), false);
             QLabel* b = p.add(new QLabel("b"), false);
             QLabel* c = p.add(new QLabel("c"), false);
             // Forgets the three fires of the additions, so that the next check sees those of
             // removeAll alone: one for the whole call, not one per widget.
             fired.count = 0;
             p.removeAll(false);
             EXPECT_EQ(p.countChildren(), 0);
             for (QLabel* w : {a, b, c}) EXPECT_EQ(w->parentWidget(), &p);
             EXPECT_EQ(fired.count, 1);
             p.removeAll(false);  // empty: fires as well
             EXPECT_EQ(fired.count, 2);
         }},
        {"replace puts b at a's index and hands a over",
         [](XPanel& p, Fired& fired, vektest::CaptureLogger&) {
             p.createLabel("first", false);
             QLabel* a = p.createLabel("a", false);
             p.createLabel("last", false);
             auto* b = new QLabel("b");
             // From here the count covers replace alone. The exchange must be seen as one change;
             // a removal followed by an addition would give two fires.
             fired.count = 0;
             EXPECT_EQ(p.replace(a, b, false), b);
             // The replaced label has no parent any more, so the panel will not delete it.
             // Ownership is back with the caller, which is why the row ends with delete a.
             EXPECT_EQ(a->parentWidget(), nullptr);
             EXPECT_EQ(p.indexOfWidget(b), 1);
             EXPECT_EQ(b->parentWidget(), &p);
             EXPECT_EQ(fired.count, 1);
             delete a;
         }},
        {"remove with delete destroys the widget",
         [](XPanel& p, Fired& fired, vektest::CaptureLogger&) {
             // QPointer becomes null when its object is destroyed. No event loop runs between
             // remove and the check, so the label has to be deleted within the call itself; a
             // deleteLater would leave the pointer set.
             QPointer<QLabel> a = p.createLabel("a", false);
             p.remove(a.data(), true);
             EXPECT_TRUE(a.isNull());
             EXPECT_EQ(p.countChildren(), 0);
             EXPECT_EQ(fired.count, 2);
         }},
        {"insertAt on a box layout, duplicate only logged at debug",
         [](XPanel& p, Fired& fired, vektest::CaptureLogger& log) {
             p.createLabel("a", false);
             p.createLabel("c", false);
             auto* b = new QLabel("b");
             // b goes between a and c. The second call asks for index 0 but b is already in the
             // panel, so it stays at 1 and is only returned. A null widget gives null back. Of the
             // three calls one changes the panel, which with the two labels makes three fires.
             EXPECT_EQ(p.insertAt(b, 1), b);
             EXPECT_EQ(p.insertAt(b, 0), b);
             EXPECT_EQ(p.insertAt(nullptr, 0), nullptr);
             log.flush();
             EXPECT_EQ(p.indexOfWidget(b), 1);
             EXPECT_EQ(fired.count, 3);
             EXPECT_EQ(linesAt(log, vek::LOG_DEBUG, "AbstractPanel::insertLabel, w already"), 1);
             EXPECT_EQ(linesAt(log, vek::LOG_ERROR, "XPanel::insertAt, widget == nullptr"), 1);
         }},
        {"removeSpacerLast drops only a trailing spacer, fires nothing",
         [](XPanel& p, Fired& fired, vektest::CaptureLogger&) {
             QLabel* a = p.createLabel("a", false);
             // The stretch goes straight into the layout, so the panel does not announce it, but
             // it is a layout item and raises the count from 1 to 2. The cast holds because a
             // vertical panel has a box layout.
             static_cast<QBoxLayout*>(p.layout())->addStretch(1);
             fired.count = 0;
             p.removeSpacerLast();
             EXPECT_EQ(p.countChildren(), 1);
             // The last item is now the label, so this second call must leave the panel alone.
             p.removeSpacerLast();
             EXPECT_EQ(p.countChildren(), 1);
             EXPECT_EQ(p.widgetAt(0), a);
             EXPECT_EQ(fired.count, 0);
         }},
        {"exchangeIndices(0, 2) on a, b, c gives c, b, a with one fire",
         [](XPanel& p, Fired& fired, vektest::CaptureLogger& log) {
             QLabel* a = p.createLabel("a", false);
             QLabel* b = p.createLabel("b", false);
             QLabel* c = p.createLabel("c", false);
             fired.count = 0;
             p.exchangeIndices(0, 2);
             EXPECT_EQ(p.widgetAt(0), c);
             EXPECT_EQ(p.widgetAt(1), b);
             EXPECT_EQ(p.widgetAt(2), a);
             EXPECT_EQ(fired.count, 1);
             // Of these three calls only the last changes the order. Equal indices give a warning,
             // index 3 is the count and so out of range, and exchangeIndicesLast2 turns c, b, a
             // into c, a, b.
             p.exchangeIndices(1, 1);
             p.exchangeIndices(0, 3);
             p.exchangeIndicesLast2();
             EXPECT_EQ(p.widgetAt(1), a);
             log.flush();
             // Two lines for four calls, as many as there were calls that changed the order: (0,
             // 2) and the exchange of the last two.
             EXPECT_EQ(linesAt(log, vek::LOG_TEST, "ar:3"), 2);
             EXPECT_EQ(linesAt(log, vek::LOG_WARN, "XPanel::exchangeIndices, index1 == index2"), 1);
             EXPECT_EQ(
                 linesAt(log, vek::LOG_ERROR, "XPanel::exchangeIndices, index2:3 out of range 0-3"),
                 1);
             // A spacer keeps its place: exchanging with it changes nothing.
             static_cast<QBoxLayout*>(p.layout())->insertStretch(1, 1);
             // The stretch makes the order c, spacer, a, b. Exchanging 0 and 3 gives b, spacer, a,
             // c: the spacer between them does not shift the indices.
             p.exchangeIndices(0, 3);
             EXPECT_EQ(p.widgetAt(0), b);
             EXPECT_EQ(p.widgetAt(1), nullptr);
             EXPECT_EQ(p.widgetAt(3), c);
             // Index 1 holds the spacer, so there is no widget to exchange. The call warns once
             // and a stays at 2.
             p.exchangeIndices(1, 2);
             EXPECT_EQ(p.widgetAt(2), a);
             EXPECT_EQ(p.countChildren(), 4);
             log.flush();
             EXPECT_EQ(linesAt(log, vek::LOG_WARN, "XPanel::exchangeIndices, no widget"), 1);
         }},
        {"queries: names, sub-panels, parent, orientation",
         [](XPanel& p, Fired&, vektest::CaptureLogger&) {
             // containsName is asked for the object name, not for the text "a" that the label
             // shows.
             p.createLabel("a", false)->setObjectName("named");
             XPanel* sub = p.createPanelHorizontal(false);
             EXPECT_TRUE(p.containsName("named"));
             EXPECT_FALSE(p.containsName("other"));
             // The label is a child as well but no XPanel, so the list holds the sub-panel alone,
             // while indexOfWidget below counts the label and gives 1.
             EXPECT_EQ(p.subPanels(), std::vector<XPanel*>{sub});
             EXPECT_EQ(sub->parentPanel(), &p);
             EXPECT_EQ(p.parentPanel(), nullptr);
             EXPECT_TRUE(p.isVertical());
             EXPECT_TRUE(sub->isHorizontal());
             EXPECT_FALSE(sub->isVertical());
             EXPECT_EQ(p.getContentPanel(), nullptr);
             EXPECT_EQ(p.indexOfWidget(sub), 1);
         }},
    };
    vektest::CaptureLogger log;  // one logger per process
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The flush comes first so that lines still pending from the row before are cleared too.
        // In the other order they could turn up in this row's counts.
        log.flush();
        log->clear();
        XPanel panel(Qt::Vertical);
        Fired fired(panel);
        row.run(panel, fired, log);
    }
}

TEST(XPanelModel, SetArgsAndVerticalContents) {
    vektest::CaptureLogger log;
    // Built through the normal constructor, it shows the margins and spacing a vertical panel has
    // by default. Comparing with it keeps style-dependent numbers out of the test.
    XPanel reference(Qt::Vertical);
    XPanel plain;
    // The default constructor makes no layout; set_args makes it. QMARGINS_INVALID and -1 mean
    // "not given", so the layout keeps the same values as the reference panel.
    plain.set_args(Qt::Vertical, vek::NOT_GROWABLE, XPanel::QMARGINS_INVALID, -1);
    // An assertion and not an expectation, because the lines below use the layout without asking
    // whether there is one.
    ASSERT_TRUE(plain.isVertical());
    EXPECT_EQ(plain.layout()->contentsMargins(), reference.layout()->contentsMargins());
    EXPECT_EQ(plain.layout()->spacing(), reference.layout()->spacing());
    EXPECT_FALSE(isGrowablePolicy(&plain));

    XPanel set;
    // Four different margins, so that two exchanged sides would be noticed. The spacing 0 is a
    // real value and is set, unlike the -1 above.
    set.set_args(Qt::Horizontal, vek::GROWABLE, QMargins(1, 2, 3, 4), 0);
    EXPECT_TRUE(set.isHorizontal());
    EXPECT_EQ(set.layout()->contentsMargins(), QMargins(1, 2, 3, 4));
    EXPECT_EQ(set.layout()->spacing(), 0);
    EXPECT_TRUE(isGrowablePolicy(&set));
    log.flush();
    // One line after two calls of set_args: the call that gave no real margins does not log any.
    EXPECT_EQ(log->count("XPanel::set_args, margins:"), 1);
    EXPECT_EQ(log->count("XPanel::set_args, spacing:0"), 1);

    // An empty vertical panel has a height of 40, the same base that starts the sum for the column
    // below. A horizontal panel and one without a layout get 10 x 10 instead, each with its own
    // warning.
    EXPECT_EQ(reference.sizeOfVerticalContents(), QSize(10, 40));
    XPanel horizontal(Qt::Horizontal);
    EXPECT_EQ(horizontal.sizeOfVerticalContents(), QSize(10, 10));
    XPanel none;
    EXPECT_EQ(none.sizeOfVerticalContents(), QSize(10, 10));
    log.flush();
    EXPECT_EQ(
        linesAt(log, vek::LOG_WARN, "XPanel::sizeOfVerticalContents - layOut must be *QVBoxLayout"),
        1);
    EXPECT_EQ(linesAt(log, vek::LOG_WARN, "XPanel::sizeOfVerticalContents - lay == nullptr"), 1);

    // Two fixed 30 x 20 widgets, margins 5, spacing 2: width 40, height 40 + 10 + 2 * (20 + 2).
    XPanel column(Qt::Vertical);
    // setMargins returns the panel, so the calls can be chained. The width expected below is the
    // widest row plus both side margins: 30 + 5 + 5 = 40.
    column.setMargins(5, 5, 5, 5)->setSpacing(2);
    for (int i = 0; i < 2; ++i) column.add(new QWidget(), false)->setFixedSize(30, 20);
    EXPECT_EQ(column.sizeOfVerticalContents(), QSize(40, 94));
    // Sets the minimum and the maximum to the size just computed, which fixes the panel at 40 x
    // 94. Rows added later need another call.
    column.adaptMinimumMaximumSize();
    EXPECT_EQ(column.minimumSize(), QSize(40, 94));
    EXPECT_EQ(column.maximumSize(), QSize(40, 94));
}

// A panel fixed to its contents grows by one row's height and spacing per row: the margins
// are counted once, not per row.
TEST(XPanelModel, FixedSizeDoesNotStretchWithTheRows) {
    // Builds a column of equal rows 18 high, fixes its size and returns the height. With 2 rows it
    // is 40 + 12 + 2 * 21 = 94, with 12 rows 40 + 12 + 12 * 21 = 304.
    auto heightFor = [](int rows) {
        XPanel column(Qt::Vertical);
        column.setMargins(6, 6, 6, 6)->setSpacing(3);
        for (int i = 0; i < rows; ++i) column.add(new QWidget(), false)->setFixedSize(50, 18);
        column.adaptMinimumMaximumSize();
        return column.maximumHeight();
    };
    // The base of 40 and the margins cancel out in the difference, leaving 304 - 94 = 210. Margins
    // counted per row would give 10 * 33 = 330.
    EXPECT_EQ(heightFor(12) - heightFor(2), 10 * (18 + 3));
    // The absolute height, which the difference cannot show: 73. The spacing counts once per row,
    // even for a single row that has no neighbour.
    EXPECT_EQ(heightFor(1), 40 + 6 + 6 + 18 + 3);
}

TEST(XPanelModel, LayoutSettersKeepTheWidgetsAsChildren) {
    XPanel panel(Qt::Vertical);
    QLabel* a = panel.createLabel("a", false);
    int fired = 0;
    // Connected after the label was added, so the count starts with the layout setters.
    panel.listenerChanged += [&fired] { ++fired; };
    panel.set_flow_layout();
    // The new layout starts empty. The label stays a child of the panel but has no place in the
    // layout until it is added again.
    EXPECT_EQ(panel.countChildren(), 0);
    EXPECT_EQ(a->parentWidget(), &panel);
    EXPECT_FALSE(panel.isVertical());
    panel.set_orientation(Qt::Horizontal);
    EXPECT_TRUE(panel.isHorizontal());
    panel.set_orientation(Qt::Vertical);
    EXPECT_TRUE(panel.isVertical());
    // Changing the layout is silent, even though the count fell from 1 to 0. Code that follows the
    // contents through listenerChanged is not told and has to update by itself.
    EXPECT_EQ(fired, 0);
}

TEST(XPanelModel, SubPanelFollowsTheOrientation) {
    XPanel horizontal(Qt::Horizontal);
    XPanel* sub = horizontal.createPanelSub();
    // createPanelSub takes no orientation: it repeats the one of the panel it is called on, and
    // the second half checks the vertical case.
    EXPECT_TRUE(sub->isHorizontal());
    EXPECT_EQ(sub->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    XPanel vertical(Qt::Vertical);
    EXPECT_TRUE(vertical.createPanelSub()->isVertical());
}

TEST(XPanelModel, CreationOperationsBuildAddAndReturn) {
    // One creation operation and what it must give. The results are passed on as QWidget, which
    // lets one table hold all the classes; check casts back to the class it expects. The checks
    // common to all rows are in the loop, so check holds just what is special to the operation.
    struct Row {
        const char* name;
        std::function<QWidget*(XPanel&)> create;
        bool growable;
        QString toolTip;  // expected; empty: none set
        std::function<void(QWidget*)> check;
    };
    auto none = [](QWidget*) {};
    // The directory and the image must exist before the rows run, because the lambdas load the
    // file when they are called. They refer to the path by reference, which holds as the table is
    // used within this function. The directory is deleted at the end of the test.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString image = dir.filePath("icon.png");
    {
        // The picture is 24 x 24, unlike any size expected below (16, 20 and 12), so an operation
        // that ignored its size would be noticed.
        QPixmap pixmap(24, 24);
        pixmap.fill(Qt::darkGreen);
        ASSERT_TRUE(pixmap.save(image));
    }
    const Row rows[] = {
        {"createButtonIcon", [&](XPanel& p) { return p.createButtonIcon("Open", image, "tip"); },
         false, "tip",
         [](QWidget* w) {
             auto* b = dynamic_cast<vek::XButton*>(w);
             EXPECT_EQ(b->text(), "Open");
             EXPECT_FALSE(b->icon().isNull());
             // The row passes no size, so this is the default of createButtonIcon; the next row
             // passes 20 x 20 and must get that.
             EXPECT_EQ(b->iconSize(), QSize(16, 16));
         }},
        {"createButtonImageIcon",
         [&](XPanel& p) { return p.createButtonImageIcon(image, "", QSize(20, 20)); }, false, "",
         [](QWidget* w) {
             auto* b = dynamic_cast<vek::XButton*>(w);
             EXPECT_TRUE(b->text().isEmpty());
             EXPECT_EQ(b->iconSize(), QSize(20, 20));
         }},
        {"createLabelPixmap", [&](XPanel& p) { return p.createLabelPixmap(image, QSize(12, 12)); },
         false, "",
         [](QWidget* w) {
             // ReturnByValue selects the overload of QLabel::pixmap that returns a pixmap and not
             // a pointer. The label holds the picture already scaled from 24 to 12, not the
             // original.
             const QPixmap pixmap = static_cast<QLabel*>(w)->pixmap(Qt::ReturnByValue);
             EXPECT_EQ(pixmap.size(), QSize(12, 12));
         }},
        {"createLabel", [](XPanel& p) { return p.createLabel("plain", false); }, false, "",
         [](QWidget* w) { EXPECT_EQ(static_cast<QLabel*>(w)->text(), "plain"); }},
        {"createPanelHorizontal growable", [](XPanel& p) { return p.createPanelHorizontal(true); },
         true, "", [](QWidget* w) { EXPECT_TRUE(static_cast<XPanel*>(w)->isHorizontal()); }},
        {"createPanelTypeEditorsVert",
         [](XPanel& p) { return p.createPanelTypeEditorsVert(QMargins(0, 0, 0, 0)); }, false, "",
         [](QWidget* w) {
             EXPECT_TRUE(static_cast<XPanel*>(w)->isVertical());
             EXPECT_EQ(w->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
         }},
        {"createButton", [](XPanel& p) { return p.createButton("Go", "Starts"); }, false, "Starts",
         [](QWidget* w) { EXPECT_EQ(dynamic_cast<vek::XButton*>(w)->text(), "Go"); }},
        {"createButton no tip", [](XPanel& p) { return p.createButton("Go", ""); }, false, "",
         none},
        {"createButton icon", [](XPanel& p) { return p.createButton(QIcon(), "Text", "unused"); },
         false, "", [](QWidget* w) { EXPECT_EQ(dynamic_cast<vek::XButton*>(w)->text(), "Text"); }},
        {"createButtonGrowable", [](XPanel& p) { return p.createButtonGrowable("G", "tip"); }, true,
         "tip", none},
        {"createButtonImageIcon595",
         [](XPanel& p) { return p.createButtonImageIcon595("", "tip", QSize(8, 8)); }, false, "tip",
         [](QWidget* w) {
             auto* b = dynamic_cast<vek::XButton95*>(w);
             // Ends this lambda before the null pointer is used. The test itself goes on with the
             // next row.
             ASSERT_NE(b, nullptr);
             EXPECT_TRUE(b->isCheckable());
             EXPECT_EQ(b->toString(), "XButton95");
         }},
        {"createCheckBox", [](XPanel& p) { return p.createCheckBox("C", true, ""); }, false, "",
         [](QWidget* w) { EXPECT_TRUE(dynamic_cast<vek::XCheckBox*>(w)->isChecked()); }},
        {"createRadioButton", [](XPanel& p) { return p.createRadioButton("A", true, ""); }, false,
         "",
         [](QWidget* w) {
             auto* r = dynamic_cast<vek::XRadioButton*>(w);
             // The second argument decides whether the text also becomes the object name: the next
             // row passes false and expects none.
             EXPECT_EQ(r->objectName(), "A");
             // Qt makes radio buttons with the same parent exclusive by default. These are not, so
             // checking one does not uncheck its neighbours; whoever needs that has to group them.
             EXPECT_FALSE(r->autoExclusive());
         }},
        {"createRadioButton unnamed",
         [](XPanel& p) { return p.createRadioButton("A", false, "t"); }, false, "t",
         [](QWidget* w) { EXPECT_TRUE(w->objectName().isEmpty()); }},
        {"createComboBox", [](XPanel& p) { return p.createComboBox("combo"); }, false, "combo",
         [](QWidget* w) { EXPECT_NE(dynamic_cast<vek::XComboBox*>(w), nullptr); }},
        {"createListBox", [](XPanel& p) { return p.createListBox(""); }, false, "",
         [](QWidget* w) { EXPECT_NE(dynamic_cast<vek::XListBox*>(w), nullptr); }},
        {"createLabelGrowable", [](XPanel& p) { return p.createLabelGrowable("L", true); }, true,
         "", [](QWidget* w) { EXPECT_EQ(w->font().weight(), 75); }},
        {"createLabelBold", [](XPanel& p) { return p.createLabelBold("B"); }, false, "",
         [](QWidget* w) { EXPECT_EQ(w->font().weight(), 75); }},
        {"createLineEdit growable", [](XPanel& p) { return p.createLineEdit("text", true); }, true,
         "", [](QWidget* w) { EXPECT_EQ(dynamic_cast<vek::XLineEdit*>(w)->text(), "text"); }},
        {"createTextEdit", [](XPanel& p) { return p.createTextEdit("t"); }, false, "",
         [](QWidget* w) { EXPECT_NE(dynamic_cast<vek::XTextEdit*>(w), nullptr); }},
        {"createTabWidget", [](XPanel& p) { return p.createTabWidget(); }, false, "",
         [](QWidget* w) { EXPECT_NE(dynamic_cast<vek::XTabWidget*>(w), nullptr); }},
        {"createProgressBar", [](XPanel& p) { return p.createProgressBar(0, 10, 4, Qt::Vertical); },
         false, "",
         [](QWidget* w) {
             auto* bar = dynamic_cast<vek::XProgressBar*>(w);
             EXPECT_EQ(bar->value(), 4);
             EXPECT_EQ(bar->orientation(), Qt::Vertical);
         }},
        {"createSliderHorizontal", [](XPanel& p) { return p.createSliderHorizontal(0, 10, 3); },
         false, "",
         [](QWidget* w) {
             auto* s = dynamic_cast<vek::XSlider*>(w);
             EXPECT_EQ(s->orientation(), Qt::Horizontal);
             EXPECT_EQ(s->value(), 3);
         }},
        {"createSliderVertical", [](XPanel& p) { return p.createSliderVertical(2, 10, 7); }, false,
         "",
         [](QWidget* w) {
             auto* s = dynamic_cast<vek::XSlider*>(w);
             EXPECT_EQ(s->orientation(), Qt::Vertical);
             // The minimum 2 differs from Qt's default of 0, so the check shows that the range
             // reached the slider.
             EXPECT_EQ(s->minimum(), 2);
             EXPECT_EQ(s->value(), 7);
         }},
        {"createSpacer", [](XPanel& p) { return p.createSpacer(); }, true, "", none},
        {"createSpacer colour", [](XPanel& p) { return p.createSpacer(QColor(Qt::red)); }, true, "",
         [](QWidget* w) { EXPECT_TRUE(w->styleSheet().contains("#ff0000")); }},
        {"createColorLabel", [](XPanel& p) { return p.createColorLabel(30); }, true, "",
         [](QWidget* w) { EXPECT_EQ(w->maximumWidth(), 30); }},
        {"createPanelFlow", [](XPanel& p) { return p.createPanelFlow(true); }, true, "",
         [](QWidget* w) { EXPECT_NE(dynamic_cast<vek::FlowLayout*>(w->layout()), nullptr); }},
        {"createPanelVertical", [](XPanel& p) { return p.createPanelVertical(false); }, false, "",
         [](QWidget* w) { EXPECT_TRUE(static_cast<XPanel*>(w)->isVertical()); }},
        {"createPanelTypeEditors margins",
         [](XPanel& p) { return p.createPanelTypeEditors(true, true, QMargins(1, 2, 3, 4)); }, true,
         "",
         [](QWidget* w) {
             EXPECT_EQ(w->layout()->contentsMargins(), QMargins(1, 2, 3, 4));
             EXPECT_TRUE(static_cast<XPanel*>(w)->isVertical());
         }},
        {"createPanelTypeEditorsHorz invalid margins",
         [](XPanel& p) { return p.createPanelTypeEditorsHorz(XPanel::QMARGINS_INVALID); }, false,
         "",
         [](QWidget* w) {
             // A nested panel's style margins, as a plain sub-panel has them.
             XPanel* plain = static_cast<XPanel*>(w->parentWidget())->createPanelHorizontal(false);
             // This adds a third widget to the panel under test and fires its listener again. It
             // does no harm because the loop calls check after its own counts.
             EXPECT_EQ(w->layout()->contentsMargins(), plain->layout()->contentsMargins());
             EXPECT_TRUE(static_cast<XPanel*>(w)->isHorizontal());
         }},
        {"createSplitter",
         [](XPanel& p) { return p.createSplitter(true, new QLabel("1"), nullptr, true); }, true, "",
         [](QWidget* w) {
             auto* s = static_cast<vek::XSplitter*>(w);
             // The second widget was null: it is left out and the splitter holds the label alone.
             EXPECT_EQ(s->count(), 1);
             EXPECT_EQ(s->orientation(), Qt::Horizontal);
         }},
        {"createBrowser", [](XPanel& p) { return p.createBrowser(false); }, true, "",
         [](QWidget* w) { EXPECT_NE(dynamic_cast<vek::XBrowser*>(w), nullptr); }},
        {"createWidget2D", [](XPanel& p) { return p.createWidget2D(); }, false, "",
         [](QWidget* w) {
             // Both are off in a plain QWidget, so createWidget2D has to switch them on.
             EXPECT_TRUE(w->hasMouseTracking());
             EXPECT_TRUE(w->acceptDrops());
         }},
        {"create_dummy_layout_component",
         [](XPanel& p) { return p.create_dummy_layout_component("D", true); }, true, "", none},
        {"create<XButton>", [](XPanel& p) { return p.create<vek::XButton>("made", ""); }, false, "",
         [](QWidget* w) { EXPECT_EQ(dynamic_cast<vek::XButton*>(w)->text(), "made"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        XPanel panel(Qt::Vertical);
        // With a label already there, the checks on widgetLast and the count of 2 show that the
        // new widget is appended and not put first.
        panel.createLabel("before", false);
        int fired = 0;
        // Connected after the label, so the expected 1 is the fire of the creation alone.
        panel.listenerChanged += [&fired] { ++fired; };
        QWidget* w = row.create(panel);
        // A null widget would crash the checks below. This ends the whole test, so later rows are
        // not run.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(panel.widgetLast(), w);
        EXPECT_EQ(panel.countChildren(), 2);
        EXPECT_EQ(w->parentWidget(), &panel);
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(isGrowablePolicy(w), row.growable);
        // Compared for all rows, so a tool tip that appears where none is expected fails too. The
        // button made from a QIcon is such a case: its third argument must not show up as a tip.
        EXPECT_EQ(w->toolTip(), row.toolTip);
        // Last on purpose, since a check may change the panel.
        row.check(w);
    }
}

TEST(XPanelModel, CreationOperationsThatReturnThePanelOrNothing) {
    XPanel panel(Qt::Vertical);
    // The line operations return the panel so that calls can be chained. The new line is reached
    // through widgetLast, which therefore has to be asked before the next call.
    EXPECT_EQ(panel.createLine(true, 3, QColor(Qt::blue)), &panel);
    EXPECT_EQ(panel.widgetLast()->maximumWidth(), 3);
    EXPECT_TRUE(panel.widgetLast()->styleSheet().contains("#0000ff"));
    EXPECT_EQ(panel.createLineHorizontal(2, Qt::red), &panel);
    EXPECT_EQ(panel.widgetLast()->maximumHeight(), 2);
    EXPECT_EQ(panel.createLineVertical(4, Qt::green), &panel);
    EXPECT_EQ(panel.widgetLast()->maximumWidth(), 4);
    panel.create_fix_height_spacer(12);
    // Equal minimum and maximum make the spacer rigid: the layout can neither stretch nor shrink
    // it in this direction.
    EXPECT_EQ(panel.widgetLast()->minimumHeight(), 12);
    EXPECT_EQ(panel.widgetLast()->maximumHeight(), 12);
    panel.create_fix_length_spacer(9);
    EXPECT_EQ(panel.widgetLast()->minimumWidth(), 9);
    EXPECT_EQ(panel.widgetLast()->maximumWidth(), 9);

    // Returns the edit, but what the panel gets is a horizontal sub-panel with the label at 0 and
    // the edit at 1. To remove the pair, remove that sub-panel.
    vek::XLineEdit* edit = panel.createLabelLineEdit("Name", 80, "value", true);
    auto* row = dynamic_cast<XPanel*>(panel.widgetLast());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isHorizontal());
    EXPECT_EQ(row->widgetAt(1), edit);
    EXPECT_EQ(row->widgetAt(0)->minimumWidth(), 80);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->text(), "value");
    // Three lines, two spacers and one row for label and edit.
    EXPECT_EQ(panel.countChildren(), 6);
}

TEST(XPanelModel, XFindLooksUpChildrenByClassAndName) {
    XPanel panel(Qt::Vertical);
    XPanel* sub = panel.createPanelVertical(false);
    vek::XButton* deep = sub->createButton("deep", "");
    deep->setObjectName("ok");
    // The button is two levels down, so only the recursive search finds it; the direct one stops
    // at sub. The last lookup has the right name but the wrong class and finds nothing. The last
    // argument decides what a miss does: false returns null, true ends the process, as
    // panelFindMissing shows.
    EXPECT_EQ(panel.xFind<vek::XButton>("ok", Qt::FindChildrenRecursively, true), deep);
    EXPECT_EQ(panel.xFind<vek::XButton>("ok", Qt::FindDirectChildrenOnly, false), nullptr);
    EXPECT_EQ(panel.xFind<vek::XLabel>("ok", Qt::FindChildrenRecursively, false), nullptr);
}

// The fatal paths: each child prints the place and ends with code 1.
VEK_TEST_CHILD(panelAddNull) {
    XPanel panel(Qt::Vertical);
    panel.add(static_cast<QLabel*>(nullptr), false);
    // Reached only if add returns. The parent expects exit code 1, so this 0 makes the test fail
    // if the misuse goes unnoticed.
    return 0;
}

VEK_TEST_CHILD(panelAddWithoutLayout) {
    // A default-constructed panel has no layout. The label is a real one, so the check for a null
    // widget passes and the one for the layout is reached.
    XPanel panel;
    panel.add(new QLabel("x"), false);
    return 0;
}

VEK_TEST_CHILD(panelFindMissing) {
    XPanel panel(Qt::Vertical);
    panel.xFind<QLabel>("gone", Qt::FindChildrenRecursively, true);
    return 0;
}

TEST(XPanelModel, MisuseEndsTheProcessWithThePlace) {
    struct Row {
        const char* child;
        QStringList texts;
    };
    const Row rows[] = {
        {"panelAddNull", {"w == NULL", "plind/include/vek/plind/inline/XPanel_inline", "67"}},
        {"panelAddWithoutLayout",
         {"XPanel::add, lay == nullptr !", "lay == NULL",
          "plind/include/vek/plind/inline/XPanel_inline", "72"}},
        {"panelFindMissing",
         {"XPanel::xFind, widget == nullptr, name:'gone'", "widget == NULL", "25"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.child);
        // The fatal path ends the process it happens in, so each case runs in a child of its own
        // and the parent reads its exit code and output.
        const vektest::ChildResult r = vektest::runChild(row.child);
        EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();
        // Every text must occur somewhere in the output. The order matters only in the check after
        // this loop.
        for (const QString& text : row.texts)
            EXPECT_TRUE(r.all().contains(text)) << text.toStdString() << "\n"
                                                << r.all().toStdString();
        // The console line comes before the fatal report.
        if (row.texts.first().startsWith("XPanel::add, lay")) {
            EXPECT_LT(r.out.indexOf("XPanel::add, lay == nullptr !"), r.out.indexOf("lay == NULL"));
        }
    }
}

// Dark style: no roll-over styles and a sunken frame only outside it.
VEK_TEST_CHILD_NOAPP(panelDarkStyle) {
    // Set before the kernel is built and the style is set up, and in a child process, so that the
    // other tests keep the normal style.
    qputenv("VEKSTYLE", "dark");
    // Declared before the kernel and so destroyed after it: a Qt application goes on using argc
    // and argv for as long as it lives.
    vektest::ProgramArgs args({"plind_tests", "dark"});
    vek::KernelGUI kernel(args.argc, args.pointers.data(), nullptr, false);
    vek::Vekron root;
    root.setName(vek::Vekron::strConfigName);
    kernel.setNodeApp(root.createNode("App", ""));
    kernel.setupVekStyle();
    XPanel panel(Qt::Vertical);
    vek::XButton* button = panel.createButton("b", "");
    // Taken after the dark style is in place, so the comparison sees just what setRollOverStyle
    // and setSunken do.
    const QString before = button->styleSheet();
    panel.setRollOverStyle(Qt::yellow, Qt::blue, true);
    panel.setSunken();
    const bool unchanged = button->styleSheet() == before && panel.frameShape() == QFrame::NoFrame;
    kernel.setStyleSheet(QString());
    // The condition takes in both parts of the &&: 0 only if the style is dark and nothing
    // changed. The 3 can be told from the 1 of a fatal end.
    return vek::KernelGUI::isVekStyleDark() && unchanged ? 0 : 3;
}

TEST(XPanelModel, RollOverStyleReachesButtonsOneLevelDown) {
    XPanel panel(Qt::Vertical);
    vek::XButton* top = panel.createButton("top", "");
    XPanel* sub = panel.createPanelHorizontal(false);
    vek::XButton* inSub = sub->createButton("sub", "");
    // Two panels below the top one, one level more than the style reaches, so this button must
    // keep its empty style sheet.
    vek::XButton* deep = sub->createPanelVertical(false)->createButton("deep", "");
    panel.setRollOverStyle(Qt::yellow, Qt::blue, true);
    // Yellow and blue are the colours passed, for hovering and pressing; the red for the checked
    // state comes from the operation itself. The text is compared as a whole, so a changed space
    // in the style sheet fails here too.
    const QString expected = QStringLiteral(
        "QPushButton{;}:hover:!pressed{background-color:#ffff00}:pressed { "
        "background-color:#0000ff}:checked {background-color:#ff0000};");
    EXPECT_EQ(top->styleSheet(), expected);
    EXPECT_EQ(inSub->styleSheet(), expected);
    EXPECT_TRUE(deep->styleSheet().isEmpty());
    panel.setSunken();
    EXPECT_EQ(panel.frameShape(), QFrame::Panel);
    EXPECT_EQ(panel.frameShadow(), QFrame::Sunken);

    const vektest::ChildResult dark = vektest::runChild("panelDarkStyle");
    EXPECT_EQ(dark.exitCode, 0) << dark.all().toStdString();
}

// Colours set through the framework reach the screen on every panel class (each has its own
// meta-object) and on the status bar.
TEST(XPanelModel, BackgroundColoursArePainted) {
    XPanel plain(Qt::Vertical);
    vek::XMainPanel main(true);
    vek::XPanelStacked stacked;
    const struct {
        const char* name;
        QWidget* widget;
    } panels[] = {{"XPanel", &plain}, {"XMainPanel", &main}, {"XPanelStacked", &stacked}};
    for (const auto& p : panels) {
        SCOPED_TRACE(p.name);
        p.widget->resize(60, 40);
        p.widget->show();
        // Grabbing makes sense only once the window is shown, so wait for it. The point 30, 20 is
        // the middle of the 60 x 40 widget, away from the frame.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p.widget));
        vek::XTools::setBackgroundColor(p.widget, QColor(Qt::green));
        EXPECT_TRUE(vektest::colourNear(p.widget->grab().toImage(), 30, 20, QColor(Qt::green)));
    }
    plain.setBackground(QColor(Qt::yellow));
    EXPECT_TRUE(vektest::colourNear(plain.grab().toImage(), 30, 20, QColor(Qt::yellow)));
    plain.set_col_flash(QColor(Qt::blue));
    // The long duration keeps the flash from ending before the picture is taken. The next test
    // passes 50 to see it end.
    plain.flash_alert(60000);
    EXPECT_TRUE(vektest::colourNear(plain.grab().toImage(), 30, 20, QColor(Qt::blue)));
    main.flickerBackround(QColor(Qt::red), 60000);
    const QImage shot = vektest::grabScreen(&main, QStringLiteral("panel_flicker_red"));
    EXPECT_TRUE(vektest::colourNear(shot, 30, 20, QColor(Qt::red)));

    vek::XStatusBar bar;
    bar.resize(200, 24);
    bar.set_line(QColor(Qt::red), 2);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    const QImage barShot = vektest::grabScreen(&bar, QStringLiteral("statusbar_top_line"));
    // The line is 2 thick, so rows 0 and 1 are red. Row 12, the middle of the 24 high bar, must
    // not be, or the whole bar would have been painted.
    EXPECT_TRUE(vektest::colourNear(barShot, 100, 0, QColor(Qt::red)));
    EXPECT_TRUE(vektest::colourNear(barShot, 100, 1, QColor(Qt::red)));
    EXPECT_FALSE(vektest::colourNear(barShot, 100, 12, QColor(Qt::red)));
}

TEST(XPanelModel, FlickerAndFlashReturnToTheStandardBackground) {
    XPanel panel(Qt::Vertical);
    panel.flickerBackround(QColor(Qt::red), 50);
    EXPECT_TRUE(panel.styleSheet().contains("#ff0000"));
    // Runs the event loop until the standard colour is back, for at most 3000 ms; without it the
    // timed return could not happen. Waiting here also means that the flicker is over before the
    // flash starts.
    QTRY_VERIFY_WITH_TIMEOUT(panel.styleSheet().contains("#efefef"), 3000);
    panel.set_col_flash(QColor(Qt::blue));
    EXPECT_EQ(panel.get_col_flash(), QColor(Qt::blue));
    panel.flash_alert(50);
    EXPECT_TRUE(panel.styleSheet().contains("#0000ff"));
    QTRY_VERIFY_WITH_TIMEOUT(panel.styleSheet().contains("#efefef"), 3000);
    panel.set_transparent();
    // Compared as a whole: set_transparent replaces the style sheet, so nothing of the earlier
    // background colours may remain.
    EXPECT_EQ(panel.styleSheet(), "QFrame{background-color:transparent;}");
}

}  // namespace
