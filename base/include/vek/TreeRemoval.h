#pragma once
// Removal of a folder with everything beneath it, as `rm -r` does: names are taken as the raw
// bytes the folder holds, so a name that does not decode as text goes like any other.
#include "vek/BaseExport.h"

#include <QString>

#include <atomic>

namespace vek {

struct TreeRemoval {
    bool ok = false;
    bool cancelled = false;
    // The first entry that could not be removed (parts that do not decode as text escaped as
    // escapedName does) and the system's words for why; empty on success and on a cancel.
    QString failedPath;
    QString reason;
};

// Removes folder and all it holds; a symbolic link is removed as the link, never followed,
// and a folder reached through one is never entered. cancel is polled before every entry;
// removed counts the entries gone (the folder itself too). The first failure ends the walk
// and is logged as an ERROR.
VEK_BASE_EXPORT TreeRemoval removeTree(const QString& folder, const std::atomic<bool>& cancel,
                                       std::atomic<int>& removed);

}  // namespace vek
