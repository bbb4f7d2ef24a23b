#pragma once
// Date and time of this library's build, in the compiler's __DATE__ and __TIME__ forms.
// Constant data, so they are ready before any start-up code runs.

namespace vek {

extern const char vekBuildDate[];  // "Mmm dd yyyy", day padded with a blank
extern const char vekBuildTime[];  // "hh:mm:ss"

}  // namespace vek
