#include "vek/VekVersion.h"

namespace vek {

std::function<const char*(unsigned int)> VekVersion::getVekLibName;

}  // namespace vek
