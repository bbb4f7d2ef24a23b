// The status bar (border line, messages from any thread), integer and real sliders, and the
// screenshot of status bar, progress bar and sliders together.
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "Screens.h"
#include "TestKernel.h"
#include "vek/LogLevel.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XProgressBar.h"
#include "vek/plind/XSlider.h"
#include "vek/plind/XStatusBar.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <thread>

using vek::XSlider;
using vek::XSliderDouble;
using vek::XStatusBar;

namespace {

// Fully transparent black stands for the default line, which is gray and 1 pixel wide whatever
// width is passed, here 5. Transparent white is not the default: it gives #ffffff with its width
// of 3, as the alpha part is dropped.
TEST(XStatusBar, LineStyleSheets) {
    const struct {
        const char* name;
        QColor colour;
        unsigned width;
        QString sheet;
    } rows[] = {
        {"transparent", QColor(0, 0, 0, 0), 5, ".QStatusBar{ border-top: 1px solid gray;}"},
        {"red", QColor(Qt::red), 2, ".QStatusBar{ border-top: 2px solid #ff0000;}"},
        {"blue", QColor(0, 0, 255), 1, ".QStatusBar{ border-top: 1px solid #0000ff;}"},
        {"transparent white", QColor(255, 255, 255, 0), 3,
         ".QStatusBar{ border-top: 3px solid #ffffff;}"},
    };
    for (const auto& row : rows) {
        XStatusBar bar;
        bar.set_line(row.colour, row.width);
        EXPECT_EQ(bar.styleSheet(), row.sheet) << row.name;
    }
}

// The style is chosen by an environment variable and needs an application object of its own, so
// this runs in a separate process. The variable is set before the kernel exists, so that it is in
// place whenever the kernel reads it.
VEK_TEST_CHILD_NOAPP(statusBarDarkLine) {
    qputenv("VEKSTYLE", "dark");
    vektest::ProgramArgs args({"plind_tests", "dark"});
    vek::KernelGUI kernel(args.argc, args.pointers.data(), nullptr, false);
    vek::Vekron root;
    root.setName(vek::Vekron::strConfigName);
    kernel.setNodeApp(root.createNode("App", ""));
    kernel.setupVekStyle();
    XStatusBar bar;
    bar.set_line(QColor(0, 0, 0, 0), 4);
    // The sheet goes to standard output, where the parent test looks for it.
    std::fputs(bar.styleSheet().toUtf8().constData(), stdout);
    std::fflush(stdout);
    kernel.setStyleSheet(QString());
    // A separate exit code shows that the dark style was not active, so a wrong setup is not
    // mistaken for a wrong line.
    return vek::KernelGUI::isVekStyleDark() ? 0 : 3;
}

TEST(XStatusBar, DarkStyleDefaultLineIsLightGray) {
    const vektest::ChildResult result = vektest::runChild("statusBarDarkLine");
    EXPECT_EQ(result.exitCode, 0) << result.all().toStdString();
    // The child asked for a width of 4, but the default line keeps its 1 pixel in the dark style
    // too; only the colour name differs.
    EXPECT_TRUE(result.out.contains(".QStatusBar{ border-top: 1px solid lightGray;}"))
        << result.all().toStdString();
}

TEST(XStatusBar, MessagesStayAndWorkerMessagesArriveInTheGuiThread) {
    XStatusBar bar;
    bar.set_string("Searching");
    EXPECT_EQ(bar.get_string(), "Searching");
    // Running the event loop for a while shows that set_string has no time limit.
    QTest::qWait(30);
    EXPECT_EQ(bar.getString(), "Searching");
    // Messages from another thread are not written at once but wait for the GUI thread. After the
    // join the old text is still there; processEvents then delivers both in the order they were
    // sent, so the second one remains.
    std::thread worker([&bar] {
        bar.setDurationString(60000, "first");
        bar.setDurationString(std::numeric_limits<std::uint64_t>::max(), "12 files found");
    });
    worker.join();
    EXPECT_EQ(bar.get_string(), "Searching");
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.get_string(), "12 files found");
    QTest::qWait(50);  // the clamped duration is long, not wrapped to a negative or tiny one
    EXPECT_EQ(bar.get_string(), "12 files found");
    bar.setDurationString(30, "short");
    EXPECT_EQ(bar.get_string(), "short");
    // The message with 30 milliseconds has to vanish by itself. The wait keeps events running and
    // allows 2000 milliseconds, so a slow machine does not fail the test.
    EXPECT_TRUE(QTest::qWaitFor([&bar] { return bar.get_string().isEmpty(); }, 2000));

