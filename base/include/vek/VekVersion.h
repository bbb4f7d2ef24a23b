#pragma once
#include "vek/BaseExport.h"

#include <QString>

#include <functional>

namespace vek {

// Version record of the framework: version text and number, date and time of the library's
// own build.
class VEK_BASE_EXPORT VekVersion {
public:
    static QString getVersion();         // "1.40.16", plus the build stamp when there is one
    static double getVersionNumber();    // 1.4016
    static QString getTimestamp_Date();  // "Mmm dd yyyy", day padded with a blank
    static QString getTimestamp_Time();  // "hh:mm:ss"
    static QString all();                // "vek <version> <date> <time>"

    // Library name for a library id; bound to VekLibraries::libNameByIdent at load, a program
    // may replace it.
    static std::function<const char*(unsigned int)> getVekLibName;

private:
    static const QString version;
    static const QString buildStamp;
    static const QString buildDate;
    static const QString buildTime;
    static const double versionNumber;
};

}  // namespace vek
