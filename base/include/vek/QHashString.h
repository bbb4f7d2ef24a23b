#pragma once
// Hash functions for standard containers of toolkit texts and files.
#include "vek/BaseExport.h"

#include <cstddef>

class QFileInfo;
class QString;

namespace vek {

// qHash of the text with seed 0.
struct VEK_BASE_EXPORT QHashString {
    std::size_t operator()(const QString& text) const noexcept;
};

// qHash of the lower-case absolute path: paths that differ only in case hash alike.
struct VEK_BASE_EXPORT QHashFileInfo {
    std::size_t operator()(const QFileInfo& info) const noexcept;
};

// Equality for hash sets of files: the same absolute path. The toolkit's own file equality falls
// back to canonical paths, which are empty for every file that does not exist, so a set using it
// keeps only some of several missing folders, depending on how they share buckets.
struct VEK_BASE_EXPORT QEqualFileInfo {
    bool operator()(const QFileInfo& a, const QFileInfo& b) const;
};

}  // namespace vek
