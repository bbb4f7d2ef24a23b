// The start-up statics of the library, in one source so that their order is the order of
// this file: objects of different sources start in no defined order. Each group needs only
// the groups above it. Add a class's statics here as a new group at the end, never
// elsewhere.
#include "VekBuildStamp.h"
#include "VekLibrariesTable.h"

#include "vek/VekVersion.h"

namespace vek {

// ---- Group 1: library registry -------------------------------------------------------------
VekLibraries::Table VekLibraries::libraries;
VekLibraries::Table VekLibraries::paddedNames;

namespace {
bool addBaseLibraries() {
    VekLibraries::addLib(100, "BASE");
    VekLibraries::addLib(200, "PLIND");
    VekLibraries::addLib(1000, "PROG");
    return true;
}
[[maybe_unused]] const bool baseLibrariesAdded = addBaseLibraries();
}  // namespace

// ---- Group 2: version record ---------------------------------------------------------------
const QString VekVersion::version = QStringLiteral("1.40.16");
const QString VekVersion::buildStamp;
const QString VekVersion::buildDate = QString::fromLatin1(vekBuildDate);
const QString VekVersion::buildTime = QString::fromLatin1(vekBuildTime);
const double VekVersion::versionNumber = 1.4016;
std::function<const char*(unsigned int)> VekVersion::getVekLibName = &VekLibraries::libNameByIdent;

}  // namespace vek
