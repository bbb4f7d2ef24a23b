#pragma once
// File times read from the file system as plain instants, without the toolkit's conversion to
// local time (which costs far more than the reading when many files are sorted by date).
#include "vek/BaseExport.h"

#include <QString>

#include <limits>

namespace vek {

// No time: every other value, negative ones included, is an instant (before 1970 for those).
constexpr qint64 kNoFileTime = std::numeric_limits<qint64>::min();

// The file's last modification in milliseconds since 1970 (UTC), symbolic links followed;
// kNoFileTime when it cannot be read.
VEK_BASE_EXPORT qint64 fileModifiedMSecsUtc(const QString& path);

}  // namespace vek
