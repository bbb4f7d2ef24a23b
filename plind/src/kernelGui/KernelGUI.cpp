#include "vek/plind/KernelGUI.h"

#include "vek/plind/XPanel.h"

#include "LWThread_Key_Press.h"

#include "vek/ArgsEnv.h"
#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/Platform.h"
#include "vek/QuitSignals.h"
#include "vek/VekTime.h"
#include "vek/XNode.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XLogWindow.h"
#include "vek/plind/XStatsWindow.h"
#include "vek/plind/XTools.h"

#include <QFile>
#include <QKeyEvent>

namespace vek {

QString KernelGUI::strVekStyle;
QString KernelGUI::strVekStyleNew;
std::atomic<unsigned int> KernelGUI::key_modifiers{0};
const QString KernelGUI::strDarkStyleSheet =
    QStringLiteral(":/res/style/qdarkstyle/qdarkstyle.qss");

namespace {

// Never destroyed: a burst still on the pool at exit finds its task alive.
LWThread_Key_Press& keyPressWorker() {
    static auto* worker = new LWThread_Key_Press;
    return *worker;
}

LWThread_Key_Press& keyReleaseWorker() {
    static auto* worker = new LWThread_Key_Press;
    return *worker;
}

const QString keyDebugEvent = QStringLiteral("VEKDEBUG_EVENT");
const QString keyStyle = QStringLiteral("VEKSTYLE");
const QString keyDrawLayout = QStringLiteral("VEKDEBUG_DRAW_LAYOUT");
const QString typeXTools = QStringLiteral("XTools");
const QString typeTesting = QStringLiteral("Testing");
// What the end of the run waits at most for pool tasks left after the windows closed.
constexpr int quitPoolWaitMs = 5000;

}  // namespace

KernelGUI::KernelGUI(int& argCount, char** args, char** envp, bool insertPlaceHolder)
    : QApplication(argCount, args), Kernel(argCount, args, envp, insertPlaceHolder) {
    // The base kernel has filled the arguments and environment already, from the vector with
    // the placeholder when there is one; args here is still the one without it.
    mainThreadID = getCurrentThreadID();

    filter_.setParent(this);
    filter_.setObjectName(QStringLiteral("KernelGUI"));
    installEventFilter(&filter_);

    keyPressWorker().attach(&listenerKeyPress, this);
    keyReleaseWorker().attach(&listenerKeyRelease, this);

    filter_.add_general_filter(
        QStringLiteral("KernelGUI"),
        [this](QObject* receiver, QEvent* event) { return watchKeys(receiver, event); });

    connect(this, &QCoreApplication::aboutToQuit, this, &KernelGUI::on_quit);
    connect(this, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState) { listenerAppState.fire(); });
    connect(this, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget*) { listenerFocusChanged.fire(); });
    connect(this, &QGuiApplication::lastWindowClosed, this,
            [this] { listenerLastWindowClosed.fire(); });
}

KernelGUI::~KernelGUI() {
    // The application object still signals while it goes (focus, last window): by then the
    // lists are gone.
    QObject::disconnect(this, nullptr, this, nullptr);
    removeEventFilter(&filter_);
    keyPressWorker().detach();
    keyReleaseWorker().detach();
    // A burst that already runs ends within its 10 ms sleep.
    for (int waited = 0; waited < 2000; ++waited) {
        if (!keyPressWorker().isRunning() && !keyReleaseWorker().isRunning()) break;
        xSleep(1);
    }
}

KernelGUI& KernelGUI::kernelGui() {
    if (auto* gui = dynamic_cast<KernelGUI*>(Kernel::kernel())) return *gui;
    logErrorF("KernelGUI::kernelGui, NO GUI KERNEL FOUND - exit Application within 5 sec");
    xSleep(5000);
    fatalExit(EXIT_VEK_GENERAL);
}

