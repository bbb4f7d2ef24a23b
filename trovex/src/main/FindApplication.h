#pragma once
// The program's main method, the context "app".
namespace vek {
class KernelGUI;
}

namespace trovex {

class FindApplication {
public:
    FindApplication() = delete;

    // One instance per user (a second one logs "ONE-INSTANCE-ONLY!" and ends with 0); the
    // result is the program's exit code.
    static int scandor(vek::KernelGUI& kernel);
};

}  // namespace trovex
