#pragma once
// One-time initialisation of the library: its error texts.
#include "vek/plind/PlindExport.h"

namespace vek {

// The GUI kernel was needed but none runs.
constexpr unsigned short VEK_ERROR_PLIND_KERNEL_NOT_RUNNING = 200;

class VEK_PLIND_EXPORT XLibPlind {
public:
    XLibPlind() = delete;

    // Once per process: registers the library's error texts. Later calls do nothing.
    static void iniLibrary(int argc, char** argv, char** envp);

    static bool flagInitialized;  // set by the first iniLibrary
};

}  // namespace vek
