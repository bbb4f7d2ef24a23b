// The typed combo box and the typed button group: values as item data and button ids, the
// listeners they fire, and the warnings and errors for values that are not there.
#include "CtlEnv.h"

#include "ChildProcess.h"

#include "vek/plind/XButtonGroupTyped.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XRadioButton.h"
#include "vek/plind/XTypedComboBox.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using vektest::CtlEnv;

namespace {

// The values neither start at 0 nor follow each other, so an index taken for a value shows up at
// once. 0 and 5 belong to no enumerator, which the button group test uses.
enum class Shade : int { LIGHT = 3, DARK = 7 };

}  // namespace

TEST(XTypedComboBox, TitlesValuesAndListeners) {
    CtlEnv env;
    vek::XTypedComboBox<unsigned> box;
    std::vector<unsigned> values;
    std::vector<QString> texts;
    box.listenerValue += [&values](unsigned v) { values.push_back(v); };
    box.listenerItem += [&texts](vek::XGenericItem<unsigned> item) {
        texts.push_back(QString::number(item.value) + "=" + item.text);
    };
    // An empty title is replaced by the value's own digits, so this entry reads "100".
    box.add(100, "");
    box.add(120, "");
    box.add(300, "three hundred");
    EXPECT_EQ(box.itemText(1), "120");
    EXPECT_EQ(box.itemText(2), "three hundred");

    // The first item added to an empty combo box becomes the current one, which can already fire
    // the listeners. Clearing here leaves only what select() causes.
    values.clear();
    texts.clear();
    box.select(300);
    EXPECT_EQ(box.selected(), 300u);
    EXPECT_EQ(values, (std::vector<unsigned>{300}));
    EXPECT_EQ(texts, (std::vector<QString>{"300=three hundred"}));
    box.select(300);  // unchanged index: nothing fires
    EXPECT_EQ(values.size(), 1u);

    // An unknown value warns with the type's readable name and keeps the selection.
    box.select(125);
    EXPECT_EQ(box.selected(), 300u);
    EXPECT_EQ(values.size(), 1u);
    env.log.flush();
    bool warned = false;
    for (const auto& line : env.log->lines())
        if (line.level == 0x8 &&
            line.text == "XTypedComboBox<uint32>::select, value '125' not found")
            warned = true;
    EXPECT_TRUE(warned) << env.log->texts().join('\n').toStdString();
}

TEST(XTypedComboBox, ItemsWithoutValuesFireNothingAndReadAsZero) {
    CtlEnv env;
    vek::XTypedComboBox<unsigned> box;
    int fired = 0;
    box.listenerValue += [&fired](unsigned) { ++fired; };
    box.add(5, "");
    fired = 0;
    // Items added past the typed road: one with text data, one with a number.
    box.addItem("not a number", QVariant(QStringLiteral("abc")));
    box.addItem("a number", QVariant(42));
    // This item holds text where a number is expected: the listener stays silent, and reading the
    // selection gives 0 and one log line.
    box.setCurrentIndex(1, true);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(box.selected(), 0u);
    EXPECT_EQ(env.count("XTypedComboBox_inline::selected, index:1 - type problem"), 1);
    box.setCurrentIndex(2, true);
    EXPECT_EQ(fired, 1);  // its data is an integer
    // The qualified name calls the base class directly, since the calls above use the typed box's
    // own two-argument form. An index of -1 means that nothing is selected.
    box.QComboBox::setCurrentIndex(-1);
    EXPECT_EQ(box.selected(), 5u);  // a negative index reads the first value
}

TEST(XTypedComboBox, EnumerationValues) {
    CtlEnv env;
    vek::XTypedComboBox<Shade> box;
    Shade last = Shade::LIGHT;
    box.listenerValue += [&last](Shade s) { last = s; };
    box.add(Shade::LIGHT, "light");
    box.add(Shade::DARK, "");
    // An enumerator without a title shows its number, here 7 and not its index 1.
    EXPECT_EQ(box.itemText(1), "7");
    box.select(Shade::DARK);
    EXPECT_EQ(last, Shade::DARK);
    EXPECT_EQ(box.selected(), Shade::DARK);
}

TEST(XButtonGroupTyped, ClicksSelectionAndMissingIds) {
    CtlEnv env;
    vek::XPanel panel(Qt::Horizontal);
    // The parent has to be a panel, because createRadio places its buttons there: two radios make
    // two children.
    auto* group = new vek::XButtonGroupTyped<Shade>(&panel);
    std::vector<Shade> fired;
    group->listener += [&fired](Shade s) { fired.push_back(s); };
    vek::XRadioButton* light = group->createRadio("Light", Shade::LIGHT);
    vek::XRadioButton* dark = group->createRadio("Dark", Shade::DARK);
    EXPECT_EQ(panel.countChildren(), 2);
    EXPECT_EQ(dark->text(), "Dark");
    EXPECT_TRUE(dark->isCheckable());

    // Nothing checked yet.
    EXPECT_EQ(group->currentEnum(), Shade(0));
    EXPECT_EQ(env.count("XButtonGroupTyped<Shade>::currentEnum, no current enum, return 0"), 1);

    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::mouseClick(dark, Qt::LeftButton, Qt::NoModifier, QPoint(6, dark->height() / 2));
    EXPECT_EQ(fired, (std::vector<Shade>{Shade::DARK}));
    EXPECT_EQ(group->currentEnum(), Shade::DARK);

    // Selecting from code fires the listener just as a click does.
    group->select(Shade::LIGHT);
    EXPECT_TRUE(light->isChecked());
    EXPECT_EQ(fired.back(), Shade::LIGHT);

    fired.clear();
    // 5 lies between the two ids and belongs to no button, so the checked button stays, nothing
    // fires, and one line is logged.
    group->select(Shade(5));
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(light->isChecked());
    EXPECT_EQ(env.count("XButtonGroupTyped<TYPE>::select, bt with ID:5 does not exist"), 1);
}

VEK_TEST_CHILD_NOAPP(groupWithoutPanel) {
    vektest::GuiKernel gui({"plind_toolctl_tests", "child"});
    QObject notAPanel;
    // A plain QObject is a valid parent for Qt but no panel, which is the condition under test.
    vek::XButtonGroupTyped<int> group(&notAPanel);
    group.createRadio("x", 1);
    // Reached only if the group accepts the parent. The exit code would then be 0, not the 1 the
    // parent process expects.
    return 0;
}

TEST(XButtonGroupTyped, AParentThatIsNoPanelEndsTheProcess) {
    CtlEnv env;  // the application object the child's program path comes from
    // Runs in a process of its own, because the error ends the process and would take the
    // remaining tests with it.
    const vektest::ChildResult r = vektest::runChild("groupWithoutPanel");
    EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("pan == NULL")) << r.all().toStdString();
}
