// Recompiled whenever any other source of the library changes (see plind/CMakeLists.txt), so
// the stamp is the time of the library's latest build.
#include "PlindBuildStamp.h"

namespace vek {

const char plindBuildDate[] = __DATE__;
const char plindBuildTime[] = __TIME__;

}  // namespace vek
