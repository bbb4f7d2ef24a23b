/*
 * Takes a program from its raw arguments to its main method. The start functions load the
 * configuration, set the scaling variables and Qt attributes, and then meet in runPrepared, which
 * initialises the one XRuntime, answers a help request or runs mainMethod. The order matters: Qt
 * reads the scale and these attributes when the application object is created, so they come before
 * anything that builds a kernel. A separate, mutex-guarded hook holds an optional function for
 * displaying log messages.
 */
#include "vek/plind/XRuntime.h"

#include "DataFolder.h"

#include "vek/plind/KernelGUIConfig.h"
#include "vek/plind/PlindTesting.h"
#include "vek/plind/TraditionalArgs.h"
#include "vek/plind/Vekron.h"

#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/Kernel.h"
#include "vek/Logger.h"
#include "vek/Platform.h"
#include "vek/inline/Logger_inline.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

namespace vek {

namespace {

const char* const kSource = "plind/src/kernelGui/XRuntime";

// A function-local static is built at first use, so the hook also works when called during the
// start of other static objects.
QMutex& hookMutex() {
    static QMutex mutex;
    return mutex;
}

XRuntime::LogMessageVisualisation& logMsgVisualisation() {
    static XRuntime::LogMessageVisualisation painter;
    return painter;
}

// The configuration of the start: loaded, or rebuilt and saved; none ends the process.
Vekron* prepareConfiguration(const QString& path, int line) {
    // The caller passes its own line number, so an error report points to the start function and
    // not to this helper.
    Vekron* config = PlindTesting::getCreateNodeConfig(path, QStringLiteral("mainFunction"));
    if (config == nullptr) nullPointerHandling(kSource, line, QStringLiteral("vekron == NULL"));
    return config;
}

}  // namespace

XRuntime::XRuntime(const char* organisation) {
    Kernel::setCompanyName(QString::fromUtf8(organisation));
}

XRuntime::~XRuntime() = default;

XRuntime& XRuntime::getInstance(const char* organisation) {
    // The organisation counts at the first call only; later calls return the same object and
    // ignore their argument.
    static XRuntime runtime(organisation);
    return runtime;
}

QString XRuntime::get_config_path(const char* organisation) {
    // The path is built from application_name(), so the name must be set before. For organisation
    // "org" and a program "demo" the file is org/demo/demo-config.xml below the data location.
    const QString folder = QStringLiteral("%1/%2/%3")
                               .arg(QStandardPaths::writableLocation(QStandardPaths::DataLocation),
                                    QString::fromUtf8(organisation), application_name());
    // The folder must exist before the configuration can be saved into it.
    requireDataFolder(
        folder,
        QStringLiteral("XRuntime::get_config_path, problems creating <<<%1>>>").arg(folder));
    return folder + QStringLiteral("/%1-config.xml").arg(application_name());
}

int XRuntime::runStandard(int argc, char** argv, char** envp, const char* organisation,
                          const char* mainMethodName, const char* help) {
    // Comes first because the configuration path contains the application name.
    if (argc > 0) set_application_name(argv[0]);
    const std::unique_ptr<Vekron> config(
        prepareConfiguration(get_config_path(organisation), __LINE__));
    // Every start, 100 included ("1").
    setEnv(QStringLiteral("QT_SCALE_FACTOR"), QString::number(config->font_scale() / 100.0));
    // Qt wants these attributes set before the application object exists; setting them later has
    // no effect on scaling.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    return runPrepared(argc, argv, envp, organisation, mainMethodName, help);
}

int XRuntime::runStandard(const TraditionalArgs& args, const char* organisation,
                          const char* mainMethodName, const char* help) {
    // This overload loads no configuration and leaves the scale factor alone, so the caller's
    // environment and Qt's defaults decide.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    return runPrepared(args.argc, args.argv, args.envp, organisation, mainMethodName, help);
}

int XRuntime::runPrepared(int argc, char** argv, char** envp, const char* organisation,
                          const char* mainMethodName, const char* help) {
    XRuntime& runtime = getInstance(organisation);
    // Must run before the help check: it sets flagConsoleOnly, which picks console or message box,
    // and mainMethod, which the default usage text prints.
    if (!runtime.init(argc, argv, envp, mainMethodName)) {
        Logger::printToCout("cannot init XRuntime");
        return 1;
    }
    if (checkHelp(argc, argv)) {
        if (help != nullptr) {
            runtime.showProgramHelp(argc, argv, envp, help);
        } else {
            // Kept in a named variable because constData points into it during the call.
            const QByteArray usage = defaultUsageText(KernelGUIConfig::mainMethod);
            runtime.showProgramHelp(argc, argv, envp, usage.constData());
        }
        // A distinct exit code lets the caller tell a help request from a normal run or from the 1
        // of a failed start.
        return EXIT_VEK_HELP;
    }
    if (hasEnv(QStringLiteral("NOCONSOLE"))) hideWindowsConsole();
    return runtime.mainMethod(argc, argv, envp);
}

int XRuntime::runStandardTest(int argc, char** argv, char** envp, const char* organisation,
                              const char* help) {
    // Set before runStandard, since init turns this variable into flagTesting.
    setEnv(QStringLiteral("VEKTESTING"), QStringLiteral("X"));
    if (argc > 0) {
        set_application_name(argv[0]);
        // This configuration is gone at the end of the block; runStandard loads its own
        // afterwards.
        const std::unique_ptr<Vekron> config(
            prepareConfiguration(get_config_path(organisation), __LINE__));
        const int scale = config->font_scale();
        // A scale of 150 gives "1.5"; at 100 this block leaves variable and attributes alone.
        if (scale > 0 && scale != 100) {
            setEnv(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale / 100.0));
            QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
            QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
        }
    }
    return runStandard(argc, argv, envp, organisation, "dummy", help);
}

