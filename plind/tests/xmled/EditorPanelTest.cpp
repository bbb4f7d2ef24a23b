// The editor panel: editors built from a description node, filled from a values node,
// checked in order, aligned labels and separators; and the scroll wrapper around it.
#include "Screens.h"
#include "XmledSupport.h"
#include "vek/LogLevel.h"
#include "vek/plind/AbstractEditor.h"
#include "vek/plind/EditorBool.h"
#include "vek/plind/EditorUserDefined.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XPanelTypeEditors.h"
#include "vek/plind/XScrollEditorPanel.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using xmledtest::lines;

// Builds editor panels from small XML descriptions and checks them through the panel's own calls,
// the captured log and grabbed pixels. A test parses a description node and often a values node,
// hands both to fromXML, then looks editors up by object name and compares their current value as
// a string. Log checks count matching lines, so the capture logger has to exist before the calls
// it observes. Checks on focus, colours, geometry or scrolling first show or grab the widgets, or
// let events run. The last test puts such a panel into a scroll area and follows its size while
// editors come and go.
const char* const DESCRIPTION =
    "<Person>"
    "<Attr name='age' type='int' default='7' label='Age'/>"
    "<Attr name='height' type='double' ext='yes'/>"
    "<Separator/>"
    "<Attr name='nick' type='string' ext=''/>"
    "<Attr name='widget' type='userDefined'/>"
    "<Child type='Address' countMax='2'/>"
    "<Attr name='pos' type='QPoint'/>"
    "<Attr name='bad' type='Float'/>"
    "<Attr name='age' type='bool'/>"
    "<Attr name='flag' type='bool'/>"
    "</Person>";

// Keeps the order in which getEditors returns the editors, so comparing with a literal list checks
// the order as well as the presence. Separator lines are children of the panel but not part of
// this list.
QStringList names(const vek::XPanelTypeEditors& panel) {
    QStringList out;
    for (vek::AbstractEditor* e : panel.getEditors()) out << e->objectName();
    return out;
}

TEST(EditorPanel, BuildsOneEditorPerValueAndFillsThemFromTheValues) {
    // Has to be created before the panel is filled, because the warning and the error counted at
    // the end are logged while the editors are built.
    vektest::CaptureLogger log;
    auto description = xmledtest::parseSchema(DESCRIPTION);
    // age competes with a default in the description, nick and pos have none, and unknown has no
    // entry there at all. height and flag are missing here, so they show the fallback.
    auto values = xmledtest::parse("<P age='42' nick='bob' pos='3,4' unknown='x'/>");
    ASSERT_TRUE(description && values);

    vek::XPanelTypeEditors panel;
    QStringList extended;
    QStringList userDefined;
    // The lambdas capture the lists by reference, so the lists must live at least as long as the
    // panel may call back.
    panel.callbackExtension = [&](vek::AbstractEditor* e, const vek::Attr* a) {
        EXPECT_EQ(e->objectName(), a->getName());
        extended << e->objectName();
    };
    panel.callbackUserDefined = [&](vek::EditorUserDefined* e, const vek::Attr* a) {
        EXPECT_EQ(a->getName(), QStringLiteral("widget"));
        userDefined << e->getType();
    };
    // Both callbacks must be set before this call, because it runs them while it creates the
    // editors. It gets raw pointers, and the nodes stay owned by the test.
    panel.fromXML(description.get(), values.get());

    // The second "age" and the unknown type give no editor; the Child entry is skipped.
    EXPECT_EQ(names(panel), QStringList({"age", "height", "nick", "widget", "pos", "flag"}));
    // Six editors and one separator line among them.
    EXPECT_EQ(panel.countChildren(), 7);
    // Only the two entries that carry an ext attribute reach the extension callback, in the order
    // of the description.
    EXPECT_EQ(extended, QStringList({"height", "nick"}));
    EXPECT_EQ(userDefined, QStringList({"userDefined"}));

    // The 42 of the values node wins over the default of 7.
    EXPECT_EQ(panel.getEditorByName("age")->valueCurrentAsString(), "42");
    EXPECT_EQ(panel.getEditorByName("nick")->valueCurrentAsString(), "bob");
    EXPECT_EQ(panel.getEditorByName("pos")->valueCurrentAsString(), "3,4");
    // Absent from the values node: the description's default, else the type's.
    EXPECT_EQ(panel.getEditorByName("height")->valueCurrentAsString(), "0");
    EXPECT_EQ(panel.getEditorByName("flag")->valueCurrentAsString(), "false");
    EXPECT_FALSE(panel.hasEditorByName("unknown"));
    EXPECT_FALSE(panel.hasEditorByName("bad"));
    // A lookup of an unknown name gives nullptr, so a caller that is not sure of the name must
    // test the result before using it.
    EXPECT_EQ(panel.getEditorByName("nothing"), nullptr);

    // An unsupported type is a warning and a repeated name an error, but neither stops the build:
    // flag comes after both entries and still has its editor.
    EXPECT_EQ(lines(log, vek::LOG_WARN, "type 'Float' is not supported"), 1);
    EXPECT_EQ(lines(log, vek::LOG_ERROR, "name 'age' already exist"), 1);
}

