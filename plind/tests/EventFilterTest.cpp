// The application-wide event filter on the test application: general filters that swallow
// events, event printing for debugging, and the stored debug settings.
#include "vek/plind/event/EventFilter.h"

#include "vek/LogLevel.h"
#include "vek/XNode.h"
#include "vek/plind/event/XFilterQEvents.h"

#include "CaptureAppender.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using vek::EventFilter;
using vek::XFilterQEvents;

namespace {

// Counts the key presses and mouse presses that reach it.
class Probe : public QWidget {
public:
    // Raised only when an event passes the application's filters and is delivered, so a test reads
    // it to tell a swallowed event from a delivered one.
    int keys = 0;
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// A filter installed on the application for one test.
struct Installed {
    Installed() {
        // The log lines carry this name, as in "EventFilter@KernelGUI", so the expected texts
        // below depend on it.
        filter.setObjectName("KernelGUI");
        qApp->installEventFilter(&filter);
    }
    // The destructor body runs before the member filter is destroyed, so the application has let
    // go of the filter by the time it dies.
    ~Installed() { qApp->removeEventFilter(&filter); }
    EventFilter filter;
};

// Returning true stops an event from going further. The release half of a key click has another
// type and still passes.
bool swallowKeys(QObject*, QEvent* event) { return event->type() == QEvent::KeyPress; }

// Flushes first so that lines logged so far can be read, then keeps the event level only. The
// recorded indent is put back as blanks: space 4 with the text "QWidget@top" becomes "
// QWidget@top", which lets a test compare the nesting too.
QStringList eventLines(vektest::CaptureLogger& log) {
    log.flush();
    QStringList out;
    for (const vektest::CapturedLine& line : log->lines())
        if (line.level == vek::LOG_EVENT) out << QString(line.space, ' ') + line.text;
    return out;
}

}  // namespace

TEST(EventFilter, GeneralFilterSwallowsKeyPressesUntilRemoved) {
    // Locals die in reverse order, so the capture outlives both the probe and the installed
    // filter.
    vektest::CaptureLogger log;
    Installed installed;
    Probe probe;
    probe.show();

    ASSERT_TRUE(installed.filter.add_general_filter("keys", &swallowKeys));
    // A click is a press and a release. Only the press raises the counter, and the filter takes it
    // before the widget sees it.
    QTest::keyClick(&probe, Qt::Key_A);
    EXPECT_EQ(probe.keys, 0);
    log.flush();
    bool filteredLine = false;
    for (const vektest::CapturedLine& line : log->lines()) {
        if (line.text == "EventFilter@KernelGUI => KeyPress (6), FILTERED!") {
            filteredLine = true;
            EXPECT_EQ(line.level, unsigned(vek::LOG_DEBUG));
            EXPECT_EQ(line.space, 4u);
        }
    }
    EXPECT_TRUE(filteredLine);

    // Removal takes the filter out for real: the key reaches the widget again.
    EXPECT_TRUE(installed.filter.remove_general_filter("keys"));
    // The refused second removal below depends on this: the name is gone, so asking for it again
    // returns false.
    EXPECT_EQ(installed.filter.size(), 0u);
    QTest::keyClick(&probe, Qt::Key_B);
    EXPECT_EQ(probe.keys, 1);
    EXPECT_FALSE(installed.filter.remove_general_filter("keys"));
}

TEST(EventFilter, BadNamesAreRefusedAndTheCountStays) {
    vektest::CaptureLogger log;
    EventFilter filter;
    int firstCalls = 0;
    // This filter counts its calls and returns false, which lets the event through. It can
    // therefore be told apart from swallowKeys, which returns true for a key press.
    ASSERT_TRUE(filter.add_general_filter("one", [&](QObject*, QEvent*) {
        ++firstCalls;
        return false;
    }));
    // An empty name and a name already in use are both refused, and the size stays 1.
    EXPECT_FALSE(filter.add_general_filter("", &swallowKeys));
    EXPECT_FALSE(filter.add_general_filter("one", &swallowKeys));
    EXPECT_EQ(filter.size(), 1u);
    EXPECT_FALSE(filter.remove_general_filter(""));
    EXPECT_FALSE(filter.remove_general_filter("two"));
    EXPECT_EQ(filter.size(), 1u);

    // The duplicate did not replace the first filter.
    QObject target;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // The filter is called directly here, without being installed. Had the refused swallowKeys
    // taken the place of "one", the result would be true and firstCalls would stay 0.
    EXPECT_FALSE(filter.eventFilter(&target, &key));
    EXPECT_EQ(firstCalls, 1);
    // A missing receiver or a missing event gives false, so neither counts as filtered.
    EXPECT_FALSE(filter.eventFilter(nullptr, &key));
    EXPECT_FALSE(filter.eventFilter(&target, nullptr));

    log.flush();
    // Each refusal logs its own message exactly once, with the offending name in quotes.
    for (const char* text : {"EventFilter::add_general_filter, '' not a valid filter name",
                             "EventFilter::add_general_filter, 'one' already present",
                             "EventFilter::remove_general_filter, '' not a valid filter name",
                             "EventFilter::remove_general_filter, 'two' not found !"})
        EXPECT_EQ(log->count(text), 1) << text;
}

TEST(EventFilter, DebugOutputNeedsAList) {
    vektest::CaptureLogger log;
    Installed installed;
    Probe probe;
    probe.show();
    // Debug output is switched on, but both lists are empty, so the click prints no event line.
    // The press still reaches the widget, because printing does not swallow.
    installed.filter.setDebug(2);
    QTest::mouseClick(&probe, Qt::LeftButton);
    EXPECT_TRUE(eventLines(log).isEmpty());
    EXPECT_EQ(probe.presses, 1);
}

TEST(EventFilter, WhiteListWinsOverBlackList) {
    vektest::CaptureLogger log;
    Installed installed;
    Probe probe;
    probe.setObjectName("probe");
    probe.show();
    installed.filter.setDebug(2);
    // The press stands in both lists and the release only in the black one. One printed line, for
    // the press, shows that the white list alone decides once it has entries.
    installed.filter.set_whiteList({QEvent::MouseButtonPress});
    installed.filter.set_blackList({QEvent::MouseButtonPress, QEvent::MouseButtonRelease});
    QTest::mouseClick(&probe, Qt::LeftButton);
    // The filter's own object name, its general filters, the receiver and the event.
    EXPECT_EQ(eventLines(log),
              QStringList{"EventFilter@KernelGUI[0], From:Probe@probe, MouseButtonPress"});
    EXPECT_EQ(probe.presses, 1);
}

TEST(EventFilter, HierarchyModePrintsTheAncestors) {
    vektest::CaptureLogger log;
    Installed installed;
    QWidget top;
    top.setObjectName("top");
    QWidget middle(&top);
    // Created on the heap because its parent, middle, deletes it.
    auto* probe = new Probe;
    probe->setParent(&middle);
    probe->setObjectName("inner");
    top.show();

    XFilterQEvents settings;
    // 6 turns on the hierarchy mode, while the value 2 used in the other tests gives a single line
    // per event.
    settings.debugOutput = 6;
    settings.flagWhiteList = true;
    settings.TypeQEvents = {QEvent::MouseButtonPress};
    installed.filter.set_what_you_see(settings);
    EXPECT_TRUE(installed.filter.isDebugHierarchy());
    QTest::mousePress(probe, Qt::LeftButton);
    // The outermost ancestor comes first and each level is indented by four more blanks: 0, 4, 8,
    // 12. The middle widget has no object name, so its class name stands alone, and the event is
    // named only behind the receiver.
    EXPECT_EQ(eventLines(log), (QStringList{"EventFilter@KernelGUI[0]", "    QWidget@top",
                                            "        QWidget",
                                            "            From:Probe@inner => MouseButtonPress"}));
    // Pairs the press with its release, so the test does not end in the middle of a click.
    QTest::mouseRelease(probe, Qt::LeftButton);
}

TEST(EventFilter, SettingsWithoutOutputKeepTheLists) {
    vektest::CaptureLogger log;
    EventFilter filter;
    filter.setDebug(2);
    filter.set_blackList({3, 4});

    XFilterQEvents off;
    off.debugOutput = 0;
    // This type must not show up in either list afterwards: with output 0 the record switches
    // debugging off and its types are ignored.
    off.TypeQEvents = {7};
    filter.set_what_you_see(off);
    EXPECT_FALSE(filter.isDebug());
    EXPECT_EQ(filter.get_blackList(), (EventFilter::TypeSet{3, 4}));
    EXPECT_TRUE(filter.get_whiteList().empty());

    filter.setDebug(2);
    // The record is built from the filter's present state. The white list is empty and the black
    // list holds 3 and 4, so the flag is false and the types are those of the black list.
    const XFilterQEvents seen = filter.get_what_you_see();
    EXPECT_EQ(seen.debugOutput.load(), 2);
    EXPECT_FALSE(seen.flagWhiteList.load());
    EXPECT_EQ(seen.TypeQEvents, (std::unordered_set<int>{3, 4}));
    log.flush();
    EXPECT_TRUE(log->contains("XDiaVekControl::on_apply_QEvents - no"));

    // Drops the lines logged so far, so that the first debug line found below is the first one of
    // show_filter.
    log->clear();
    filter.show_filter(2);
    log.flush();
    QStringList shown;
    for (const vektest::CapturedLine& line : log->lines())
        if (line.level == vek::LOG_DEBUG) shown << QString(line.space, ' ') + line.text;
    shown.removeAll("");
    // Must be an assertion that ends the test, since the indexed reads below need these lines.
    ASSERT_GE(shown.size(), 4);
    EXPECT_EQ(shown[0], "  EventFilter [0]");
    EXPECT_EQ(shown[1], "      Debug Output BlackList [2]");
    shown = shown.mid(2, 2);
    // Sorted so that the comparison does not depend on the order in which the set hands out its
    // types.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"          MouseButtonDblClick", "          MouseButtonRelease"}));
}

TEST(EventFilter, SettingsRoundTripThroughTheNode) {
    vektest::CaptureLogger log;
    vek::XNode node;
    node.setType("QEventsDebug");

    XFilterQEvents stored;
    stored.debugOutput = 6;
    stored.flagWhiteList = false;
    // The repeated 2 collapses in the set, so three types come back.
    stored.TypeQEvents = {2, 3, 2, 12};
    stored.toNode(&node);
    ASSERT_TRUE(node.hasAttribute("base64"));

    XFilterQEvents read;
    read.fromNode(&node);
    EXPECT_EQ(read.debugOutput.load(), 6);
    EXPECT_FALSE(read.flagWhiteList.load());
    EXPECT_EQ(read.TypeQEvents, (std::unordered_set<int>{2, 3, 12}));
    EXPECT_TRUE(read.isEnabled());
    EXPECT_TRUE(read.isTreeConsole());

    // An empty array keeps the types the record had.
    XFilterQEvents none;
    none.debugOutput = 2;
    none.flagWhiteList = true;
    none.toNode(&node);
    // Only the types are kept. The other two fields follow the stored record: the output goes from
    // 6 to 2 and the flag from false to true.
    read.fromNode(&node);
    EXPECT_EQ(read.debugOutput.load(), 2);
    EXPECT_TRUE(read.flagWhiteList.load());
    EXPECT_EQ(read.TypeQEvents, (std::unordered_set<int>{2, 3, 12}));

    // Without the attribute nothing changes.
    vek::XNode bare;
    read.fromNode(&bare);
    EXPECT_EQ(read.debugOutput.load(), 2);
}

TEST(EventFilter, DamagedStoredSettingsChangeNothing) {
    vektest::CaptureLogger log;
    vek::XNode logger;
    logger.setType("Logger");
    // Created below the Logger node so that the warning can name the full path,
    // "/Logger/QEventsDebug".
    vek::XNode* node = logger.createNode("QEventsDebug", "");
    XFilterQEvents record;
    record.debugOutput = 2;
    record.TypeQEvents = {5};
    for (const char* damaged : {"not base64 at all !", "MTIzLCA0NTY=", ""}) {
        // Cleared in every round, so that the warning count belongs to one damaged value alone.
        log->clear();
        node->setString("base64", damaged);
        record.fromNode(node);
        // A damaged value is refused as a whole: output, flag and types all keep what they had,
        // and one warning is logged.
        EXPECT_EQ(record.debugOutput.load(), 2) << damaged;
        EXPECT_TRUE(record.flagWhiteList.load()) << damaged;
        EXPECT_EQ(record.TypeQEvents, (std::unordered_set<int>{5})) << damaged;
        log.flush();
        int warnings = 0;
        for (const vektest::CapturedLine& line : log->lines())
            if (line.level == vek::LOG_WARN && line.text.contains("/Logger/QEventsDebug")) ++warnings;
        EXPECT_EQ(warnings, 1) << damaged;
    }
}
