#pragma once
// Whether the run-state dialog shows at the end of a run (environment variable
// "vekShowState").

namespace vek {

enum VEK_SHOW_VEKSTATE : int {
    VEK_SHOW_VEKSTATE_IN_CASE_OF_ERROR = 0,  // also absent, not a number or above 2
    VEK_SHOW_VEKSTATE_ALWAYS = 1,
    VEK_SHOW_VEKSTATE_NEVER = 2
};

}  // namespace vek