// Each field falls back on its own. 'seven' is no integer, so n keeps 7; '1;2;3' is not in the
// form 'x,y', so p stays at its type's 0,0; '1,5' has a comma where the double needs a point, so d
// keeps 1.5.
TEST(EditorPanel, ValuesThatDoNotParseKeepTheDefault) {
    auto description = xmledtest::parseSchema(
        "<D><Attr name='n' type='int' default='7'/><Attr name='p' type='QPoint'/>"
        "<Attr name='d' type='double' default='1.5'/></D>");
    auto values = xmledtest::parse("<V n='seven' p='1;2;3' d='1,5'/>");
    vek::XPanelTypeEditors panel;
    panel.fromXML(description.get(), values.get());
    EXPECT_EQ(panel.getEditorByName("n")->valueCurrentAsString(), "7");
    EXPECT_EQ(panel.getEditorByName("p")->valueCurrentAsString(), "0,0");
    EXPECT_EQ(panel.getEditorByName("d")->valueCurrentAsString(), "1.5");
    EXPECT_EQ(panel.getEditors().size(), 3u);
}

TEST(EditorPanel, AutoLabelFlagComesFromTheDescription) {
    struct Row {
        const char* xml;
        // What isFlagAutoLabel must return once fromXML has run.
        bool flag;
        bool labelled;  // the value without label of its own gets "name (type)"
    };
    const Row rows[] = {
        {"<D><Attr name='v' type='int'/></D>", true, true},
        {"<D autoLabel='false'><Attr name='v' type='int'/></D>", false, false},
        {"<D autoLabel='true'><Attr name='v' type='int'/></D>", true, true},
    };
    for (const Row& row : rows) {
        vek::XPanelTypeEditors panel;
        // A new panel reports false, so in the first row it is fromXML that turns the flag on,
        // although that description does not mention autoLabel.
        EXPECT_FALSE(panel.isFlagAutoLabel());
        auto d = xmledtest::parseSchema(row.xml);
        // The values node may be null, which leaves the editors at their defaults. The description
        // may not, as the test with null nodes shows.
        panel.fromXML(d.get(), nullptr);
        EXPECT_EQ(panel.isFlagAutoLabel(), row.flag) << row.xml;
        // An editor's label, if it has one, is its child at index 0. Otherwise the cast yields
        // nullptr, whether another widget or nothing is found there.
        auto* label = dynamic_cast<vek::XLabel*>(panel.getEditorByName("v")->widgetAt(0));
        EXPECT_EQ(label != nullptr, row.labelled) << row.xml;
        if (label != nullptr) {
            EXPECT_EQ(label->text(), "v (int)");
        }
    }
}

// A missing node must end in one logged error and leave the panel usable: after the first failed
// call the same panel is filled from an empty description.
TEST(EditorPanel, NullNodesAndAnEmptyDescription) {
    vektest::CaptureLogger log;
    vek::XPanelTypeEditors panel;
    panel.fromXML(nullptr, nullptr);
    EXPECT_EQ(lines(log, vek::LOG_ERROR, "XPanelTypeEditors::fromXML, nDescription == nullptr"), 1);

    auto empty = xmledtest::parseSchema("<D/>");
    panel.fromXML(empty.get(), nullptr);
    EXPECT_EQ(panel.countChildren(), 0);
    // Without fields there is nothing to refuse, so parseAll succeeds and logs a count of 0.
    EXPECT_TRUE(panel.parseAll());
    EXPECT_EQ(lines(log, vek::LOG_DEBUG, "XPanelTypeEditors::parseAll, fields:0"), 1);

    auto values = xmledtest::parse("<V/>");
    // Each of the two calls gets one null and one valid node, so each message belongs to exactly
    // one missing argument.
    panel.updateContents(nullptr, values.get());
    panel.updateContents(empty.get(), nullptr);
    EXPECT_EQ(
        lines(log, vek::LOG_ERROR, "XPanelTypeEditors::updateContents, nDescription == nullptr"),
        1);
    EXPECT_EQ(
        lines(log, vek::LOG_ERROR, "XPanelTypeEditors::updateContents, nodeSelected == nullptr"),
        1);
}