int KernelGUI::execute() {
    // A quit signal taken before the loop (by a box of the start, whose loop it ended) still
    // ends the run: the loop ends at once, the way a quit in it ends it.
    if (quit_signal_received()) {
        logInfoF("KernelGUI::execute, quit signal received before the loop");
        QMetaObject::invokeMethod(
            this, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    }
    return QApplication::exec();
}

bool KernelGUI::notify(QObject* receiver, QEvent* event) {
    filterVekEvents(receiver, event);
    return QApplication::notify(receiver, event);
}

bool KernelGUI::watchKeys(QObject* receiver, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        key_modifiers = unsigned(static_cast<QKeyEvent*>(event)->modifiers());
        if (receiver->isWidgetType()) keyPressWorker().push(key_modifiers);
    } else if (event->type() == QEvent::KeyRelease) {
        // The release worker gets the modifiers held before this release.
        if (receiver->isWidgetType()) keyReleaseWorker().push(key_modifiers);
        key_modifiers = unsigned(static_cast<QKeyEvent*>(event)->modifiers());
    }
    return false;
}

void KernelGUI::on_quit() {
    // The one end of the run: every way out of the loop passes here (a quit, a restart, a reset,
    // the last window, a signal). First the windows still open close as a quit closes them, those
    // hidden to the tray too, so their searches stop and their state is in their nodes; a window
    // closed already does not close twice, and the log window keeps its own handling. Then what
    // is left on the pool gets a bounded wait, so no task runs on into the configuration that
    // the quit listeners and the runner write next.
    XTools::closeOpenAbstractWindows(true);
    if (!XThreadPool::wait_for_all(quitPoolWaitMs))
        logWarningF("KernelGUI::on_quit, pool tasks still running after $ ms", quitPoolWaitMs);
    listenerQuit.fire();
    // A visible log window closes through its own handling.
    XLogWindow* logWindow = XLogWindow::get_LogWindow();
    if (logWindow != nullptr && !logWindow->isVisible()) delete logWindow;
}

// ---- configuration nodes ----

