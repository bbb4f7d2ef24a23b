#pragma once
// Locates the framework's source folder (the nearest folder named "vek" above the executable)
// for development tools, and reads files from it.
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

class VEK_BASE_EXPORT VekResource {
public:
    // Empty, with an ERROR line, when no folder above the executable ends with "vek".
    static QString getVekSourcePath();
    // Its "data" subfolder when that exists, else the folder itself.
    static QString getVekSourceDataPath();
    static QString buildVekPath(const QString& rel);
    static QString buildVekDataPath(const QString& rel);
    // The file's bytes up to the first zero byte, as Latin-1; empty when it cannot be read.
    static QString load(const QString& rel);
    static QString loadVekData(const QString& rel);
};

}  // namespace vek
