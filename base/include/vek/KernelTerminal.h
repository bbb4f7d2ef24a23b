#pragma once
// The console kernel: the toolkit's console application object and the kernel in one. Built
// once per run on the runner's stack.
#include "vek/BaseExport.h"
#include "vek/Kernel.h"

#include <QCoreApplication>

namespace vek {

class VEK_BASE_EXPORT KernelTerminal : public QCoreApplication, public Kernel {
public:
    // With insertPlaceHolder the application object and the kernel both get the extended
    // count and vector, which live for the process; the caller's argc is raised by one too.
    KernelTerminal(int& argc, char** argv, char** envp, bool insertPlaceHolder);
    ~KernelTerminal() override;

    // Runs the event loop; its exit code.
    int execute() override;
    // Runs kernel events first, then the normal delivery.
    bool notify(QObject* receiver, QEvent* event) override;
    // Ends the event loop, from the GUI thread.
    void quit() override;
    QString toString() const override;
    using Kernel::toString;

private:
    struct Arguments {
        int* count;
        char** vector;
    };
    static Arguments prepareArguments(int& argc, char** argv, bool insertPlaceHolder);
    KernelTerminal(Arguments arguments, char** envp);
};

}  // namespace vek
