// Recompiled whenever any other source of the library changes (see base/CMakeLists.txt), so
// the stamp is the time of the library's latest build.
#include "VekBuildStamp.h"

namespace vek {

const char vekBuildDate[] = __DATE__;
const char vekBuildTime[] = __TIME__;

}  // namespace vek
