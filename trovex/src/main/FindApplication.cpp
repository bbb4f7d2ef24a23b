/*
 * Starts the program, from the single-instance guard to the event loop. scandor loads the global
 * config from its node, asks for the language if needed, checks the command line, loads bookmarks
 * and programs, and only then builds the main window. The order matters: each early return leaves
 * the later stages untouched, and the quit listener that saves everything is added only once the
 * window exists. given_keys supplies both the key check and the start path, so the two see the
 * same arguments.
 */
#include "main/FindApplication.h"

#include "gui/WinFinder.h"
#include "gui/WinTray.h"
#include "gui/apps/XApp.h"
#include "gui/config/Bookmarks.h"
#include "gui/config/WinFinderConfig.h"
#include "gui/dia/DiaFirstMessage.h"

#include "vek/plind/KernelGUI.h"
#include "vek/plind/KernelGUIConfig.h"
#include "vek/plind/TestGuiContext.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XSearchMachines.h"
#include "vek/plind/XTools.h"

#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/Logger.h"
#include "vek/QuitSignals.h"
#include "vek/XNode.h"
#include "vek/XRunGuard.h"
#include "vek/inline/Logger_inline.h"

#include <QApplication>
#include <QSize>

#include <set>

namespace trovex {

namespace {

// An object at namespace scope, so scandor is registered under "app" during static initialisation,
// before main runs.
vek::TestGuiContextAdder registerApp(&FindApplication::scandor, QStringLiteral("app"), QString());

}  // namespace

// The directory is part of the key, so instances that use different directories can run side by
// side, while two on the same one exclude each other.
QString FindApplication::guard_key() {
    return QStringLiteral("scandor:") + vek::Vekron::get_absolute_dir().absolutePath();
}

// Takes the language from the root node; show_first_message can replace it later in the start.
bool FindApplication::setup_language(vek::KernelGUI& kernel) {
    vek::XTools::set_lang_path(QStringLiteral(":/trx/lang/lang.xml"));
    vek::XSearchMachines::set_resource_file(QStringLiteral(":/trx/search/search_machines.txt"));
    vek::Vekron* root = kernel.getNodeRoot();
    if (root == nullptr) nullPointerHandling("main", 211, QStringLiteral("nRoot == NULL"));
    vek::XNode::atomicWriteFullEmptyTags = true;
    vek::XTools::lang_ini(true);
    vek::XTools::set_lang(root->get_lang());
    vek::Logger::setLogLevelSimple(1);
    return true;
}

// Returns a copy of the kernel's items, with the first argument added at the end when it is a key.
// For "--file a.txt" that adds the key "file" with the value "a.txt".
std::vector<vek::CommandLineItem> FindApplication::given_keys(vek::KernelGUI& kernel) {
    std::vector<vek::CommandLineItem> items = kernel.getItems();
    // A user starts the program without a command word: a first argument "--key" is a key
    // that the command slot would otherwise swallow, with its value.
    if (vek::Kernel::argc >= 2 && vek::Kernel::argv != nullptr && vek::Kernel::argv[1] != nullptr) {
        const QString first = QString::fromUtf8(vek::Kernel::argv[1]);
        // A bare "--" has no key name and is skipped.
        if (first.startsWith(QLatin1String("--")) && first.size() > 2) {
            vek::CommandLineItem item{first.mid(2), QString()};
            if (vek::Kernel::argc >= 3 && vek::Kernel::argv[2] != nullptr) {
                const QString value = QString::fromUtf8(vek::Kernel::argv[2]);
                // A second argument that is itself a key is not a value: "--logExit --file" gives
                // "logExit" an empty value.
                if (!value.startsWith(QLatin1String("--"))) item.value = value;
            }
            items.push_back(item);
        }
    }
    return items;
}

// Names are compared exactly, so "File" is refused where "file" passes. A new key has to be added
// to this list, or scandor ends with 1 as soon as someone uses it.
bool FindApplication::check_keys(vek::KernelGUI& kernel) {
    static const char* const known[] = {"file",
                                        "cfg",
                                        "logExit",
                                        "logQuit",
                                        "VEKSTYLE",
                                        "VEKDEBUG_EVENT",
                                        "VEKDEBUG_DRAW_LAYOUT",
                                        "logLevel",
                                        "logFile",
                                        "logDir",
                                        "logConsole",
                                        "logTrailler",
                                        "logFileLen",
                                        "logRotate"};
    std::set<QString> declared;
    for (const char* key : known) declared.insert(QString::fromLatin1(key));
    if (!kernel.checkKeys()) return false;
    // A mistyped key would otherwise be dropped without a word.
    for (const vek::CommandLineItem& item : given_keys(kernel)) {
        if (declared.count(item.key) == 0) {
            vek::logErrorF("FindApplication::scandor, unknown key '$'", item.key);
            return false;
        }
    }
    return true;
}

// Runs from the quit listener, which is added after Bookmarks::ini, so the save cannot come before
// the bookmarks were set up.
void FindApplication::on_application_exit(vek::XNode* nConfig) {
    config.toNode(nConfig);
    Bookmarks::save();
    WinTray::deleteInstance();
}

void FindApplication::on_hotkey_cycle_previews() {
    // 0 would cycle on every plain key: it means off.
    if (config.HotkeyCyclePreviews == 0) return;
    if (!vek::XTools::is_modifier(config.HotkeyCyclePreviews)) return;
    QWidget* focus = QApplication::focusWidget();
    // Climbs from the focused widget to its main window, so focus in a dialog that has the window
    // as its parent counts too. Without a focused widget the loop does not run.
    for (QWidget* w = focus; w != nullptr; w = w->parentWidget()) {
        if (auto* win = dynamic_cast<WinFinder*>(w)) {
            win->key_cycle_previews(focus);
            return;
        }
    }
}

void FindApplication::show_first_message(vek::KernelGUI& kernel) {
    vek::Vekron* root = kernel.getNodeRoot();
    if (root == nullptr) VEK_NULL_FATAL("root == NULL");
    const QString key = QStringLiteral("flagSeeIniMessage");
    // The message appears while the attribute is absent or true. Only OK_SAVE stores false, so
    // after a plain OK or a cancel it comes again at the next start.
    if (root->hasAttribute(key) && !root->getBool(key, true)) return;
    vek::logInfoF("FindApplication::show_first_message, waiting for the answer");
    const std::pair<QString, DiaFirstMessage::RESULT> answer = DiaFirstMessage::show();
    switch (answer.second) {
    case DiaFirstMessage::OK:
        vek::logDebugF("sLang:OK, return:$", answer.first);
        vek::XTools::set_lang(answer.first);
        break;
    case DiaFirstMessage::OK_SAVE:
        vek::logDebugF("sLang:OK_SAVE, return:$", answer.first);
        vek::XTools::set_lang(answer.first);
        root->setString(QStringLiteral("lang"), answer.first);
        root->setBool(key, false);
        break;
    default: vek::logDebugF("sLang:CANCEL"); break;
    }
}

int FindApplication::scandor(vek::KernelGUI& kernel) {
    vek::Logger::setLogLevelSimple(3);
    // Closing the last window must not end the event loop, since the program also lives in the
    // tray.
    kernel.setQuitOnLastWindowClosed(false);

    // Taken before any settings are read, so a second instance leaves them alone. The guard is a
    // local object and lasts until the event loop has returned.
    vek::XRunGuard guard(guard_key());
    if (!guard.run_instance_of_program()) {
        vek::logErrorF("ONE-INSTANCE-ONLY!");
        return 0;
    }

    vek::XNode* nApp = kernel.getCreateNodeApplication();
    vek::XNode* nConfig = nApp->getCreateNode(QStringLiteral("Config"), QString());
    config.fromNode(nConfig);
    // Until the window is up a quit signal (taken by the runner: it closes the box that shows)
    // ends the start before the next step. Only the configuration is written back, by the
    // kernel on a result of 0; bookmarks and programs are not saved, so a half-made start
    // never overwrites the user's files.
    const auto quitBeforeWindow = [nConfig]() {
        if (!vek::quit_signal_received()) return false;
        vek::logInfoF("FindApplication::scandor, quit before the main window");
        config.toNode(nConfig);
        return true;
    };

    if (quitBeforeWindow()) return 0;
    show_first_message(kernel);
    // Catches a signal that arrived while the message was waiting for its answer.
    if (quitBeforeWindow()) return 0;

    if (!check_keys(kernel)) {
        vek::logErrorF("Keys !");
        return 1;
    }

    Bookmarks::ini();
    XApp::ini_programs_file();
    // When the stored programs cannot be loaded, the defaults take their place and the start goes
    // on.
    if (!XApp::load_programs()) {
        vek::logDebugF("FindApplication::scandor, XAppManager::load() == false");
        XApp::reset_programs();
        vek::logDebugF("FindApplication::scandor, XAppManager::load() == false, after defaults");
    }
    WinFinder::connect_process_output();

    QString start;
    // The last "file" wins. given_keys appends the first argument at the end, so a leading
    // "--file" beats one given later.
    for (const vek::CommandLineItem& item : given_keys(kernel)) {
        if (item.key == QLatin1String("file")) start = item.value;
    }
    vek::logDebugF("FindApplication::scandor <<<$>>>", start);
    // The configured folder steps in only when no path was given; "--file" without a value counts
    // as none.
    if (start.isEmpty() && config.flagUseStartFolder) start = config.sStartFolder;
    vek::setEnv(QStringLiteral("NOCONSOLE"), QStringLiteral("X"));

    vek::XNode* nWin = nApp->getCreateNode(QStringLiteral("GUI"), QString())
                           ->getCreateNode(QStringLiteral("Window"), QString());

    // Installed before the first window, so that window's own key listeners stay beside it.
    kernel.listenerKeyPress = []() { on_hotkey_cycle_previews(); };

    // Last chance to leave without a window: bookmarks and programs are loaded by now, but nothing
    // has been saved.
    if (quitBeforeWindow()) return 0;
    auto* win = new WinFinder();
    // setup and setUp are two methods that differ only in case: the first takes the kernel and the
    // window's node, the second the start path.
    win->setup(kernel, nWin);
    win->setupTray();
    win->setUp(start);
    vek::XTools::centerOnScreen(win, QSize(1200, 600));

    // Added before the quit signals are installed, so a signal that arrives right afterwards
    // already finds the listener that writes the settings.
    kernel.listenerQuit += [nConfig]() { on_application_exit(nConfig); };
    // From here a logout or kill quits as the tray's Quit does, so the settings are written;
    // one taken before ends the loop at once (KernelGUI::execute).
    vek::install_quit_signals([]() { WinFinder::quit_the_app(); });
    vek::logInfoF("FindApplication::scandor, main window up");

    win->show();
    return kernel.execute();
}

}  // namespace trovex