    // The message is still waiting when its status bar is deleted. Nothing is compared here: the
    // test passes if processing the events does not touch the destroyed object.
    auto* gone = new XStatusBar;
    std::thread late([gone] { gone->setDurationString(10, "late"); });
    late.join();
    delete gone;
    QCoreApplication::processEvents();
}

TEST(XStatusBar, AddWidgetGoesLeftAndReturnsNull) {
    XStatusBar bar;
    auto* label = new QLabel("12 files");
    // The result is a null pointer even though the label was added, so it cannot be used for
    // chaining, unlike the one from XSplitter::add_widget.
    EXPECT_EQ(bar.add_widget(label), nullptr);
    EXPECT_EQ(label->parentWidget(), &bar);
}

TEST(XSlider, RangeCheckedAndSilentSetting) {
    vektest::CaptureLogger log;
    XSlider slider(Qt::Horizontal);
    slider.set_args(Qt::Horizontal, 0, 100, 10);
    QList<int> values;
    slider.listenerValueChanged += [&values](int v) { values.append(v); };
    // A value outside the range is refused and logged, not moved to the nearest end: the slider
    // stays at 10 where a plain Qt slider would go to 100.
    slider.setValue(150, true);
    EXPECT_EQ(slider.value(), 10);
    EXPECT_TRUE(log->waitFor("XSlider::setValue, val:150 out of bounds 0....100"));
    // The false silences this one call only.
    slider.setValue(40, false);
    EXPECT_EQ(slider.value(), 40);
    EXPECT_TRUE(values.isEmpty());
    // A user's move fires again.
    slider.resize(200, 30);
    slider.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    QTest::keyClick(&slider, Qt::Key_Right);
    // The key moves the slider one step, from 40 to 41. The list holds just this value, so neither
    // the refused 150 nor the silent 40 was reported.
    EXPECT_EQ(values, QList<int>({41}));
}

// The result is the maximum minus the value and the minimum plays no part in it: in the range 10
// to 100 the value 20 gives 80, while mirroring within the range would give 90.
TEST(XSlider, ReversedValueIsMaximumMinusValue) {
    const struct {
        int minimum, maximum, value, expected;
    } rows[] = {{0, 100, 20, 80}, {10, 100, 20, 80}, {0, 10, 0, 10}};
    for (const auto& row : rows) {
        XSlider slider;
        EXPECT_EQ(slider.orientation(), Qt::Vertical);
        slider.setRange(row.minimum, row.maximum);
        int fired = 0;
        slider.listenerValueChanged += [&fired](int) { ++fired; };
        slider.set_value_revers(row.value, false);
        EXPECT_EQ(slider.value(), row.expected) << row.minimum << " " << row.maximum;
        EXPECT_EQ(fired, 0);
    }
    vektest::CaptureLogger log;
    XSlider slider;
    slider.setRange(10, 100);
    // The check applies to the value as given, before it is reversed. 100 - 5 = 95 would lie
    // inside the range, yet 5 is below the minimum of 10 and is refused.
    slider.set_value_revers(5, true);
    EXPECT_TRUE(log->waitFor("XSlider::set_value_revers, val:5 out of bounds 10....100"));
}

