#pragma once
// The framework's version record.
#include "vek/BaseExport.h"

#include <functional>

namespace vek {

class VEK_BASE_EXPORT VekVersion {
public:
    // The name of a library id; bound to the library registry at load, a program may replace
    // it. Empty until bound.
    static std::function<const char*(unsigned int)> getVekLibName;
};

}  // namespace vek
