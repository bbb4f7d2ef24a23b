/*
 * Registers the library's error text once per process; later calls return at the flag, and the
 * arguments are ignored.
 */
#include "vek/plind/XLibPlind.h"

#include "vek/XErrorMap.h"

#include <QString>

namespace vek {

bool XLibPlind::flagInitialized = false;

void XLibPlind::iniLibrary(int, char**, char**) {
    if (flagInitialized) return;
    flagInitialized = true;
    XErrorMap::addError(VEK_ERROR_PLIND_KERNEL_NOT_RUNNING,
                        QStringLiteral("KernelGUI not running"));
}

}  // namespace vek
