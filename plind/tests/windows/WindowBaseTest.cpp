// The window side every window carries: stored bounds and their repair, full-screen state in
// the node, the seventeen standard actions, lookup and remapping of hot keys from
// "ActionsGlobal", the action listing and the window icon.
#include "WindowEnv.h"

#include "vek/XNode.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XMainWindow.h"
#include "vek/plind/XTools.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <vector>

using vektest::WindowEnv;

namespace {

// Counts restore_state and exposes the node operations.
class CountingWindow : public vek::XMainWindow {
public:
    // The counter is needed next to the pointer: a null pointer alone could mean either no call or
    // a call without a node.
    int restored = 0;
    vek::XNode* restoredWith = nullptr;
    using AbstractWindow::getCreateNodeConfigWin;
    using AbstractWindow::saveStateToXml;

protected:
    // The base version is not called, so the tests see when a restore is asked for and with which
    // node, without its effects.
    void restore_state(vek::XNode* node) override {
        ++restored;
        restoredWith = node;
    }
};

// The full screen area including any task bar, not just the part available to windows.
QRect screen() { return QGuiApplication::primaryScreen()->geometry(); }

TEST(AbstractWindow, StoredBoundsWinUnlessMalformed) {
    struct Case {
        const char* stored;  // nullptr: no attribute
        QRect expected;
        // A valid text stays exactly as it was written, odd separators included. Only a missing or
        // malformed one is replaced by the requested bounds.
        const char* storedAfter;
        bool warns;
    };
    const QRect request(50, 60, 200, 100);
    // Commas and blanks in any mixture count as one separator, so "10 , 20,,300  400" still gives
    // four numbers. A wrong number of parts, text, a size of zero or less and a value too large
    // for an int are malformed. A missing attribute is normal and gives no warning, but an empty
    // one does.
    const std::vector<Case> cases = {
        {"10,20,300,400", QRect(10, 20, 300, 400), "10,20,300,400", false},
        {"10 , 20,,300  400", QRect(10, 20, 300, 400), "10 , 20,,300  400", false},
        {nullptr, request, "50,60,200,100", false},
        {"10,20,300", request, "50,60,200,100", true},
        {"10,20,300,400,5", request, "50,60,200,100", true},
        {"10,20,abc,400", request, "50,60,200,100", true},
        {"10,20,0,400", request, "50,60,200,100", true},
        {"10,20,-300,400", request, "50,60,200,100", true},
        {"10,20,1000000000000,400", request, "50,60,200,100", true},
        {"", request, "50,60,200,100", true},
    };
    WindowEnv env;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored == nullptr ? "missing" : c.stored);
        CountingWindow w;
        // Each case gets a new node through the rising number, so nothing stored by the case
        // before is found. The call also ties the node to the window: setBounds() takes no node
        // but reads and writes this one.
        vek::XNode* node = w.getCreateNodeConfigWin(env.app, "Window", QString::number(++n));
        if (c.stored != nullptr) node->setString("bounds", c.stored);
        // Warnings add up over the whole test. Remembering the count lets each case look only at
        // its own.
        const int warnsBefore = env.warnings().size();
        w.setBounds(request);
        EXPECT_EQ(w.getBounds(), c.expected);
        // The default "-" would show up if the attribute were missing, so it cannot be confused
        // with a stored empty text.
        EXPECT_EQ(node->getString("bounds", "-"), c.storedAfter);
        // Malformed bounds still lead to exactly one restore, just like valid ones.
        EXPECT_EQ(w.restored, 1);
        EXPECT_EQ(w.restoredWith, node);
        const QStringList warns = env.warnings().mid(warnsBefore);
        if (c.warns) {
            ASSERT_EQ(warns.size(), 1) << warns.join("|").toStdString();
            EXPECT_TRUE(warns[0].contains("AbstractWindow::setBounds")) << warns[0].toStdString();
            // The warning names the path of the node, so the bad entry can be found in the
            // configuration.
            EXPECT_TRUE(warns[0].contains(node->getQuery())) << warns[0].toStdString();
        } else {
            EXPECT_TRUE(warns.isEmpty()) << warns.join("|").toStdString();
        }
    }
}

