#include "vek/Kernel.h"

#include "vek/ArgsEnv.h"
#include "vek/GuiThread.h"
#include "vek/KernelEvents.h"
#include "vek/Platform.h"
#include "vek/StartTestParameter.h"
#include "vek/XAtomic.h"
#include "vek/XMem.h"
#include "vek/XTree.h"
#include "vek/inline/Logger_inline.h"

#include "PlatformPrivate.h"
#include "tools/thread/SanitizerOrder.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <limits>
#include <memory>
#include <vector>

namespace vek {

// Plain values; the statics with constructors are made in VekStatics.cpp.
int Kernel::argc = 0;
char** Kernel::argv = nullptr;
Kernel* Kernel::_kernel = nullptr;
unsigned int Kernel::mainThreadID = 0;

namespace {

// An argument vector with the inserted placeholder, and the count that goes with it.
struct ExtendedArguments {
    int count = 0;
    std::unique_ptr<char*[]> vector;
};

// They live for the rest of the process: application objects keep the count by reference
// and read the vector.
std::vector<std::unique_ptr<ExtendedArguments>>& extendedArguments() {
    static std::vector<std::unique_ptr<ExtendedArguments>> all;
    return all;
}

char placeHolder[] = "PlaceHolder";
char noProgram[] = "";

bool isExtendedVector(char** argv) {
    for (const auto& args : extendedArguments()) {
        if (args->vector.get() == argv) return true;
    }
    return false;
}

// Lives in the GUI thread and runs the kernel events posted to it, so hand-overs work under
// any application object; a kernel's notify runs them first.
class KernelEventReceiver : public QObject {
public:
    bool event(QEvent* event) override {
        sanitizer::taken(event);
        if (KernelEvents::is_kernel_event(event)) {
            if (auto* kernelEvent = dynamic_cast<KernelEvents*>(event)) kernelEvent->deliver();
            return true;
        }
        return QObject::event(event);
    }
};

QObject* receiverIn(QThread* guiThread) {
    // Built once, by whichever thread posts first; never destroyed, so late events at exit
    // find it.
    static QObject* const receiver = [guiThread] {
        auto* r = new KernelEventReceiver;
        r->moveToThread(guiThread);
        return r;
    }();
    return receiver;
}

}  // namespace

int& Kernel::insertPlaceHolderArgument(int& mainArgc, char**& mainArgv) {
    auto args = std::make_unique<ExtendedArguments>();
    const int given = (mainArgc >= 1 && mainArgv != nullptr) ? mainArgc : 0;
    args->vector = std::make_unique<char*[]>(static_cast<std::size_t>(given) + 2);
    args->vector[0] = given > 0 ? mainArgv[0] : noProgram;
    args->vector[1] = placeHolder;
    for (int i = 1; i < given; ++i) args->vector[i + 1] = mainArgv[i];
    args->vector[given + 1] = nullptr;
    args->count = given + 1;
    mainArgc = args->count;
    mainArgv = args->vector.get();
    extendedArguments().push_back(std::move(args));
    return extendedArguments().back()->count;
}

Kernel::Kernel(int& mainArgc, char** mainArgv, char** envp, bool insertPlaceHolder) {
    if (insertPlaceHolder) insertPlaceHolderArgument(mainArgc, mainArgv);
    Kernel::argc = mainArgc;
    Kernel::argv = mainArgv;
    if (cmdMain == nullptr) cmdMain = this;
    fromMain(mainArgc, mainArgv);
    if (isExtendedVector(mainArgv)) {
        // A restart starts the program as it was started, without the placeholder.
        std::vector<char*> given{mainArgv[0]};
        for (int i = 2; i < mainArgc; ++i) given.push_back(mainArgv[i]);
        given.push_back(nullptr);
        argsEnv.fromMain(int(given.size()) - 1, given.data(), envp);
    } else {
        argsEnv.fromMain(mainArgc, mainArgv, envp);
    }
    mainThreadID = getCurrentThreadID();
    _kernel = this;
    setOrganization(strCompanyName);
}

Kernel::~Kernel() {
    // Nobody may reach a kernel that is gone through the main command line or kernel().
    if (cmdMain == this) cmdMain = nullptr;
    if (_kernel == this) _kernel = nullptr;
}

QString Kernel::getApplicationPath() const { return QCoreApplication::applicationDirPath(); }

const ArgsEnv& Kernel::getArgsEnv() { return argsEnv; }
void Kernel::setArgsEnv(const ArgsEnv& other) { argsEnv = other; }
void Kernel::moveArgsEnv(ArgsEnv&& other) { argsEnv = std::move(other); }

QString Kernel::companyName() { return strCompanyName; }
void Kernel::setCompanyName(const QString& name) { strCompanyName = name; }

QString Kernel::getOrganization() {
    if (QCoreApplication::organizationName().isEmpty()) {
        QCoreApplication::setOrganizationName(strCompanyName);
    }
    return QCoreApplication::organizationName();
}

void Kernel::setOrganization(const QString& name) { QCoreApplication::setOrganizationName(name); }

QString Kernel::theTestName() { return _kernel != nullptr ? _kernel->getCommand() : QString(); }

StartTestParameter Kernel::getStartTestParameter() const {
    StartTestParameter parameter;
    parameter.program = getProgram();
    parameter.command = getCommand();
    parameter.items = getItems();
    return parameter;
}

void Kernel::setRebootProgram(bool on) { atomicFlagReboot = on; }
bool Kernel::isRebootProgram() { return atomicFlagReboot; }

void Kernel::rebootProgram() {
    // argv[0] may be relative to a folder the program has left: the running executable is
    // started again, under the name it was given.
    argsEnv.restartProgram(platform::runningExecutable());
}

void Kernel::set_debug_kernel_events(bool on) { KernelEvents::setDebug(on); }
bool Kernel::is_debug_kernel_events() { return KernelEvents::isDebug(); }

void Kernel::show(unsigned int indent) const { logDebugF(indent, "Kernel"); }

void Kernel::showArgcArgv(unsigned int indent) const {
    logDebugF(indent, "argc:$", Kernel::argc);
    for (int i = 0; Kernel::argv != nullptr && i < Kernel::argc; ++i) {
        logDebugF(indent + 4, "argv[$] = '$'", i, QString::fromUtf8(Kernel::argv[i]));
    }
}

bool Kernel::filterVekEvents(QObject* receiver, QEvent* event) {
    sanitizer::taken(event);
    if (!KernelEvents::is_kernel_event(event)) return true;
    if (KernelEvents::isDebug()) logDebugF("Kernel::filterVekEvents - XKernelEvent");
    auto* kernelEvent = dynamic_cast<KernelEvents*>(event);
    if (kernelEvent == nullptr) return true;
    if (KernelEvents::isDebug()) logDebugF(4, "Kernel::filterVekEvents - XKernelEvent");
    // The receiver delivers it again; an event runs once.
    kernelEvent->deliver();
    return true;
}

void Kernel::postToGuiThread(KernelEvents* event) {
    QMutexLocker lock(&mutexRunner);
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        // No event loop will deliver it: without an application object every caller counts as
        // the GUI thread.
        lock.unlock();
        event->deliver();
        delete event;
        return;
    }
    sanitizer::handedOver(event);
    QCoreApplication::postEvent(receiverIn(app->thread()), event, Qt::NormalEventPriority);
}