// A name that is absent from the new values leaves its editor as it is instead of resetting it to
// the default: a stays at 1 while b goes from 'one' to 'two'.
TEST(EditorPanel, UpdateContentsLoadsOnlyTheNamesItFinds) {
    auto description =
        xmledtest::parseSchema("<D><Attr name='a' type='int'/><Attr name='b' type='string'/></D>");
    auto first = xmledtest::parse("<V a='1' b='one'/>");
    vek::XPanelTypeEditors panel;
    panel.fromXML(description.get(), first.get());

    vektest::CaptureLogger log;
    // The position taken here limits the check below to lines logged from the update on. Names
    // without a match must pass without a message.
    const int from = xmledtest::mark(log);
    auto none = xmledtest::parse("<V x='9' y='z'/>");
    panel.updateContents(description.get(), none.get());
    EXPECT_EQ(panel.getEditorByName("a")->valueCurrentAsString(), "1");
    EXPECT_EQ(panel.getEditorByName("b")->valueCurrentAsString(), "one");
    const QStringList logged = xmledtest::linesSince(log, from);
    EXPECT_TRUE(logged.isEmpty()) << logged.join('\n').toStdString();

    auto some = xmledtest::parse("<V b='two'/>");
    panel.updateContents(description.get(), some.get());
    EXPECT_EQ(panel.getEditorByName("a")->valueCurrentAsString(), "1");
    EXPECT_EQ(panel.getEditorByName("b")->valueCurrentAsString(), "two");
    // The visible text has to follow the value, since parseAll reads the line edit and would
    // otherwise bring the old text back.
    EXPECT_EQ(panel.getEditorByName("b")->getLineEditor()->text(), "two");
    // Nothing is created or removed.
    EXPECT_EQ(panel.countChildren(), 2);
}

TEST(EditorPanel, SharedNameGivesTheFirstEditorInLayoutOrder) {
    vek::XPanelTypeEditors panel;
    vek::AbstractEditor* first = panel.createEditorBool(true);
    // The line takes index 1, which puts the two editors at 0 and 2 for the exchange below.
    panel.createLine(false, 1, Qt::green);
    vek::AbstractEditor* second = panel.createEditorBool(false);
    // Names set directly are not held to the rule of fromXML that a name occurs once, so two
    // editors can share one.
    first->setObjectName("same");
    second->setObjectName("same");
    EXPECT_EQ(panel.getEditorByName("same"), first);
    EXPECT_EQ(panel.getEditors().size(), 2u);
    // Layout order rules, not creation order.
    panel.exchangeIndices(0, 2);
    EXPECT_EQ(panel.getEditorByName("same"), second);
}

// a gets a good text, b and c get bad ones. The check runs in layout order and returns at b, so
// the 5 of a is already taken over, while the text of c is not looked at and must not show up in
// the log.
TEST(EditorPanel, ParseAllStopsAtTheFirstRefusedField) {
    vektest::CaptureLogger log;
    auto description = xmledtest::parseSchema(
        "<D><Attr name='a' type='int'/><Attr name='b' type='int'/><Attr name='c' type='int'/>"
        "</D>");
    vek::XPanelTypeEditors panel;
    panel.fromXML(description.get(), nullptr);
    panel.resize(300, 120);
    panel.show();
    // A widget has keyboard focus only inside the active window, so the panel must be active
    // before parseAll moves the focus to the refused field.
    QApplication::setActiveWindow(&panel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));

    panel.getEditorByName("a")->getLineEditor()->setText("5");
    panel.getEditorByName("b")->getLineEditor()->setText("bbb");
    panel.getEditorByName("c")->getLineEditor()->setText("ccc");
    EXPECT_FALSE(panel.parseAll());

    // The field number counts from 0, so b is field 1.
    EXPECT_EQ(lines(log, vek::LOG_WARN, "'b': PARSE PROBLEM, field:1", 4), 1);
    EXPECT_EQ(lines(log, vek::LOG_WARN, "PARSE PROBLEM"), 1);
    EXPECT_EQ(lines(log, vek::LOG_WARN, "'bbb'"), 1);
    EXPECT_EQ(lines(log, vek::LOG_WARN, "'ccc'"), 0);
    EXPECT_EQ(panel.getEditorByName("a")->valueCurrentAsString(), "5");
    // Lets the event loop run for a moment, so that pending focus events are handled before the
    // check.
    QTest::qWait(20);
    EXPECT_TRUE(panel.getEditorByName("b")->getLineEditor()->hasFocus());

    // b is red now and its own colour again after the second.
    vek::AbstractEditor* b = panel.getEditorByName("b");
    // The red is temporary, so it is grabbed before any longer wait. The small tolerance of 8 asks
    // for a true red here, while the 60 further down asks for a colour clearly apart from it.
    const QImage red = b->grab().toImage();
    EXPECT_TRUE(vektest::colourNear(red, 0, 0, Qt::red, 8));
    // Each poll grabs a new picture, because the first one is a fixed copy. The 10 seconds are
    // only an upper limit; the wait ends as soon as the corner is no longer red.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !vektest::colourNear(b->grab().toImage(), 0, 0, Qt::red, 60); }, 10000));
}

