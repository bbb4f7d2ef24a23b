#pragma once
// Date and time of this library's build, in the compiler's __DATE__ and __TIME__ forms.

namespace vek {

extern const char plindBuildDate[];
extern const char plindBuildTime[];

}  // namespace vek
