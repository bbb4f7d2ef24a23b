// Buttons, check boxes and colour swatches: their lists, icons, arguments and the colour
// chooser behind the swatch.
#include "CaptureAppender.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"
#include "vek/LogLevel.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XColorLabel.h"

#include <QColorDialog>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Clicks the middle of the widget, so the widget needs its final size before the call. The
// modifiers let a caller hold Control during the click.
void click(QWidget* w, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(w, Qt::LeftButton, mods, QPoint(w->width() / 2, w->height() / 2));
}

// A button that nobody listens to reports its click in the log, with its text in angle brackets if
// it has one; a single callback, as on the served button, silences that line.
TEST(XButton, ClickWithoutCallbacksIsLogged) {
    vektest::CaptureLogger log;
    vek::XButton named(QStringLiteral("Open"), QStringLiteral("Open the file"));
    vek::XButton blank;
    vek::XButton served(QStringLiteral("Served"));
    int calls = 0;
    served += [&] { ++calls; };
    // Each button is shown and exposed first, since the clicks go to a position inside a real
    // window.
    for (auto* b : {&named, &blank, &served}) {
        b->resize(80, 30);
        b->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(b));
    }
    click(&named);
    click(&named);
    click(&blank);
    click(&served);
    log.flush();
    EXPECT_EQ(calls, 1);
    // Two clicks on the named button give two lines. The blank one gives a line without brackets,
    // which is not part of the bracketed text, so the two counts stay apart.
    EXPECT_EQ(log->count(QStringLiteral("XButton::XButton, <Open> pressed")), 2);
    EXPECT_EQ(log->count(QStringLiteral("XButton::XButton, pressed")), 1);
    EXPECT_EQ(log->count(QStringLiteral("Served")), 0);
    EXPECT_EQ(named.toolTip(), QStringLiteral("Open the file"));
    named.setObjectName(QStringLiteral("open"));
    // The text form is built from the object name and the button text, and drops each part that is
    // empty, as the blank button shows.
    EXPECT_EQ(named.toString(), QStringLiteral("XButton@open, 'Open'"));
    EXPECT_EQ(blank.toString(), QStringLiteral("XButton"));
}

// A click on a checkable button runs the clicked callbacks first and the checked ones after, with
// the new state. Starting unchecked, two clicks give 1 and then 0. A button that is not checkable
// never reports a checked state.
TEST(XButton, CheckableButtonFiresClickedThenChecked) {
    vek::XButton toggle(QStringLiteral("Case"));
    vek::XButton plain(QStringLiteral("Go"));
    toggle.set_args(QStringLiteral("Case"), QStringLiteral("Match case"), true, false);
    std::vector<QString> order;
    toggle.listenerClicked += [&] { order.push_back("clicked"); };
    toggle.listenerChecked += [&](bool on) { order.push_back(on ? "checked:1" : "checked:0"); };
    int plainChecked = 0;
    plain.listenerChecked += [&](bool) { ++plainChecked; };
    plain += [] {};
    toggle.click();
    toggle.click();
    plain.click();
    EXPECT_EQ(order, (std::vector<QString>{"clicked", "checked:1", "clicked", "checked:0"}));
    EXPECT_EQ(plainChecked, 0);
}

// Adding appends a callback, while assigning clears the list first: after three additions and one
// assignment only the callback pushing 4 is left. The list of callbacks that take the button
// follows the same rule but is separate, so filling it leaves the other list alone.
TEST(XButton, AssignmentReplacesEveryCallback) {
    vek::XButton button(QStringLiteral("Find"));
    std::vector<int> ran;
    button += [&] { ran.push_back(1); };
    button += [&] { ran.push_back(2); };
    button += [&] { ran.push_back(3); };
    button = [&] { ran.push_back(4); };
    EXPECT_EQ(button.listenerClicked.count(), 1u);
    button.click();
    EXPECT_EQ(ran, (std::vector<int>{4}));
    int buttonCalls = 0;
    button += [&](vek::XButton&) { ++buttonCalls; };
    button = [&](vek::XButton&) { ++buttonCalls; };
    EXPECT_EQ(button.listenerClickedButton.count(), 1u);
    button.click();
    EXPECT_EQ(buttonCalls, 0);  // never fired by the button
}

