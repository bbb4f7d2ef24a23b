#pragma once
// A test start for one scope: the test switches (the runner's close switch, the search hold)
// act as in a start with VEKTESTING set, or, with false, as in a user's start. A test process
// is no test start by itself: it never passes the runtime's start-up that decides it.
#include "vek/plind/KernelGUIConfig.h"

namespace vektest {

class TestStart {
public:
    explicit TestStart(bool testStart = true) : was_(vek::KernelGUIConfig::flagTesting) {
        vek::KernelGUIConfig::flagTesting = testStart;
    }
    ~TestStart() { vek::KernelGUIConfig::flagTesting = was_; }
    TestStart(const TestStart&) = delete;
    TestStart& operator=(const TestStart&) = delete;

private:
    bool was_;
};

}  // namespace vektest