TEST(AbstractWindow, BoundsWithoutNodeZeroSizeAndScreenFitting) {
    WindowEnv env;
    CountingWindow w;
    w.setBounds(30, 40, 250, 150);
    EXPECT_EQ(w.getBounds(), QRect(30, 40, 250, 150));
    EXPECT_EQ(w.restored, 1);
    // Without a node the restore still runs, so an override has to cope with a null pointer.
    EXPECT_EQ(w.restoredWith, nullptr);

    // Zero width or height: a warning, nothing moves, no restore.
    const QStringList before = env.warnings();
    // A zero width and a zero height are tried separately, since either one alone must be enough
    // to reject the request.
    w.setBounds(QRect(70, 80, 0, 100));
    w.setBounds(QRect(70, 80, 100, 0));
    EXPECT_EQ(w.getBounds(), QRect(30, 40, 250, 150));
    EXPECT_EQ(w.restored, 1);
    const QStringList warns = env.warnings().mid(before.size());
    ASSERT_EQ(warns.size(), 2);
    EXPECT_EQ(warns[0], "AbstractWindow::setBounds, :70,80,0,100");

    // Outside the screen but small enough: moved to its corner; too large: the screen.
    const QRect s = screen();
    // Only the last 11 columns and rows of the requested window would lie on the screen. It keeps
    // its size but goes to the top left corner, not to the nearest edge.
    w.setBounds(s.right() - 10, s.bottom() - 10, 200, 100);
    EXPECT_EQ(w.getBounds(), QRect(s.topLeft(), QSize(200, 100)));
    // Three times the width and twice the height cannot fit at any position, so the window takes
    // the screen rectangle itself.
    w.setBounds(0, 0, s.width() * 3, s.height() * 2);
    EXPECT_EQ(w.getBounds(), s);
}

TEST(AbstractWindow, FullScreenStateInTheNode) {
    WindowEnv env;
    CountingWindow w;
    vek::XNode* node = w.getCreateNodeConfigWin(env.app, "Window", "main");
    node->setString("bounds", "1,2,300,200");
    // The stored bounds win over this request, so the node still holds "1,2,300,200" when the
    // window goes to full screen.
    w.setBounds(5, 5, 320, 240);
    w.show_full_screen();
    ASSERT_TRUE(w.is_full_screen());
    w.saveStateToXml();
    EXPECT_EQ(node->getString("fullScreen", ""), "true");
    // In full screen only the flag is saved. Writing the bounds as well would replace the normal
    // size with that of the screen, and the window could not return to it.
    EXPECT_EQ(node->getString("bounds", ""), "1,2,300,200");

    w.showNormal();
    ASSERT_FALSE(w.is_full_screen());
    w.saveStateToXml();
    EXPECT_EQ(node->getString("fullScreen", ""), "false");
    // Back in normal state the bounds are saved again. They are compared with the actual ones and
    // not with fixed numbers, because the window system may have placed the window differently.
    EXPECT_EQ(node->getString("bounds", ""), vek::qt::toString(w.getBounds()));
}

TEST(AbstractWindow, ShowWindowFollowsTheStoredFlag) {
    struct Case {
        const char* stored;
        bool argument;
        bool full;
    };
    // A stored flag beats the argument even when it is unreadable: "banana" and the empty text
    // count as false although the argument is true. The large number counts as true. The argument
    // is used only when the attribute is missing.
    const std::vector<Case> cases = {
        {"true", false, true},   {"on", false, true},
        {"false", true, false},  {nullptr, true, true},
        {nullptr, false, false}, {"banana", true, false},
        {"", true, false},       {"1000000000000", false, true},
    };
    WindowEnv env;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored == nullptr ? "missing" : c.stored);
        CountingWindow w;
        vek::XNode* node = w.getCreateNodeConfigWin(env.app, "Window", QString::number(++n));
        if (c.stored != nullptr) node->setString("fullScreen", c.stored);
        w.showWindow(c.argument);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.is_full_screen(), c.full);
    }
    // Without a node the argument decides.
    CountingWindow w;
    w.showWindow(true);
    EXPECT_TRUE(w.is_full_screen());
}

struct ExpectedAction {
    // An empty text stands for an action without an object name, and likewise for one without a
    // key.
    const char* name;
    const char* keys;
};

