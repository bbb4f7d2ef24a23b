#pragma once
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

// A string of count blanks; the tree writers indent with it.
VEK_BASE_EXPORT QString xspace(int count);

}  // namespace vek