TEST(EditorPanel, PlainSeparatorIsAOnePixelGreenLine) {
    auto description = xmledtest::parseSchema(
        "<D><Attr name='a' type='int' label='A'/><Separator/>"
        "<Separator color='#0000ff' width='4' flagVertical='false'/>"
        "<Attr name='b' type='int' label='B'/></D>");
    vek::XPanelTypeEditors panel;
    panel.fromXML(description.get(), nullptr);
    panel.resize(260, 120);
    const QImage image = vektest::grabScreen(&panel, "editor-panel-lines");
    QWidget* plain = panel.widgetAt(1);
    QWidget* blue = panel.widgetAt(2);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->height(), 1);
    EXPECT_GT(plain->width(), 100);  // horizontal
    EXPECT_EQ(blue->height(), 4);
    // The picture covers the whole panel, so a point of the line must be mapped to panel
    // coordinates before its pixel is read.
    const QPoint p = plain->mapTo(&panel, QPoint(plain->width() / 2, 0));
    EXPECT_TRUE(vektest::colourNear(image, p.x(), p.y(), QColor("green")));
    // The pixel right above must differ, which shows that the green does not spill over the line's
    // single row.
    EXPECT_FALSE(vektest::colourNear(image, p.x(), p.y() - 1, QColor("green")));
    // Row 2 lies inside the blue line, whose rows run from 0 to 3.
    const QPoint q = blue->mapTo(&panel, QPoint(blue->width() / 2, 2));
    EXPECT_TRUE(vektest::colourNear(image, q.x(), q.y(), Qt::blue));
}

