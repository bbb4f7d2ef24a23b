// The start-up runner: GUI kernel, configuration, logger, the named context, settings written
// back, run-state dialog, restart.
#include "vek/plind/PlindTesting.h"

#include "TestCloseSwitch.h"

#include "vek/plind/AppenderGui.h"
#include "vek/plind/Config_XLogWindow.h"
#include "vek/plind/DiaVekState.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/KernelGUIConfig.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XLogWindow.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XFilterQEvents.h"

#include "vek/AppenderConsole.h"
#include "vek/AppenderFile.h"
#include "vek/AppenderLimitMemory.h"
#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/Platform.h"
#include "vek/QuitSignals.h"
#include "vek/StartTestParameter.h"
#include "vek/TestContextAdder.h"
#include "vek/VekTime.h"
#include "vek/VekVersion.h"
#include "vek/XCalendarUTC.h"
#include "vek/inline/Logger_inline.h"

#include <QApplication>
#include <QDialog>
#include <QLocale>

#include <memory>

namespace vek {

namespace {

const char* const kSource = "plind/src/kernelGui/PlindTesting";

QString stars(int n) { return QString(n, QLatin1Char('*')); }

// The application node is set in the kernel while the runner's tree lives; the kernel never
// keeps a node of a tree that is gone.
class NodeAppScope {
public:
    NodeAppScope(KernelGUI& kernel, XNode* app) : kernel_(kernel) { kernel_.setNodeApp(app); }
    // Clears the node without restoring an earlier one, so two scopes on one kernel must not be
    // nested.
    ~NodeAppScope() { kernel_.setNodeApp(nullptr); }
    // A copy would clear the kernel's node at its own end, while the first scope still needs it
    // set.
    NodeAppScope(const NodeAppScope&) = delete;
    NodeAppScope& operator=(const NodeAppScope&) = delete;

private:
    KernelGUI& kernel_;
};

// An empty "cfg" value counts as none given and leads to the default path.
QString configPathOf(const KernelGUI& kernel) {
    return kernel.getString(QStringLiteral("cfg"), QString()).isEmpty()
               ? PlindTesting::getAppConfigPath()
               : kernel.getString(QStringLiteral("cfg"), QString());
}

// The child of the root whose type is the toolkit's application name.
XNode* applicationNode(XNode* root) {
    // With several children of that type the first one counts; with none the result is null, which
    // both runners turn into exit status 1.
    const XNode::Children apps = root->getTypedChildren(QCoreApplication::applicationName());
    return apps.empty() ? nullptr : apps.front();
}

// The question whether the configuration-info message shows again at the next start.
bool askConfigInfoDefault() {
    KernelGUI* kernel = dynamic_cast<KernelGUI*>(Kernel::kernel());
    const QString path =
        kernel != nullptr ? configPathOf(*kernel) : PlindTesting::getAppConfigPath();
    // The arg() call with several strings fills all the places in one pass, so a path that itself
    // contains "%2" is not filled in again.
    const QString text =
        QStringLiteral(
            "Your Configuration changed\nFile of config:\n\n%1\n\nVersion of Vekron "
            "%2\nBuild at %3 %4\n\nIf you restart program do you want to see this "
            "message again ?\n")
            .arg(path, VekVersion::getVersion(), VekVersion::getTimestamp_Date(),
                 VekVersion::getTimestamp_Time());
    return XBox::ask_yes_no(nullptr, QStringLiteral("Configuration Info"), text) == XBox::YES;
}

// A file the start replaced by the defaults is said on screen, not only in the log: the user
// would otherwise find the settings gone without a word. The next start reads the good file.
void tellDamagedConfigs() {
    // The list is taken as a whole before the first box opens, so entries left over after the
    // early return are not told later.
    for (const PlindTesting::DamagedConfig& damaged : PlindTesting::takeDamagedConfigs()) {
        // Asked before each box, since a quit signal closes only the box that is open and the next
        // one would otherwise appear.
        if (quit_signal_received()) return;
        logWarningF(
            "PlindTesting::mainTest, the user is told of the damaged configuration "
            "<<<$>>>, copy <<<$>>>",
            damaged.file, damaged.copy);
        const QString text =
            QStringLiteral(
                "The configuration file\n\n%1\n\nis damaged. The program starts with "
                "the default settings.\nThe damaged file is kept as\n\n%2")
                .arg(damaged.file, damaged.copy);
        XBox::warn(nullptr, QStringLiteral("Configuration damaged"), text);
    }
}

}  // namespace

PlindTesting::PlindTesting(KernelGUI& guiKernel) : VekTestFramework(guiKernel) {}

PlindTesting::~PlindTesting() = default;

// Builds the kernel, hands it the command and picks the console or the GUI runner by
// flagConsoleOnly. The kernel lives in the inner block, so it is destroyed before the restart is
// looked at; the result is kept outside the block for that reason.
int PlindTesting::mainTest(int argc, char** argv, char** envp, bool askConfigInfo,
                           const QStringList& headerLines) {
    // Sets the locale that QLocale objects made without arguments take from now on, so it comes
    // before the kernel and anything that formats values.
    QLocale::setDefault(QLocale(QLocale::German));
    int result = 0;
    {
        KernelGUI kernel(argc, argv, envp, false);
        // The path is not used here; the call is made for the data folder check inside it, before
        // the configuration is read.
        getAppConfigPath();
        // While testing, the kernel keeps the command it has; otherwise the configured main method
        // replaces it.
        if (!KernelGUIConfig::flagTesting) kernel.setCommand(KernelGUIConfig::mainMethod);
        // Runs after the command is set and before a runner starts, so the hook can still change
        // flagConsoleOnly and the choice below follows it. An empty std::function would throw when
        // called, hence the test.
        if (KernelGUIConfig::extraInitialization) KernelGUIConfig::extraInitialization(kernel);
        if (KernelGUIConfig::flagConsoleOnly) {
            result = mainTestConsole(kernel, false, headerLines);
        } else {
            KernelGUIConfig::flagLoggerExit = kernel.isBool(QStringLiteral("logExit"), false);
            KernelGUIConfig::flagLoggerApplicationQuit =
                kernel.isBool(QStringLiteral("logQuit"), false);
            result = mainTest(kernel, askConfigInfo, headerLines);
        }
    }
    // The kernel, its application object and the logger are gone: the restart replaces the
    // process and returns only when that failed.
    if (Kernel::isRebootProgram()) {
        Kernel::rebootProgram();
        Logger::printToCout("PlindTesting::mainTest, restart of the program failed");
    }
    return result;
}

// Runs one command with the GUI: configuration, style and fonts, logger, boxes of the start, the
// test itself, settings written back, run state. A missing application node or an unknown command
// gives 1; otherwise the result is that of execTest(), or 0 when a quit signal came first.
int PlindTesting::mainTest(KernelGUI& kernel, bool askConfigInfo, const QStringList& headerLines) {
    // The question would show once per changed configuration; it is switched off on every
    // path, so no start asks it.
    if (askConfigInfo && !KernelGUIConfig::askShowConfigInfo)
        KernelGUIConfig::askShowConfigInfo = &askConfigInfoDefault;
    KernelGUIConfig::askShowConfigInfo = nullptr;

    setLocaleEnglishUtf8();
    const QString path = configPathOf(kernel);
    // The tree is owned here until the function returns; app and the other node pointers below
    // point into it and are valid just as long.
    std::unique_ptr<Vekron> root(getCreateNodeConfig(path, QStringLiteral("mainFunction")));
    if (!root) nullPointerHandling(kSource, __LINE__, QStringLiteral("vekron == NULL"));

    XNode* app = applicationNode(root.get());
    if (app == nullptr) {
        Logger::printToCout("node <XApplication> not found below root node");
        return 1;
    }
    // Declared after root, so it is destroyed before it: the kernel drops the node while the tree
    // still exists. Swapping the two would leave the kernel a dangling pointer.
    const NodeAppScope nodeApp(kernel, app);
    // From here on the kernel has its application node, so the hook and the set-up calls after it
    // can look it up there.
    if (KernelGUIConfig::lang_ini) KernelGUIConfig::lang_ini(kernel);
    kernel.setupXToolsDebugFlag();
    kernel.setupVekStyle();
    kernel.setupDrawLayout();

    const XNode::Children mono = app->getTypedChildren(QStringLiteral("MonoFontEverywhere"));
    // The built-in defaults write enabled as false, so the fonts are loaded only after the file
    // has been changed; a missing attribute counts as false too.
    if (!mono.empty() && mono.front()->getBool(QStringLiteral("enabled"), false)) {
        XNode* m = mono.front();
        XTools::loadGUIFonts(m->getString(QStringLiteral("monoFont"), QString()),
                             m->getInt(QStringLiteral("size"), 0),
                             m->getBool(QStringLiteral("antialias"), false), {});
    }

    PlindTesting framework(kernel);
    // Runs before the command is looked up and before the logger is set up, which is why the
    // problem goes to standard output. A status other than 0 becomes the exit status of the
    // program.
    if (KernelGUIConfig::callBackBeforeTest) {
        const int status = KernelGUIConfig::callBackBeforeTest(kernel);
        if (status != 0) {
            Logger::printToCout("KernelGUIConfig::callBackBeforeTest, problems");
            fatalExit(status);
        }
    }

    const QString command = kernel.getCommand();
    // No test has this name. The Logger node is not looked at on this path: a console appender
    // with all levels is enough to report the name and leave with 1, and the configuration is not
    // written back.
    if (!hasTest(command)) {
        framework.addLogAppender(new AppenderConsole(false));
        if (!framework.iniTestFramework(8190)) {
            Logger::printToCout("cannot ini test framework");
            fatalExit(1);
        }
        if (KernelGUIConfig::flagTesting) TestContextAdder::showTests(4, command);
        QString boxText;
        // A test run gets no box here, as nobody may be there to close it; boxText then stays
        // empty.
        if (!KernelGUIConfig::flagConsoleOnly && !KernelGUIConfig::flagTesting) {
            if (!command.isEmpty()) {
                boxText = QStringLiteral("Test Method '%1' not found").arg(command);
                XBox::warn(nullptr, QStringLiteral("Test not found"), boxText);
            } else {
                boxText = QStringLiteral("Test Method not defined");
                XBox::warn(nullptr, QStringLiteral("Test not defined"), boxText);
            }
        }
        logDebugF("$", boxText);
        logDebugF(4, "main test '$'", KernelGUIConfig::mainMethod);
        Logger::quit();
        return 1;
    }

    // setupLogger() accepts null and then falls back to the console, so a missing Logger node does
    // not stop the start.
    const XNode::Children loggers = app->getTypedChildren(QStringLiteral("Logger"));
    setupLogger(framework, loggers.empty() ? nullptr : loggers.front(), headerLines);

    const QString title = QStringLiteral("Vek Logger ( %1 )").arg(Kernel::theTestName());
    if (XTools::isDebug()) logDebugF("XTools::is_debug():$", "true");
    if (command == KernelGUIConfig::mainMethod) {
        // Taken before the line that says the program runs: a logout or kill from then on
        // ends it through its event loop (the program may put its own ending in place), never
        // by the signal's default. A box of the start runs a loop of its own, which a quit
        // merely ends: the box closes, and the steps after it see the signal and end the start.
        install_quit_signals([] {
            // Ends an open modal box first. reject() makes the exec() of a dialog return as if
            // cancelled; a modal widget that is no QDialog can only be closed.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
            // Ends a running event loop but leaves no mark for one that starts later, so the steps
            // below ask quit_signal_received() themselves.
            QCoreApplication::quit();
        });
        logInfoF("main(...) => '$'", command);
    } else
        logInfoF("Start Test '$'", command);
    XLogWindow::setLogWinTitle(title);

    if (root->getBool(QStringLiteral("flagReadConfigInfo"), true) &&
        KernelGUIConfig::askShowConfigInfo)
        root->setBool(QStringLiteral("flagReadConfigInfo"), KernelGUIConfig::askShowConfigInfo());

    // Made before the box: a test run's switch answers it as any dialog.
    std::unique_ptr<TestCloseSwitch> closer = TestCloseSwitch::fromEnvironment();
    tellDamagedConfigs();
    kernel.startTools();
    // Taken after the boxes of the start, so the time a user needs to answer them is not part of
    // the reported duration.
    const std::uint64_t t0 = getMicroseconds();
    // A quit at a box before the main method: it never runs, and the run ends as a quit ends
    // it, the configuration written.
    const bool quitBefore = quit_signal_received();
    if (quitBefore) logInfoF("PlindTesting::mainTest, quit signal before '$'", command);
    // The 0 for an early quit is what leads into the block that writes the configuration.
    const int result = quitBefore ? 0 : framework.execTest();
    // Ends the switch before the run-state dialog further down can open, so it covers the boxes of
    // the start and the test but not that dialog.
    closer.reset();

    // A failed run leaves the file as it was. After a good one the whole tree read at the start is
    // written, with three values refreshed, so changes made to the file by other means during the
    // run are replaced.
    if (result == 0) {
        app->setBool(QStringLiteral("VEKDEBUG_EVENT"), XTools::isDebug());
        app->setBool(QStringLiteral("VEKDEBUG_DRAW_LAYOUT"), XPanel::atomicFlagDrawDebugRect);
        app->setString(QStringLiteral("VEKSTYLE"), KernelGUI::vekStyleNew());
        XCalendarUTC now;
        now.fromNow();
        const QString comment = QStringLiteral("Basic Configuration of Vekron / %1 \nDate:%2 (UTC)")
                                    .arg(QCoreApplication::applicationName(), now.toString());
        // A failed write is logged and does not change the result: the run itself still counts as
        // good.
        if (!root->saveNodeToXml(path, comment))
            logErrorF("PlindTesting::mainTest, configuration not written <<<$>>>", path);
    }

    // Nobody waits for the run's state after a request to end.
    if (!quit_signal_received() &&
        (XTools::isShowVekStateAlways() || (!XTools::isShowVekStateNever() && result != 0))) {
        if (result != 0)
            logErrorF("EXIT_VEK_ERROR $ - '$'", result, exitVekErrorCodeToString(result));
        QStringList lines;
        QStringList errors;
        // setupLogger() adds this appender only when there is a Logger node; without it both lists
        // stay empty and the dialog shows just the parameters and the result.
        if (AppenderLimitMemory* memory = Logger::getLogger()->getAppenderLimitMemory()) {
            memory->getLogMessagesAsStrings(lines);
            memory->getLogErrorMessagesAsStrings(errors);
        }
        DiaVekState dialog;
        dialog.setInfos(kernel.getStartTestParameter(), lines, errors, result);
        dialog.resize(1000, 600);
        dialog.exec();
    } else {
        logTestF("$", stars(67));
        logTestF("*** '$' executed in $ Seconds", command,
                 formatMicrosecond_as_Sec(getMicroseconds() - t0));
        logTestF("$", stars(67));
    }
    // Comes after the dialog and the last use of the test. The logger is ended last, since the
    // lines above still write to it.
    TestContextAdder::deleteAll();
    xSleep(1000);
    Logger::quit();
    return result;
}

// The plain variant for a console: no style, boxes, quit signal handling or run-state dialog.
// Settings are not written back after the run, although reading the configuration can still create
// or rebuild the file.
int PlindTesting::mainTestConsole(KernelGUI& kernel, bool, const QStringList&) {
    const std::uint64_t t0 = getMicroseconds();
    setLocaleEnglishUtf8();
    const QString path = configPathOf(kernel);
    std::unique_ptr<Vekron> root(getCreateNodeConfig(path, QStringLiteral("mainFunction")));
    // Null means the path is no regular file or a damaged file could not be kept; nothing is
    // overwritten and the run ends with 1.
    if (!root) {
        Logger::printToCout(
            QStringLiteral("PlindTesting::mainTestConsole, no configuration from <<<%1>>>")
                .arg(path));
        return 1;
    }
    XNode* app = applicationNode(root.get());
    if (app == nullptr) {
        Logger::printToCout(
            QStringLiteral("PlindTesting::mainTest, node <%1> not found below root node")
                .arg(QCoreApplication::applicationName()));
        Logger::printToCout(QStringLiteral("Corrupted config '%1'").arg(path));
        Logger::printToCout("Delete the file and restart again please!");
        return 1;
    }
    const NodeAppScope nodeApp(kernel, app);
    PlindTesting framework(kernel);

    const QString command = kernel.getCommand();
    // Without a known command the contexts are listed instead and the status is 1, so a script can
    // tell this from a good run.
    if (!kernel.hasCommand() || !hasTest(command)) {
        framework.addLogAppender(new AppenderConsole(false));
        if (!framework.iniTestFramework(8190)) fatalExit(1);
        TestContextAdder::showTests(4, command);
        Logger::quit();
        return 1;
    }

    framework.addLogAppender(new AppenderConsole(true));
    // Appenders are added before this call on every path of the runner; keep that order when
    // adding another one.
    if (!framework.iniTestFramework(8190)) fatalExit(1);
    logTestF("executing test '$'", command);
    logTestF("$", QString());
    logTestF("$", QString(82, QLatin1Char('-')));
    const int result = framework.execTest();
    logTestF("$", QString(82, QLatin1Char('-')));
    logTestF("$", QString());
    logTestF("$", stars(54));
    logTestF("*** '$', result:0, executed in $ sec", command,
             formatMicrosecond_as_Sec(getMicroseconds() - t0));
    logTestF("$", stars(54));
    // The failure is reported as an error line of its own, with the text that belongs to the code.
    if (result != 0) {
        logErrorF("$", QString());
        logErrorF("EXIT_VEK_ERROR $ - '$'", result, exitVekErrorCodeToString(result));
    }
    TestContextAdder::deleteAll();
    Logger::quit();
    return result;
}

// Adds the appenders, starts the framework with the level mask, then applies the event filter,
// header lines and log window settings. Until iniTestFramework() has run, problems go to standard
// output, since the logger is not set up yet.
void PlindTesting::setupLogger(PlindTesting& framework, XNode* nodeLogger,
                               const QStringList& headerLines) {
    if (nodeLogger != nullptr) {
        framework.addLogAppender(createAppenderGui());
        // The presence of the node decides: with it the console is added, without it
        // hideWindowsConsole() is called.
        if (!nodeLogger->getTypedChildren(QStringLiteral("AppenderTerminal")).empty())
            framework.addLogAppender(new AppenderConsole(true));
        else
            hideWindowsConsole();
        // mainTest reads its messages back from this appender for the run-state dialog.
        framework.addLogAppender(new AppenderLimitMemory(10, 100, 10));
        const XNode::Children files = nodeLogger->getTypedChildren(QStringLiteral("AppenderFile"));
        // The file log is opt-in: a missing node or a missing enabled attribute means no file.
        if (!files.empty() && files.front()->getBool(QStringLiteral("enabled"), false)) {
            XNode* f = files.front();
            const QString dir = f->getString(QStringLiteral("dir"), QString());
            const QString file = f->getString(QStringLiteral("file"), QString());
            const quint64 maxLen = f->getULong(QStringLiteral("maxLen"), 0);
            // Null means the file could not be set up; the start goes on with the other appenders.
            if (AppenderFile* appender = AppenderFile::createAppenderFile(dir, file, maxLen))
                framework.addLogAppender(appender);
            else
                Logger::printToCout(
                    QStringLiteral("Problems with Logfile, dir '%1', file: '%2', maxLen:%3")
                        .arg(dir, file)
                        .arg(maxLen));
        }
        // A mask that is no number would silence the logger: every level instead, said once.
        const QString keyMask = QStringLiteral("BitMask");
        const bool hasMask = nodeLogger->hasAttribute(keyMask);
        // Reads the value with two different fallbacks: "12" gives 12 both times and is a number,
        // while "abc" gives 0 and then 1, and the difference shows that the fallback was used. No
        // single fallback could tell "0" from text.
        const bool maskIsNumber =
            !hasMask || nodeLogger->getUInt(keyMask, 0) == nodeLogger->getUInt(keyMask, 1);
        // "0" is a number and stays 0; a missing attribute and "abc" both give 8190.
        const unsigned int mask = hasMask && maskIsNumber ? nodeLogger->getUInt(keyMask, 0) : 8190;
        if (!framework.iniTestFramework(mask)) fatalExit(1);
        // Held back until the framework is initialized, so that the warning reaches the appenders
        // just added.
        if (!maskIsNumber) {
            logWarningF("PlindTesting::mainTest, node <$>: BitMask '$' is no number, all levels",
                        nodeLogger->getQuery(), nodeLogger->getString(keyMask, QString()));
        }
        const XNode::Children debug = nodeLogger->getTypedChildren(QStringLiteral("QEventsDebug"));
        if (!debug.empty()) {
            XFilterQEvents settings;
            settings.fromNode(debug.front());
            KernelGUI* kernel = dynamic_cast<KernelGUI*>(Kernel::kernel());
            if (kernel != nullptr) kernel->event_filter().set_what_you_see(settings);
        }
    } else {
        Logger::printToCout("<Logger> Tag not found, set console output, all levels");
        framework.addLogAppender(new AppenderConsole(true));
        if (!framework.iniTestFramework(8190)) fatalExit(1);
    }
    // Shared by both branches, so the header lines are added with or without a Logger node.
    for (const QString& line : headerLines) Logger::addHeaderString(line);

    KernelGUI* kernel = dynamic_cast<KernelGUI*>(Kernel::kernel());
    // Unlike the optional event filter above, the log window settings cannot be found without the
    // kernel.
    if (kernel == nullptr) nullPointerHandling(kSource, __LINE__, QStringLiteral("kernel == NULL"));
    XNode* tools = kernel->getCreateNodeXTools(QString());
    XNode::Children guiNodes = tools->getTypedChildren(QStringLiteral("AppenderGUI"));
    XNode* appenderGui = guiNodes.empty() ? nullptr : guiNodes.front();
    // A first start has no such node: it is created enabled, with the values of a default
    // Config_XLogWindow, so the window is set up from a node in either case.
    if (appenderGui == nullptr) {
        appenderGui = tools->createNode(QStringLiteral("AppenderGUI"), QString());
        appenderGui->setBool(QStringLiteral("enabled"), true);
        Config_XLogWindow().toXNode(
            appenderGui->createNode(QStringLiteral("LogWindow"), QString()));
    }
    XLogWindow::fromNode(appenderGui);
}

}  // namespace vek