// False for the last two arguments means leave as is, not switch off: the button stays checkable
// and checked while its text changes. The returned pointer is the button itself, so calls can be
// chained.
TEST(XButton, FalseArgumentsKeepCheckedState) {
    vek::XButton button;
    button.setCheckable(true);
    button.setChecked(true);
    EXPECT_EQ(button.set_args(QStringLiteral("Bold"), QString(), false, false), &button);
    EXPECT_TRUE(button.isCheckable());
    EXPECT_TRUE(button.isChecked());
    EXPECT_EQ(button.getString(), QStringLiteral("Bold"));
}

TEST(XButton, IconsAndScreenshot) {
    QTemporaryDir dir;
    QImage image(20, 12, QImage::Format_ARGB32);
    image.fill(QColor(0, 150, 0));
    const QString png = dir.filePath("go.png");
    ASSERT_TRUE(image.save(png, "PNG"));

    vek::XButton button(QStringLiteral("Search"));
    // A size of 0 by 0 takes the pixmap's own size, here 20 by 12; another size is used as given.
    EXPECT_TRUE(button.setPixmap(QPixmap::fromImage(image), QSize(0, 0)));
    EXPECT_EQ(button.iconSize(), QSize(20, 12));
    EXPECT_TRUE(button.setPixmap(QPixmap::fromImage(image), QSize(10, 6)));
    EXPECT_EQ(button.iconSize(), QSize(10, 6));
    // An empty path and a file that cannot be loaded both return false before the icon size is
    // touched, so the 10 by 6 set above survives the refused 16 by 16.
    EXPECT_FALSE(button.setImageIcon(QString(), QSize(16, 16)));
    EXPECT_FALSE(button.setImageIcon(dir.filePath("missing.png"), QSize(16, 16)));
    EXPECT_EQ(button.iconSize(), QSize(10, 6));  // unchanged
    EXPECT_EQ(button.set_args(QSize(20, 12), png, QStringLiteral("Search"), QStringLiteral("Start")),
              &button);
    EXPECT_EQ(button.iconSize(), QSize(20, 12));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Start"));

    const QImage shot = vektest::grabScreen(&button, QStringLiteral("button-icon"));
    // The style decides where the icon lands in the button, so the whole shot is searched for one
    // pixel close to the icon's green. Both loops stop at the first hit.
    bool green = false;
    for (int y = 0; y < shot.height() && !green; ++y)
        for (int x = 0; x < shot.width() && !green; ++x)
            green = vektest::colourNear(shot, x, y, QColor(0, 150, 0), 4);
    EXPECT_TRUE(green);

    button.setRollOverStyle(Qt::green, Qt::yellow, Qt::red);
    // The three colours go to hover, pressed and checked, in that order. The comparison is on the
    // whole text, so even a changed space in the sheet fails here.
    EXPECT_EQ(button.styleSheet(),
              QStringLiteral("QPushButton{;}:hover:!pressed{background-color:#00ff00}:pressed { "
                             "background-color:#ffff00}:checked {background-color:#ff0000};"));
}

// A click reports the state change first, then clicked, then checked. Changing the box from code
// reports the state change alone, so code that must react to both has to listen to the state.
TEST(XCheckBox, ClickFiresAllThreeSetterOnlyTheState) {
    vek::XCheckBox box(QStringLiteral("Hidden files"), QStringLiteral("Search hidden files too"));
    std::vector<QString> order;
    box.listenerClicked += [&] { order.push_back("clicked"); };
    box += [&](bool on) { order.push_back(on ? "checked:1" : "checked:0"); };
    box.listenerStateChanged += [&](int s) { order.push_back("state:" + QString::number(s)); };
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // The point lies 8 pixels from the left edge, on the indicator. State 2 is Qt::Checked; the 0
    // further down is Qt::Unchecked.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box.height() / 2));
    EXPECT_EQ(order, (std::vector<QString>{"state:2", "clicked", "checked:1"}));
    const QImage shot = vektest::grabScreen(&box, QStringLiteral("check-box"));
    EXPECT_TRUE(box.isChecked());
    EXPECT_GT(vektest::colourCount(shot), 3);

    order.clear();
    // The box is checked at this point, which is why a state change is fired at all. The empty
    // last argument also clears the tool tip given to the constructor.
    box.set_args(QStringLiteral("Links"), false, QString());
    EXPECT_EQ(order, (std::vector<QString>{"state:0"}));
    EXPECT_TRUE(box.toolTip().isEmpty());
    EXPECT_EQ(box.getString(), QStringLiteral("Links"));
    // Assignment drops the earlier checked callback, so the new one is the last entry after the
    // click.
    box = [&](bool) { order.push_back("only"); };
    box.click();
    EXPECT_EQ(order.back(), QStringLiteral("only"));
}

