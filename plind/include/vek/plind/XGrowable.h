#pragma once
// The growable argument of the widgets' set_args.
#include "vek/plind/PlindExport.h"

class QWidget;

namespace vek {

enum XGrowable { NOT_GROWABLE = 0, GROWABLE = 1 };

// Horizontal Expanding, vertical MinimumExpanding, stretch 1 and 1.
VEK_PLIND_EXPORT void setGrowablePolicy(QWidget* widget);

}  // namespace vek
