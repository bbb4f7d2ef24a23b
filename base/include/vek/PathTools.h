#pragma once
// Small path helpers of the XML include handling, the file classes and the file views.
#include "vek/BaseExport.h"

#include <QString>

class QFileInfo;

namespace vek {

// The path without its last component; splits at "/" and "\". A path without a separator
// comes back unchanged, one of at most one character gives "".
VEK_BASE_EXPORT QString getDirPath(const QString& path);
// The name joined to the base's folder with "/" ('/cfg/main.xml' + 'parts/a.xml' = '/cfg/parts/a.xml').
VEK_BASE_EXPORT QString getAbsPath(const QString& base, const QString& name);
// Drive letters do not exist here: -1 and false for every path.
VEK_BASE_EXPORT int drive_num_from_path(const QFileInfo& info);
VEK_BASE_EXPORT bool is_drive(const QFileInfo& info);

}  // namespace vek
