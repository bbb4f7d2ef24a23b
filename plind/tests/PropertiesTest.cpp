// Observable bool properties and their binding to buttons.
#include "CaptureAppender.h"
#include "QtPrint.h"
#include "vek/LogLevel.h"
#include "vek/plind/XPropBool.h"
#include "SameAddress.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using vek::XPropBool;

namespace {

// A new property starts at false, and toggle() returns the value after the flip, so the two calls
// give true and then false. Listeners get that same new value as their argument.
TEST(XPropBool, ToggleAndAssignFireOnlyOnChange) {
    XPropBool p;
    std::vector<bool> fired;
    p.listenerChanged += [&](const bool& v) { fired.push_back(v); };
    EXPECT_TRUE(p.toggle());
    EXPECT_FALSE(p.toggle());
    EXPECT_EQ(fired, std::vector<bool>({true, false}));
    p = false;  // same value
    // Still the two entries from the toggles: assigning false to a property that is already false
    // calls no listener.
    EXPECT_EQ(fired.size(), 2u);
    p = true;
    EXPECT_TRUE(bool(p));
    EXPECT_EQ(p.toString(), QStringLiteral("true"));
    EXPECT_EQ(fired, std::vector<bool>({true, false, true}));
}

// A bool assignment is logged at debug level even when it changes nothing, while text is logged as
// an error and leaves the value as it was.
TEST(XProp, BaseAssignmentLogsAndTextIsRefused) {
    vektest::CaptureLogger log;
    vek::XProp<bool> p(true);
    int fired = 0;
    p.listenerChanged += [&](const bool&) { ++fired; };
    p = true;
    p = false;
    p = "yes";
    EXPECT_FALSE(p.get());
    // The values were true, true, false: the first assignment is no change and the text is
    // refused, so one step fires.
    EXPECT_EQ(fired, 1);
    XPropBool fromText("true");
    EXPECT_FALSE(bool(fromText));
    fromText = "true";  // refused, not read as a true pointer
    EXPECT_FALSE(bool(fromText));
    log.flush();
    const QList<vektest::CapturedLine> lines = log->lines();
    // Text and level must both match, so a message logged at the wrong level counts as zero.
    auto countAt = [&](const QString& text, unsigned level) {
        int n = 0;
        for (const auto& l : lines)
            if (l.text == text && l.level == level) ++n;
        return n;
    };
    EXPECT_EQ(countAt("XProp_inline::operator='true'", vek::LOG_DEBUG), 1);
    EXPECT_EQ(countAt("XProp_inline::operator='false'", vek::LOG_DEBUG), 1);
    EXPECT_EQ(countAt("XProp_inline::operator, FIRE EVENT", vek::LOG_DEBUG), 1);
    EXPECT_EQ(countAt("XProp_inline::operator=, pointer'yes', SHOULD NOT BE HERE", vek::LOG_ERROR),
              1);
    EXPECT_EQ(countAt("XProp_inline::operator=, pointer'true', SHOULD NOT BE HERE", vek::LOG_ERROR),
              1);
    EXPECT_EQ(countAt("XProp_inline::XProp, SHOULD NOT BE HERE", vek::LOG_ERROR), 1);
}

TEST(XPropBool, MovingCarriesCallbacksAndValue) {
    XPropBool source(true);
    int fired = 0;
    source.listenerChanged += [&](const bool&) { ++fired; };
    XPropBool moved(std::move(source));
    EXPECT_TRUE(bool(moved));
    // The last id handed out, 1 for the one callback, moves over together with the callback.
    EXPECT_EQ(moved.listenerChanged.lastId(), 1u);
    moved.toggle();
    EXPECT_EQ(fired, 1);
    source.toggle();  // the source kept no callback
    EXPECT_EQ(fired, 1);
}

TEST(XPropBool, CheckableButtonFollowsCodeWithoutEmitting) {
    XPropBool p;
    QPushButton button("switch");
    p.registerButton(&button, true, false);
    // The spies are attached after the binding, so they count only what the later assignment and
    // click cause.
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QSignalSpy toggled(&button, &QAbstractButton::toggled);
    p = true;
    EXPECT_TRUE(button.isChecked());
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(toggled.count(), 0);
    // Signals must be let through again after the silent update, or the click below would not
    // reach the property.
    EXPECT_FALSE(button.signalsBlocked());

    // A real click flips both.
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(button.isChecked());
    EXPECT_FALSE(bool(p));
    EXPECT_EQ(clicked.count(), 1);
}

TEST(XPropBool, PlainButtonOnlyTogglesTheProperty) {
    XPropBool p;
    QPushButton button("plain");
    std::vector<bool> fired;
    p.listenerChanged += [&](const bool& v) { fired.push_back(v); };
    p.registerButton(&button, false, true);
    EXPECT_FALSE(button.isCheckable());
    button.click();
    button.click();
    EXPECT_EQ(fired, std::vector<bool>({true, false}));
    p = true;
    // The third change, made from code, leaves a button that cannot be checked as it is.
    EXPECT_FALSE(button.isChecked());

    p.registerButton(nullptr, true, true);  // nothing bound
    // The one listener is the test's own: neither the plain binding nor the null button added
    // another.
    EXPECT_EQ(p.listenerChanged.count(), 1u);
}

TEST(XPropBool, BindingsEndWithButtonOrProperty) {
    // Whichever side goes, a new object at its address is not reached by the other side.
    vektest::SameAddress<QPushButton> buttonPlace;
    XPropBool p;
    p.registerButton(buttonPlace.make("gone"), true, true);
    QPushButton* newButton = buttonPlace.make("new");
    // A button that is not checkable ignores setChecked, so without this line a stale write from
    // the property would go unnoticed.
    newButton->setCheckable(true);
    // Setting false first makes the next assignment a real change, whatever value p holds after
    // the binding.
    p = false;
    p = true;
    EXPECT_FALSE(newButton->isChecked());
    EXPECT_FALSE(p.toggle());
    EXPECT_FALSE(newButton->isChecked());

    QPushButton survivor("stays");
    vektest::SameAddress<XPropBool> propertyPlace;
    propertyPlace.make()->registerButton(&survivor, false, false);
    XPropBool* newProperty = propertyPlace.make();
    int changes = 0;
    // Counts the changes besides checking the value, because two stale toggles would bring the
    // value back to false.
    newProperty->listenerChanged += [&changes](const bool&) { ++changes; };
    survivor.click();
    EXPECT_FALSE(bool(*newProperty));
    EXPECT_EQ(changes, 0);
}

}  // namespace