// autoLabel is off and c has no label of its own, so c alone tells the two passes apart: without
// inserting there are two labels, with inserting three.
TEST(EditorPanel, AdjustLabelsMakesOneRightAlignedColumn) {
    for (bool insert : {false, true}) {
        auto description = xmledtest::parseSchema(
            "<D autoLabel='false'><Attr name='a' type='int' label='A'/>"
            "<Attr name='b' type='int' label='A much longer label'/>"
            "<Attr name='c' type='double'/></D>");
        vek::XPanelTypeEditors panel;
        panel.fromXML(description.get(), nullptr);
        // Runs after fromXML because it works on the labels of existing editors. The 10 is added
        // to the widest label, and the sum becomes the minimum width of them all.
        panel.adjustLabels(10, insert);
        std::vector<vek::XLabel*> labels;
        std::vector<QString> texts;
        for (vek::AbstractEditor* e : panel.getEditors()) {
            auto* label = dynamic_cast<vek::XLabel*>(e->widgetAt(0));
            if (e->objectName() == "c") {
                EXPECT_EQ(label != nullptr, insert);
                if (label != nullptr) {
                    // An inserted label shows the type alone, unlike the automatic one, which
                    // would read 'c (double)'.
                    EXPECT_EQ(label->text(), "double");
                }
            }
            if (label == nullptr) continue;
            labels.push_back(label);
            texts.push_back(label->text());
        }
        ASSERT_EQ(labels.size(), insert ? 3u : 2u);
        // The expected width is measured with each label's own font and margins, since a fixed
        // number would hold for one font only.
        int widest = 0;
        for (vek::XLabel* label : labels)
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(label->text()) +
                                          label->contentsMargins().left() +
                                          label->contentsMargins().right());
        for (vek::XLabel* label : labels) {
            EXPECT_EQ(label->minimumWidth(), widest + 10) << label->text().toStdString();
            EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

TEST(EditorPanel, ScreenShowsSeparatorsAndAlignedLabels) {
    // The test makes no call to adjustLabels, so the common right edge checked at the end has to
    // come out of fromXML alone.
    auto description = xmledtest::parseSchema(
        "<D autoLabel='false' addDist='12'>"
        "<Attr name='name' type='string' label='Name'/>"
        "<Attr name='age' type='int' label='Age in years'/>"
        "<Separator/>"
        "<Attr name='colour' type='QColor' label='Colour'/>"
        "<Attr name='pos' type='QPoint' label='Position'/>"
        "<Separator color='green' width='2'/>"
        "<Attr name='on' type='bool' label='Enabled'/>"
        "</D>");
    auto values = xmledtest::parse("<V name='Alice' age='31' colour='#3366cc' pos='10,20'/>");
    vek::XScrollEditorPanel scroll;
    scroll.getPanelEditor()->fromXML(description.get(), values.get());
    scroll.resize(420, 260);
    const QImage image = vektest::grabScreen(&scroll, "editor-panel");
    ASSERT_FALSE(vektest::isBlank(image));

    vek::XPanelTypeEditors* panel = scroll.getPanelEditor();
    // Index 2 is the first separator, after the editors name and age.
    QWidget* line = panel->widgetAt(2);
    const QPoint p = line->mapTo(&scroll, QPoint(line->width() / 2, 0));
    EXPECT_TRUE(vektest::colourNear(image, p.x(), p.y(), QColor("green")));
    // The label texts end at one right edge.
    int right = -1;
    for (vek::AbstractEditor* e : panel->getEditors()) {
        auto* label = dynamic_cast<vek::XLabel*>(e->widgetAt(0));
        ASSERT_NE(label, nullptr);
        const int edge = label->mapTo(&scroll, QPoint(label->width(), 0)).x();
        // The first label sets the reference, with -1 meaning that there is none yet. The labels
        // sit in different editors, so their edges compare only after mapping to the scroll area.
        if (right < 0) right = edge;
        EXPECT_EQ(edge, right) << label->text().toStdString();
        EXPECT_TRUE(label->alignment() & Qt::AlignRight);
    }
}

TEST(ScrollEditorPanel, InnerSizeFollowsTheContents) {
    vek::XScrollEditorPanel scroll;
    scroll.resize(300, 150);
    scroll.show();
    vek::XPanelTypeEditors* panel = scroll.getPanelEditor();
    EXPECT_EQ(scroll.widget(), panel);

    // Empty: nothing moves.
    scroll.ensureLastWidgetIsVisible();
    EXPECT_EQ(scroll.verticalScrollBar()->value(), 0);

    std::vector<vek::AbstractEditor*> added;
    // Twelve rows make the panel higher than the 150 pixel scroll area; without that overflow the
    // scroll bar would have no range to test.
    for (int i = 0; i < 12; ++i) added.push_back(panel->createEditorBool(i % 2 == 0));
    // Sizes are read only after pending events have run, so that layout changes caused by the new
    // editors have taken effect.
    QApplication::processEvents();
    // Equal limits mean that the height is fixed, so the scroll area cannot stretch or squeeze the
    // panel.
    EXPECT_EQ(panel->minimumHeight(), panel->maximumHeight());
    EXPECT_GT(panel->height(), scroll.viewport()->height());
    const int full = panel->sizeOfVerticalContents().height();

    scroll.ensureLastWidgetIsVisible();
    EXPECT_EQ(scroll.verticalScrollBar()->value(), scroll.verticalScrollBar()->maximum());
    EXPECT_GT(scroll.verticalScrollBar()->value(), 0);

    panel->removeLast(true);
    panel->removeLast(true);
    QApplication::processEvents();
    // The removes fixed the size to what is left.
    EXPECT_EQ(panel->height(), panel->sizeOfVerticalContents().height());
    EXPECT_LT(panel->height(), full);

    // Sets both limits to the given number, replacing the height taken from the contents.
    // adaptWidth does the same for the other dimension.
    scroll.adaptHeight(77);
    EXPECT_EQ(panel->minimumHeight(), 77);
    EXPECT_EQ(panel->maximumHeight(), 77);
    scroll.adaptWidth(210);
    EXPECT_EQ(panel->minimumWidth(), 210);
    EXPECT_EQ(panel->maximumWidth(), 210);
}

}  // namespace
