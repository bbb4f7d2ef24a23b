#pragma once
// The program object every executable starts through: initialises the base library, answers a
// help request and calls the program's main method.
#include "vek/BaseExport.h"

namespace vek {

class VEK_BASE_EXPORT Abstract_VEK_Program {
public:
    Abstract_VEK_Program(const Abstract_VEK_Program&) = delete;
    Abstract_VEK_Program& operator=(const Abstract_VEK_Program&) = delete;

    // Initialises the base library; true.
    virtual bool init(int argc, char** argv, char** envp);
    virtual int mainMethod(int argc, char** argv, char** envp) = 0;
    // Prints the text to standard output under a console kernel; nothing for a null text.
    virtual void showProgramHelp(int argc, char** argv, char** envp, const char* text);

    // True when any argument, argv[0] included, is "--HELP" in any letter case.
    static bool checkHelp(int argc, char** argv);

protected:
    Abstract_VEK_Program() = default;
    virtual ~Abstract_VEK_Program();
};

}  // namespace vek
