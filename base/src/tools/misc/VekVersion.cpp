#include "vek/VekVersion.h"

#include "vek/XStringStream.h"

namespace vek {

// The values themselves are created with the library's other start-up statics.

QString VekVersion::getVersion() { return buildStamp.isEmpty() ? version : version + buildStamp; }

double VekVersion::getVersionNumber() { return versionNumber; }

QString VekVersion::getTimestamp_Date() { return buildDate; }

QString VekVersion::getTimestamp_Time() { return buildTime; }

QString VekVersion::all() {
    return QStringLiteral("vek ") + version + QLatin1Char(' ') + buildDate + QLatin1Char(' ') +
           buildTime;
}

}  // namespace vek