XNode* KernelGUI::requireNodeApp() const {
    if (nodeApp_ == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nApp == NULL"));
    return nodeApp_;
}

XNode* KernelGUI::getCreateNodeApplication() {
    return requireNodeApp()->getCreateNode(QStringLiteral("Application"), QString());
}

XNode* KernelGUI::getNodeLogger() {
    XNode* logger = requireNodeApp()->query(QStringLiteral("Logger"));
    if (logger == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nLogger == NULL"));
    return logger;
}

namespace {
QString testNodeType(const QString& testName, const QString& name) {
    QString type = testName;
    type.replace(QLatin1Char('.'), QLatin1Char('-'));
    if (!name.isEmpty()) type += QLatin1Char('-') + name;
    return type;
}
}  // namespace

XNode* KernelGUI::getCreateNodeTest(const QString& name) {
    const QString type = testNodeType(testName(), name);
    // A kernel without a command (the program itself) keeps its state on the application node.
    if (type.isEmpty()) return requireNodeApp();
    XNode* testing = requireNodeApp()->getCreateNode(typeTesting, QString());
    return testing->getCreateNode(type, QString());
}

XNode* KernelGUI::getNodeTest(const QString& name) {
    if (testNodeType(testName(), name).isEmpty()) return requireNodeApp();
    XNode* testing = requireNodeApp()->query(typeTesting);
    if (testing == nullptr) {
        logWarningF("KernelGUI::getNodeTest, nTesting == nullptr");
        return nullptr;
    }
    const QString type = testNodeType(testName(), name);
    XNode* node = type.isEmpty() ? nullptr : testing->query(type);
    if (node == nullptr) {
        logWarningF("KernelGUI::getNodeTest, n == nullptr, <Testing> <$> not found", type);
    }
    return node;
}

XNode* KernelGUI::getCreateNodeXTools(const QString& name) {
    return getCreateNodeTest(name)->getCreateNode(typeXTools, QString());
}

XNode* KernelGUI::getNodeXTools(const QString& name) {
    XNode* test = getNodeTest(name);
    return test == nullptr ? nullptr : test->query(typeXTools);
}

void KernelGUI::checkRemoveEmptyToolsNode() {
    XNode* tools = getNodeXTools(QString());
    if (tools == nullptr) return;
    auto switchedOff = [](const XNode* n, const QString& key) {
        return n->hasAttribute(key) && !n->getBool(key, true);
    };
    XNode::Children off;
    for (XNode* child : tools->children()) {
        if (switchedOff(child, QStringLiteral("enabled")) ||
            switchedOff(child, QStringLiteral("visible")))
            off.push_back(child);
    }
    tools->removeNodes(off, true);
    if (!tools->hasChildren() && tools->parent() != nullptr)
        tools->parent()->removeNode(tools, true);
}

Vekron* KernelGUI::getNodeRoot() {
    auto* root = dynamic_cast<Vekron*>(requireNodeApp()->root());
    if (root == nullptr) nullPointerHandling(__FILE__, __LINE__, QStringLiteral("vk == NULL"));
    return root;
}

// ---- application state ----

bool KernelGUI::isAppStateActive() { return applicationState() == Qt::ApplicationActive; }
bool KernelGUI::isAppStateHidden() { return applicationState() == Qt::ApplicationHidden; }
bool KernelGUI::isAppStateInActive() { return applicationState() == Qt::ApplicationInactive; }
bool KernelGUI::isAppStateSuspended() { return applicationState() == Qt::ApplicationSuspended; }

QString KernelGUI::app_state_as_toString(unsigned int state) {
    QString text;
    if ((state & Qt::ApplicationHidden) != 0) text += QStringLiteral("HIDDEN | ");
    if ((state & Qt::ApplicationActive) != 0) text += QStringLiteral("ACTIVE | ");
    if ((state & Qt::ApplicationInactive) != 0) text += QStringLiteral("INACTIVE | ");
    return format_toString_arguments(text);
}

// ---- style and switches ----

bool KernelGUI::isValidVekStyle(const QString& style) {
    return style.isEmpty() || style == QLatin1String("dark") || style == QLatin1String("standard");
}

void KernelGUI::set_generate_config_always() {
    setEnv(QStringLiteral("VEK_NEW_CONFIG"), QStringLiteral("true"));
}

void KernelGUI::setupXToolsDebugFlag() {
    XNode* app = requireNodeApp();
    bool value = isEnv(keyDebugEvent);
    if (hasKey(keyDebugEvent))
        value = isBool(keyDebugEvent, false);
    else if (app->hasAttribute(keyDebugEvent))
        value = app->getBool(keyDebugEvent, false);
    XTools::setDebug(value);
}

void KernelGUI::setupVekStyle() {
    XNode* app = requireNodeApp();
    strVekStyle = getEnv(keyStyle);
    bool fromCommandLine = false;
    if (hasKey(keyStyle)) {
        const QString given = getString(keyStyle, QString());
        if (isValidVekStyle(given)) {
            strVekStyle = given;
            fromCommandLine = true;
        } else {
            strVekStyle.clear();
        }
    }
    if (!fromCommandLine && app->hasAttribute(keyStyle)) {
        const QString stored = app->getString(keyStyle, QString());
        if (isValidVekStyle(stored)) strVekStyle = stored;
    }
    if (isVekStyleDark()) {
        // A resource: read through the toolkit, which knows ":/" paths.
        QFile sheet(strDarkStyleSheet);
        if (sheet.open(QIODevice::ReadOnly)) {
            setStyleSheet(QString::fromUtf8(sheet.readAll()));
        } else {
            logErrorF("KernelGUI::setupVekStyle, '$' 404 ?", strDarkStyleSheet);
        }
    }
    strVekStyleNew = strVekStyle;
    if (XTools::isDebug()) {
        logDebugF("KernelGUI::setupVekStyle to '$'",
                  isVekStyleDark() ? QStringLiteral("dark") : QStringLiteral("standard"));
    }
}

void KernelGUI::setupDrawLayout() {
    XNode* app = requireNodeApp();
    bool value = isEnv(keyDrawLayout);
    if (hasKey(keyDrawLayout))
        value = isBool(keyDrawLayout, false);
    else if (app->hasAttribute(keyDrawLayout))
        value = app->getBool(keyDrawLayout, false);
    if (value) XPanel::colFrameDebug = isVekStyleDark() ? QColor(Qt::white) : QColor(Qt::black);
    XPanel::atomicFlagDrawDebugRect = value;
}

void KernelGUI::startTools() {
    XNode* tools = getNodeXTools(QString());
    if (tools == nullptr) return;
    for (XNode* child : tools->children()) {
        if (child->isType(QStringLiteral("XStatsWindow")) &&
            child->getBool(QStringLiteral("visible"), false))
            XStatsWindow::toggle_show_stats();
    }
}

}  // namespace vek
