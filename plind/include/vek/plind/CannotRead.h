#pragma once
// The text shown in place of a file or folder that cannot be read, for every view that says so.
#include "vek/plind/PlindExport.h"

#include <QString>

namespace vek {

// "Cannot read ($): '$'" with the reason and the path, translated once a program has loaded its
// language table (as xtLoaded does).
VEK_PLIND_EXPORT QString xtCannotRead(const QString& problem, const QString& path);

}  // namespace vek