void Kernel::runInGui(std::function<void()> fn, unsigned long long delayMs) {
    if (!fn) {
        // An empty function would throw inside the event loop and end the process.
        logErrorF("Kernel::runInGui, fn == nullptr");
        return;
    }
    if (!qt::is_Gui_Thread()) {
        postToGuiThread(new XLambda_GUI_Event(std::move(fn)));
        return;
    }
    if (delayMs != 0) {
        const int ms = delayMs > unsigned(std::numeric_limits<int>::max())
                           ? std::numeric_limits<int>::max()
                           : int(delayMs);
        QTimer::singleShot(ms, [fn]() { fn(); });
        return;
    }
    fn();
}

void Kernel::move_mem_to_main_thread(XMem&& mem, std::function<void(XMem&&)> fn) {
    logDebugF("Kernel::move_mem_to_main_thread**************+");
    logDebugF("Kernel::move_mem_to_main_thread**************+*");
    logDebugF("Kernel::move_mem_to_main_thread**************+**");
    if (qt::is_Gui_Thread()) {
        if (KernelEvents::isDebug()) logDebugF("Kernel::move_mem_to_main_thread - GUI thread");
        if (!fn) {
            logErrorF("Kernel::move_mem_to_main_thread, fn == nullptr");
            return;
        }
        fn(std::move(mem));
        return;
    }
    if (KernelEvents::isDebug()) {
        logDebugF("Kernel::move_mem_to_main_thread - OTHER thread:$", getCurrentThreadID());
    }
    postToGuiThread(new VekKernelEvent<XMem>(std::move(mem), std::move(fn)));
}

void Kernel::move_tree_to_main_thread(XTree&& tree, std::function<void(XTree&&)> fn) {
    if (qt::is_Gui_Thread()) {
        if (KernelEvents::isDebug()) logDebugF("Kernel::move_tree_to_main_thread - GUI thread");
        if (!fn) {
            logErrorF("Kernel::move_tree_to_main_thread, fn == nullptr");
            return;
        }
        fn(std::move(tree));
        return;
    }
    if (KernelEvents::isDebug()) {
        logDebugF("Kernel::move_tree_to_main_thread - OTHER thread:$", getCurrentThreadID());
    }
    postToGuiThread(new VekKernelEvent<XTree>(std::move(tree), std::move(fn)));
}

}  // namespace vek
