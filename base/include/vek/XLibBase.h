#pragma once
// Initialisation of the library base.
#include "vek/BaseExport.h"

namespace vek {

class VEK_BASE_EXPORT XLibBase {
public:
    // Registers the error texts of base, once; the arguments are not used.
    static void iniLibrary(int argc, char** argv, char** envp);
    static bool flagInitialized;
};

}  // namespace vek