TEST(AbstractWindow, SeventeenStandardActionsInOrder) {
    WindowEnv env;
    vek::XMainWindow w;
    const std::vector<ExpectedAction> expected = {
        {"vek.tools.log.line.debug", "Ctrl+D"},
        {"vek.tools.log.line.info", "Ctrl+I"},
        {"vek.tools.stats", "Ctrl+P"},
        {"vek.win.panel.drawLines", "Ctrl+Alt+P"},
        {"vek.tools.log.console", "Ctrl+K"},
        {"vek.tools.log.window.pause", "Ctrl+Space"},
        {"", ""},  // quit
        {"vek.win.close2", "Ctrl+W"},
        {"", "Ctrl+Alt+Q"},  // hard quit
        {"vek.win.fullScreen.toggle", "Ctrl+Shift+F"},
        {"vek.tools.log.window.toggle", "Ctrl+L"},
        {"vek.tools.log.clear", ""},
        {"vek.win.about", "Alt+A"},
        {"vek.win.env", "Ctrl+Alt+E"},
        {"vek.win.help", "F1"},
        {"vek.win.control", "Ctrl+F1"},
        {"vek.win.debug", "Ctrl+Shift+D"},
    };
    const QList<QAction*> actions = w.actions();
    // The sizes must agree before the loop uses the position in one list as an index into the
    // other.
    ASSERT_EQ(actions.size(), int(expected.size()));
    for (int i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        auto* action = dynamic_cast<vek::XAction*>(actions[i]);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName(), expected[size_t(i)].name);
        EXPECT_EQ(action->shortcut(), QKeySequence(expected[size_t(i)].keys));
        // The window is the parent of its actions, so they are deleted together with it.
        EXPECT_EQ(action->parent(), &w);
    }
    // The list leaves out the two actions without a name: 17 - 2 = 15.
    EXPECT_EQ(w.listActionNames().size(), 15);
    EXPECT_FALSE(w.listActionNames().contains("vek.win.close"));
    w.setCloseOnKeyEscape();
    // Escape comes as an additional action, 17 + 1 = 18, and does not replace Ctrl+W, which
    // belongs to "vek.win.close2".
    EXPECT_EQ(w.actions().size(), 18);
    EXPECT_EQ(w.actionByName("vek.win.close")->shortcut(), QKeySequence(Qt::Key_Escape));
}

TEST(AbstractWindow, ActionLookupAndKeyReplacement) {
    WindowEnv env;
    vek::XMainWindow w;
    // The text given here is not the object name. The action stays nameless, so a lookup of the
    // empty name has a possible match and must still return null.
    auto* unnamed = new vek::XAction(&w, "unnamed");
    w.addAction(unnamed);
    EXPECT_EQ(w.actionByName(""), nullptr);
    EXPECT_EQ(w.actionByName("no.such.action"), nullptr);
    vek::XAction* close2 = w.actionByName("vek.win.close2");
    ASSERT_NE(close2, nullptr);

    EXPECT_TRUE(w.replaceActionKey("vek.win.close2", "Ctrl+E"));
    EXPECT_EQ(close2->shortcut(), QKeySequence("Ctrl+E"));
    // The key can also be given as a number that combines modifier and key. The pointer fetched
    // earlier stays valid, since only the shortcut of the action changes.
    EXPECT_TRUE(w.replaceActionKey("vek.win.close2", int(Qt::CTRL | Qt::Key_R)));
    EXPECT_EQ(close2->shortcut(), QKeySequence("Ctrl+R"));
    EXPECT_FALSE(w.replaceActionKey("no.such.action", "Ctrl+E"));
    // The window does have actions with an empty name, yet the empty name must not select one of
    // them.
    EXPECT_FALSE(w.replaceActionKey("", int(Qt::Key_F4)));

    int called = 0;
    vek::XAction* hot = w.addHotKeyMethod(Qt::Key_F7, [&called] { ++called; });
    EXPECT_EQ(hot->objectName(), "vek.hotkey");
    hot->trigger();
    EXPECT_EQ(called, 1);
}

