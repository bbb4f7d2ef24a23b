#pragma once
#include "vek/BaseExport.h"
#include "vek/CommandLine.h"

#include <functional>

class QEvent;
class QMutex;
class QObject;

namespace vek {

class ArgsEnv;
struct KernelEvents;
class XMem;
class XTree;
struct StartTestParameter;
template <typename T>
class XAtomic;

// The process kernel: the program's parsed command line together with the arguments,
// environment, organisation name, main-thread id and restart request as static members. The
// first kernel built becomes the main command line; the one built last is the current kernel.
// It also carries work into the GUI thread as kernel events.
class VEK_BASE_EXPORT Kernel : public CommandLine {
public:
    // With insertPlaceHolder the word "PlaceHolder" goes in as argument 1 and argc grows by one,
    // so the first real argument stands at index 2. The extended vector lives for the process.
    Kernel(int& argc, char** argv, char** envp, bool insertPlaceHolder);
    ~Kernel() override;

    using CommandLine::toString;
    virtual QString toString() const = 0;
    virtual int execute() { return 0; }
    virtual QString getApplicationPath() const;
    virtual void quit() {}

    static Kernel* kernel() { return _kernel; }
    static unsigned int getMainThreadID() { return mainThreadID; }
    static const ArgsEnv& getArgsEnv();
    static void setArgsEnv(const ArgsEnv& argsEnv);
    static void moveArgsEnv(ArgsEnv&& argsEnv);

    static QString companyName();
    // Set by the program runners before they build the kernel.
    static void setCompanyName(const QString& name);

    QString testName() const { return getCommand(); }
    // The command of the current kernel; empty without one.
    static QString theTestName();
    StartTestParameter getStartTestParameter() const;

    static void setRebootProgram(bool on);
    static bool isRebootProgram();
    // Replaces the process by a fresh start of the running executable with the arguments and
    // environment of the start; returns only when that fails.
    static void rebootProgram();

    static void set_debug_kernel_events(bool on);
    static bool is_debug_kernel_events();

    void show(unsigned int indent) const;
    void showArgcArgv(unsigned int indent) const;

    // From another thread: fn is posted to the GUI thread (the delay is not applied there). In
    // the GUI thread: a single-shot timer for a delay, else a direct call. Only the function is
    // copied: a call on an object that may be gone must capture a guard (QPointer), not a raw
    // pointer.
    static void runInGui(std::function<void()> fn, unsigned long long delayMs);
    // Hands the block to fn in the GUI thread: called at once there, otherwise carried by a
    // kernel event; the caller's block is left empty.
    static void move_mem_to_main_thread(XMem&& mem, std::function<void(XMem&&)> fn);
    // Hands the tree to fn in the GUI thread: called at once there, otherwise carried by a
    // kernel event; the caller's tree is left empty.
    static void move_tree_to_main_thread(XTree&& tree, std::function<void(XTree&&)> fn);

    // The arguments as the kernel saw them; the one-letter options are read from here.
    static int argc;
    static char** argv;

protected:
    // The event hook of the application's notify: runs kernel events (once each) before the
    // normal delivery. The result carries no meaning; the caller passes the event on.
    bool filterVekEvents(QObject* receiver, QEvent* event);

    static QString getOrganization();
    static void setOrganization(const QString& name);

    // Builds the vector with "PlaceHolder" as argument 1: mainArgc is raised by one and
    // mainArgv points at the new vector, which lives for the process. The returned count lives
    // as long, so an application object may keep a reference to it.
    static int& insertPlaceHolderArgument(int& mainArgc, char**& mainArgv);

    // Posts a kernel event to the GUI thread under the runner mutex; without an application
    // object it runs at once.
    static void postToGuiThread(KernelEvents* event);

    static Kernel* _kernel;
    static unsigned int mainThreadID;
    static ArgsEnv argsEnv;
    static QMutex mutexRunner;
    static QString strCompanyName;
    static XAtomic<bool> atomicFlagReboot;
};

}  // namespace vek