TEST(XSliderDouble, PositionsAndRealValues) {
    vektest::CaptureLogger log;
    XSliderDouble slider;
    // The slider has 100000 positions, numbered from 0 to 99999, onto which the real range is
    // spread.
    EXPECT_EQ(slider.maximum(), 99999);
    slider.set_values(0.0, 1.0, 0.0, false);
    QList<double> reals;
    slider.listenerValueDouble += [&reals](double v) { reals.append(v); };
    slider.set_current(0.5, true);
    EXPECT_EQ(slider.value(), 50000);
    ASSERT_EQ(reals.size(), 1);
    EXPECT_DOUBLE_EQ(reals.at(0), 0.5);
    slider.set_current(1.0, false);
    EXPECT_EQ(slider.value(), 99999);
    // The real value is kept beside the position and not read back from it. No single scale from
    // zero gives both 0.5 at position 50000 and 1.0 at position 99999.
    EXPECT_EQ(slider.val_current(), 1.0);
    EXPECT_EQ(reals.size(), 1);
    slider.set_current(1.5, true);
    EXPECT_EQ(slider.value(), 99999);
    EXPECT_TRUE(log->waitFor("XSliderDouble::set_current, x:1.5"));
    // A minimum above the maximum is refused as a whole: both limits keep their earlier values, 0
    // and 1.
    slider.set_values(2, 1, 1.5, true);
    EXPECT_TRUE(log->waitFor("XSliderDouble::set_values, valMin:2"));
    EXPECT_EQ(slider.get_min(), 0.0);
    EXPECT_EQ(slider.get_max(), 1.0);
    // In the range -1 to 1 the value 0 lies in the middle, which is position 50000 again.
    slider.set_values(-1, 1, 0, true);
    EXPECT_EQ(slider.value(), 50000);
    EXPECT_DOUBLE_EQ(reals.last(), 0.0);
}

// These are the cases in which the conversion has no span to work with: limits that are equal, or
// fewer than two positions. They have to end at position 0 instead of dividing by zero.
TEST(XSliderDouble, EmptyRangesGivePositionZero) {
    const struct {
        const char* name;
        double min, max;
        int range;
    } rows[] = {{"min equals max", 3.0, 3.0, 100000},
                {"one position", 0.0, 1.0, 1},
                {"no position", 0.0, 1.0, 0}};
    for (const auto& row : rows) {
        XSliderDouble slider;
        // Starting at 500 makes the 0 a result of set_current or the new range and not just the
        // slider's initial value.
        slider.setValue(500, false);
        slider.set_min(row.min);
        slider.set_max(row.max);
        slider.set_range(row.range);
        slider.set_current(row.max, false);
        EXPECT_EQ(slider.value(), 0) << row.name;
    }
}

TEST(XProgressBar, StatusProgressSlidersScreenshot) {
    vek::XPanel window(Qt::Vertical);
    auto* progress = window.add(new vek::XProgressBar(0, 100, 0), true);
    auto* slider = window.add(new XSlider(Qt::Horizontal), false);
    slider->set_args(Qt::Horizontal, 0, 100, 70);
    auto* status = window.add(new XStatusBar(), false);
    status->set_line(QColor(Qt::red), 2);
    status->set_string("3 of 10 folders searched");
    window.resize(320, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The value is set outside the GUI thread, so the bar is read only after the events have been
    // processed.
    std::thread worker([progress] { progress->set_the_value(30); });
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(progress->value(), 30);
    const QImage shot = vektest::grabScreen(&window, "status_progress_sliders");
    const QPoint origin = progress->mapTo(&window, QPoint(0, 0));
    const int y = origin.y() + progress->height() / 2;
    // At 30 percent, the point at 10 percent of the width lies in the filled part and the one at
    // 60 percent beyond it. Comparing the two with each other keeps the test independent of the
    // style's colours.
    const QColor filled = shot.pixelColor(origin.x() + progress->width() * 10 / 100, y);
    const QColor empty = shot.pixelColor(origin.x() + progress->width() * 60 / 100, y);
    EXPECT_NE(filled, empty);
}

}  // namespace