TEST(AbstractWindow, RemapFromActionsGlobal) {
    WindowEnv env;
    vek::XNode* actions = env.app->createNode("ActionsGlobal", "");
    // A null pointer leaves the attribute out altogether, which is a different case from storing
    // an empty text.
    auto child = [actions](const char* type, const char* name, const char* keys) {
        vek::XNode* n = actions->createNode(type, "");
        if (name != nullptr) n->setString("name", name);
        if (keys != nullptr) n->setString("keySequence", keys);
    };
    child("Action", "vek.win.close", "Ctrl+Q");
    // The node type does not matter, only the name does. "Ctrl+Bogus" is no valid key, so the help
    // action ends up without a shortcut, just like the about action whose node has no key at all.
    // The unknown name and the nameless node are passed over without a warning.
    child("Other", "vek.win.help", "Ctrl+Bogus");
    child("Action", "vek.win.about", nullptr);
    child("Action", "no.such.action", "F9");
    child("Action", nullptr, "F8");

    vek::XMainWindow w;
    w.setCloseOnKeyEscape();
    std::vector<QKeySequence> before;
    // The keys are remembered by position. This works because remapping changes shortcuts but
    // neither adds nor reorders actions.
    for (QAction* a : w.actions()) before.push_back(a->shortcut());
    w.remapActionKeys();

    EXPECT_EQ(w.actionByName("vek.win.close")->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_TRUE(w.actionByName("vek.win.help")->shortcut().isEmpty());
    EXPECT_TRUE(w.actionByName("vek.win.about")->shortcut().isEmpty());
    const QList<QAction*> after = w.actions();
    for (int i = 0; i < after.size(); ++i) {
        const QString name = after[i]->objectName();
        if (name == "vek.win.close" || name == "vek.win.help" || name == "vek.win.about") continue;
        EXPECT_EQ(after[i]->shortcut(), before[size_t(i)]) << name.toStdString();
    }
    EXPECT_TRUE(env.warnings().isEmpty());

    // The remapped key works as a real key press.
    ASSERT_TRUE(WindowEnv::showActive(&w));
    // Escape was the key of this action until the remapping, so it must no longer close the
    // window.
    WindowEnv::press(&w, "Esc");
    EXPECT_TRUE(w.isVisible());
    WindowEnv::press(&w, "Ctrl+Q");
    EXPECT_FALSE(w.isVisible());
}

TEST(AbstractWindow, RemapWithoutNodesWarnsAndKeepsTheKeys) {
    WindowEnv env;
    vek::XMainWindow w;
    w.remapActionKeys();
    // The whole list is compared, so this also shows that creating the window gave no warning.
    EXPECT_EQ(env.warnings(), QStringList{"AbstractWindow::remapActionKeys, nActions == nullptr"});

    // Taking away the application node leads to the other early exit with its own warning. In both
    // cases the keys stay as they were.
    env.gui.kernel->setNodeApp(nullptr);
    w.remapActionKeys();
    EXPECT_EQ(env.warnings().last(), "AbstractWindow::remapActionKeys, nApp == nullptr");
    EXPECT_EQ(w.actionByName("vek.win.close2")->shortcut(), QKeySequence("Ctrl+W"));
}

TEST(AbstractWindow, ShowActionsCountsEachNameOnce) {
    WindowEnv env;
    vek::XMainWindow w;
    // This second action shares its name with the standard about action. The listing must show the
    // name once, so the total stays at 15 although 16 named actions exist.
    auto* twin = new vek::XAction(&w);
    twin->setObjectName("vek.win.about");
    twin->setShortcut(QKeySequence("F12"));
    w.addAction(twin);
    // Lines written while the window was built are flushed out and dropped, so the search below
    // only sees the listing.
    env.log.flush();
    env.log->clear();
    w.showActions(2);
    env.log.flush();
    const QList<vektest::CapturedLine> lines = env.log->lines();
    // The value -1 means that no header was found, and the assertion then stops the test before it
    // is used as an index.
    int header = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].text == "AbstractWindow, XActions-total:15") header = i;
    ASSERT_GE(header, 0);
    EXPECT_EQ(lines[header].space, 2u);
    QStringList listed;
    // The entries stand four columns further in than the header, 6 against 2. The first line with
    // another indent ends the list.
    for (int i = header + 1; i < lines.size() && lines[i].space == 6; ++i) listed << lines[i].text;
    ASSERT_EQ(listed.size(), 15);
    // An action without a key is listed with empty braces.
    EXPECT_EQ(listed.first(), "vek.tools.log.clear {}");
    // The later of two actions with one name is listed.
    EXPECT_TRUE(listed.contains("vek.win.about {F12}"));
    EXPECT_TRUE(listed.contains("vek.win.close2 {Ctrl+W}"));
    // Sorting a copy and comparing it with the listing proves the order without spelling out all
    // the names.
    QStringList sorted = listed;
    sorted.sort();
    EXPECT_EQ(listed, sorted);
}