int XRuntime::runStandardTest(const TraditionalArgs& args, const char* organisation,
                              const char* help) {
    setEnv(QStringLiteral("VEKTESTING"), QStringLiteral("X"));
    // Calls the overload with separate arguments, so a test start does load the configuration and
    // set the scale, unlike runStandard with a TraditionalArgs.
    return runStandard(args.argc, args.argv, args.envp, organisation, "dummy", help);
}

bool XRuntime::init(int argc, char** argv, char** envp, const char* mainMethodName) {
    if (!XProgramGUI::init(argc, argv, envp)) {
        Logger::printToCout("TestGUI::init, problem");
        return false;
    }
    // The environment is read once here, and later code looks at the flags. A variable changed
    // after this point has no effect on them.
    KernelGUIConfig::flagConsoleOnly = hasEnv(QStringLiteral("CONSOLEONLY"));
    KernelGUIConfig::flagTesting = hasEnv(QStringLiteral("VEKTESTING"));
    KernelGUIConfig::mainMethod = QString::fromUtf8(mainMethodName);
    KernelGUIConfig::flagWindowsConsole = true;
    return true;
}

int XRuntime::mainMethod(int argc, char** argv, char** envp) {
    // An XRuntime has no program of its own to run, so it starts the test entry with an empty
    // string list.
    return PlindTesting::mainTest(argc, argv, envp, true, QStringList());
}

QByteArray XRuntime::defaultUsageText(const QString& mainMethodName) {
    static const char* const lines[] = {
        "",
        "",
        "supported environments variables",
        " $CONSOLEONLY",
        " $VEKTESTING",
        " $NOCONSOLE ( windows only )",
        "",
        "if $VEKTESTING exists program switches to testMode",
        "if $NOCONSOLE exists windows (black) Console will be hidden",
        "",
        "hidden command line arguments",
        " --logDir",
        " --logFile",
        " --logLevel",
        " --logRotate",
        "                ",
    };
    QByteArray text;
    for (const char* line : lines) {
        text += line;
        text += '\n';
    }
    text += "main method: ";
    text += mainMethodName.toLatin1();
    return text;
}

void XRuntime::set_log_Message_Visualisation(LogMessageVisualisation painter) {
    // The lock covers the whole exchange, so a reader on another thread gets either the old or the
    // new function.
    QMutexLocker lock(&hookMutex());
    logMsgVisualisation() = std::move(painter);
}

XRuntime::LogMessageVisualisation XRuntime::get_log_Message_Visualisation() {
    QMutexLocker lock(&hookMutex());
    // Returns a copy made under the lock, so the caller can run it without holding the mutex, even
    // while another thread replaces the hook.
    return logMsgVisualisation();
}

bool XRuntime::has_extra_Message_Visualisation() {
    QMutexLocker lock(&hookMutex());
    // True when a function is set. The answer can be outdated once the lock is released, so code
    // about to call the hook should fetch a copy and test that.
    return static_cast<bool>(logMsgVisualisation());
}

}  // namespace vek
