/*
 * Console application object that is both a QCoreApplication and a Kernel. The arguments are
 * prepared before either base is built, and each event passes through the kernel filter before Qt
 * dispatches it.
 */
#include "vek/KernelTerminal.h"

#include "vek/GuiThread.h"
#include "vek/Platform.h"

namespace vek {

KernelTerminal::Arguments KernelTerminal::prepareArguments(int& argc, char** argv,
                                                           bool insertPlaceHolder) {
    if (!insertPlaceHolder) return Arguments{&argc, argv};
    // The application object keeps a reference to the count and reads the vector: both must
    // be the extended ones and outlive it.
    int& count = insertPlaceHolderArgument(argc, argv);
    return Arguments{&count, argv};
}

KernelTerminal::KernelTerminal(int& mainArgc, char** mainArgv, char** envp, bool insertPlaceHolder)
    : KernelTerminal(prepareArguments(mainArgc, mainArgv, insertPlaceHolder), envp) {}

// Passes false because prepareArguments has already inserted any placeholder; true would add a
// second one.
KernelTerminal::KernelTerminal(Arguments arguments, char** envp)
    : QCoreApplication(*arguments.count, arguments.vector),
      Kernel(*arguments.count, arguments.vector, envp, false) {
    mainThreadID = getCurrentThreadID();
}

KernelTerminal::~KernelTerminal() = default;

int KernelTerminal::execute() { return QCoreApplication::exec(); }

// The filter runs a kernel event first. Qt then hands the same event to its receiver, where
// deliver() finds it done and does nothing.
bool KernelTerminal::notify(QObject* receiver, QEvent* event) {
    filterVekEvents(receiver, event);
    return QCoreApplication::notify(receiver, event);
}

void KernelTerminal::quit() {
    qt::run_in_Gui_Thread([] { QCoreApplication::quit(); }, 0);
}

QString KernelTerminal::toString() const { return QStringLiteral("KernelTerminal"); }

}  // namespace vek