TEST(AbstractWindow, IconFromResourceOrWarning) {
    WindowEnv env;
    vek::XMainWindow w;
    EXPECT_FALSE(w.windowIcon().isNull());
    EXPECT_TRUE(w.set_icon(":/res/icons/vk_64x64.png", QSize(64, 64)));
    // The cache key identifies the icon. It must be the same after the failed call, which shows
    // that a missing file does not remove the icon in use.
    const qint64 key = w.windowIcon().cacheKey();
    EXPECT_FALSE(w.set_icon(":/res/icons/no-such-icon.png", QSize(64, 64)));
    EXPECT_EQ(w.windowIcon().cacheKey(), key);
    const QStringList warns = env.warnings();
    ASSERT_FALSE(warns.isEmpty());
    EXPECT_TRUE(warns.last().startsWith("AbstractWindow::set_icon, icon"))
        << warns.last().toStdString();
    EXPECT_TRUE(warns.last().contains(":/res/icons/no-such-icon.png"));
}

TEST(AbstractWindow, NamesTitlesAndKinds) {
    WindowEnv env;
    vek::XMainWindow w;
    EXPECT_EQ(w.getName(), "DefaultMain");
    EXPECT_TRUE(w.isName("DefaultMain"));
    EXPECT_EQ(w.toString(), "XMainWindow@DefaultMain");
    // Without a name the text form also drops the "@" separator.
    w.setName("");
    EXPECT_FALSE(w.hasName());
    EXPECT_EQ(w.toString(), "XMainWindow");
    w.setTitle("one");
    EXPECT_EQ(w.title(), "one");
    w.setTitleStd("two");
    EXPECT_EQ(w.windowTitle(), "two");
    EXPECT_TRUE(w.isWindow());
    EXPECT_FALSE(w.isDialog());
    EXPECT_TRUE(w.isAbstractWin(&w));
    EXPECT_FALSE(w.isAbstractWin(nullptr));
    EXPECT_EQ(w.vekType(), "XMainWindow");
    w.setDeleteOnClose(true);
    EXPECT_TRUE(w.isDeleteOnClose());
    // The setting is taken back because the window lives on the stack, and deleting it on close
    // would be an error.
    w.setDeleteOnClose(false);

    // With an empty second argument the page itself becomes the home page. With two values each
    // keeps its own, as the next call shows.
    w.setHtmlHelpPage(":/res/html/index.html", "");
    EXPECT_EQ(w.getHtmlHelpHome(), ":/res/html/index.html");
    w.setHtmlHelpPage("a", "b");
    EXPECT_EQ(w.getHtmlHelpPage(), "a");
    EXPECT_EQ(w.getHtmlHelpHome(), "b");
    EXPECT_EQ(w.contentPanel(), nullptr);
    // Creating the panel also installs it as the central widget, so all the ways to reach it must
    // give the same pointer.
    vek::XMainPanel* panel = w.createContentPanel(true);
    EXPECT_EQ(w.contentPanel(), panel);
    EXPECT_EQ(&w.main_panel(), panel);
    EXPECT_EQ(w.centralWidget(), panel);
}

}  // namespace

namespace {

// Makes the protected update call reachable for the test.
class UpdatingWindow : public vek::XMainWindow {
public:
    using AbstractWindow::updateInGuiThread;
};

TEST(AbstractWindow, UpdateInGuiThreadFiresTheUpdateList) {
    WindowEnv env;
    UpdatingWindow w;
    int updates = 0;
    w.listenerUpdate += [&updates] { ++updates; };
    EXPECT_TRUE(w.updateInGuiThread());
    EXPECT_TRUE(w.updateInGuiThread());
    // No event loop runs between the calls and this check, so in the GUI thread the listeners are
    // called directly, once per call.
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(w.isToolWindow());
}

}  // namespace
