#pragma once
// Version and build stamp of the plind library; listed in the log header.
#include "vek/plind/PlindExport.h"

#include <QString>

namespace vek {

class VEK_PLIND_EXPORT PlindVersion {
public:
    PlindVersion() = delete;
    static QString getVersion();  // version text and suffix
    static double getVersionNumber();
    static QString getTimestamp_Date();  // "Mmm dd yyyy", day padded with a blank
    static QString getTimestamp_Time();  // "hh:mm:ss"
    static QString all();                // "lib:Plind <version> - build at <date> / <time>"
};

}  // namespace vek
