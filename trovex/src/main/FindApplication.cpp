#include "main/FindApplication.h"

#include "vek/plind/KernelGUI.h"
#include "vek/plind/TestGuiContext.h"

#include "vek/Logger.h"
#include "vek/XRunGuard.h"
#include "vek/inline/Logger_inline.h"

namespace trovex {

namespace {

vek::TestGuiContextAdder registerApp(&FindApplication::scandor, QStringLiteral("app"), QString());

}  // namespace

int FindApplication::scandor(vek::KernelGUI& kernel) {
    vek::Logger::setLogLevelSimple(3);
    kernel.setQuitOnLastWindowClosed(false);

    vek::XRunGuard guard(QStringLiteral("scandor"));
    if (!guard.run_instance_of_program()) {
        vek::logErrorF("ONE-INSTANCE-ONLY!");
        return 0;
    }
    vek::logInfoF("FindApplication::scandor, the main window is not part of this build");
    return 0;
}

}  // namespace trovex
