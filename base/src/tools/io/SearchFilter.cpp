/*
 * Collects files whose path matches a name and logs them. match adds each hit to results and show
 * prints that list.
 */
#include "vek/SearchFilter.h"

#include "vek/AbstractFile.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

SearchFilter::~SearchFilter() = default;

void SearchFilter::show(unsigned int indent) const {
    if (results.empty()) {
        logDebugF(indent, "NO RESULT");
        return;
    }
    logDebugF(indent, "results:$", unsigned(results.size()));
    for (const AbstractFile* file : results) {
        logDebugF(indent + 4, file->path());
        logDebugF(indent + 4, file->fileName());
        logDebugF(indent, QString());
    }
}

SearchFileName::SearchFileName(const QString& name, bool ignore, bool anyPlace)
    : fileName(name), ignoreCase(ignore), anywhere(anyPlace) {}

SearchFileName::~SearchFileName() = default;

bool SearchFileName::match(AbstractFile* file) {
    // A null file is no match and is not stored, so show can use each entry unchecked.
    if (file == nullptr) return false;
    QString path = file->path();
    QString name = fileName;
    if (ignoreCase) {
        path = path.toUpper();
        name = name.toUpper();
    }
    const bool found = anywhere ? path.contains(name) : path.endsWith(name);
    // Only the pointer is kept, so the file must still exist when show runs.
    if (found) results.push_back(file);
    return found;
}

}  // namespace vek
