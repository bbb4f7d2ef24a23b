#include "vek/plind/helper/PlindVersion.h"

#include "PlindBuildStamp.h"
#include "vek/LogHeaderInfos.h"
#include "vek/XStringStream.h"

namespace vek {

namespace {
const char kVersion[] = "1.12.02";
const char kSuffix[] = "";

// Once when the library is loaded; base is loaded before, so its list is there.
[[maybe_unused]] const bool registeredInLogHeader = XAdditionalLibInfos::addLibInfo(PlindVersion::all(), false);
}  // namespace

QString PlindVersion::getVersion() {
    return QString::fromLatin1(kVersion) + QString::fromLatin1(kSuffix);
}

double PlindVersion::getVersionNumber() { return 1.1202; }

QString PlindVersion::getTimestamp_Date() { return QString::fromLatin1(plindBuildDate); }

QString PlindVersion::getTimestamp_Time() { return QString::fromLatin1(plindBuildTime); }

QString PlindVersion::all() {
    return xprintF("lib:Plind $ - build at $ / $", getVersion(), getTimestamp_Date(),
                   getTimestamp_Time());
}

}  // namespace vek