// The colour stays invalid until one is chosen, though the swatch paints black, so callers must
// test isValid and not the look. Minimum and maximum width are set together, which fixes the width
// in a layout.
TEST(XColorLabel, NewSwatchIsBlackWithAnInvalidColour) {
    vek::XColorLabel swatch;
    EXPECT_FALSE(swatch.color().isValid());
    EXPECT_EQ(swatch.minimumWidth(), 24);
    EXPECT_EQ(swatch.maximumWidth(), 24);
    swatch.resize(24, 20);
    const QImage shot = swatch.grab().toImage();
    EXPECT_TRUE(vektest::colourNear(shot, 12, 10, Qt::black));
    swatch.setWidth(30);
    EXPECT_EQ(swatch.maximumWidth(), 30);
}

// Picks the colour in the chooser and accepts it.
std::shared_ptr<vektest::ModalSeen> pickLater(const QColor& color, int timeoutMs = 20000) {
    // The lambda holds its own copy of the colour because it runs after this function has
    // returned, once the chooser is open. Call this before the click that opens the chooser, as
    // that click does not return until the chooser is closed.
    return vektest::endModalLater(
        [color](QWidget* w) {
            auto* dialog = qobject_cast<QColorDialog*>(w);
            // A failed assertion leaves only this lambda, not the test that called it.
            ASSERT_NE(dialog, nullptr);
            dialog->setCurrentColor(color);
            dialog->accept();
        },
        QString(), timeoutMs);
}

// With the need switched on, a plain click does nothing and Control with a click opens the
// chooser; with it switched off, Control with a click opens nothing.
TEST(XColorLabel, ControlKeyNeedDecidesWhichClickOpensTheChooser) {
    const QColor chosen(30, 144, 255);
    vek::XColorLabel swatch;
    swatch.resize(24, 20);
    swatch.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&swatch));
    std::vector<QColor> fired;
    swatch.listenerColor += [&](QColor c) { fired.push_back(c); };

    swatch.set_control_key_need(true);
    EXPECT_TRUE(swatch.is_control_key_need());
    {
        auto seen = pickLater(chosen, 400);
        click(&swatch);
        // The wait of 600 ms is longer than the 400 ms timeout above, so the result is read only
        // after the helper's time has run out.
        QTest::qWait(600);
        EXPECT_FALSE(seen->seen);
        EXPECT_TRUE(fired.empty());
    }
    {
        auto seen = pickLater(chosen);
        click(&swatch, Qt::ControlModifier);
        EXPECT_TRUE(seen->seen);
        // The chooser has opened and closed inside the click, so the colour is stored and reported
        // once by now. The size is asserted first because the next line indexes the vector.
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired[0], chosen);
        EXPECT_EQ(swatch.color(), chosen);
    }
    const QImage shot = vektest::grabScreen(&swatch, QStringLiteral("color-label"));
    EXPECT_TRUE(vektest::colourNear(shot, 12, 10, chosen));

    swatch.set_control_key_need(false);
    {
        auto seen = pickLater(Qt::red, 400);
        click(&swatch, Qt::ControlModifier);
        QTest::qWait(600);
        EXPECT_FALSE(seen->seen);
        // Still 1 from the accepted choice above: nothing new was fired.
        EXPECT_EQ(fired.size(), 1u);
    }
}

}  // namespace
