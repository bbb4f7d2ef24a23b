/*
 * Keeps library names by number and hands them out padded to one width. addLib fills the table
 * libraries; the first libNameByIdent copies it once into paddedNames, and lookups read that copy
 * alone. A library therefore has to be added before the first lookup to be found by name.
 */
#include "VekLibrariesTable.h"

#include "vek/Logger.h"
#include "vek/ExitHandling.h"
#include "vek/XStringStream.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <mutex>

namespace vek {

namespace {
constexpr std::size_t maxNameBytes = 128;

std::once_flag paddedNamesFilled;

// Padded names are only read after the fill, so later rows cannot disturb a running lookup.
void fillPaddedNames(const VekLibraries::Table& from, VekLibraries::Table& to) {
    // With BASE, PLIND and PROG the longest name has 5 bytes: BASE becomes "BASE*" and PLIND stays
    // as it is. A two-letter name AB would get 5 - 2 - 1 = 2 blanks and then the star.
    std::size_t longest = 0;
    for (const auto& row : from.rows) longest = std::max(longest, row.second.size());
    for (const auto& row : from.rows) {
        std::string padded = row.second;
        if (padded.size() + 1 < longest) padded.append(longest - padded.size() - 1, ' ');
        if (row.second.size() < longest) padded.push_back('*');
        to.rows[row.first] = std::move(padded);
    }
}
}  // namespace

void VekLibraries::addLib(unsigned int id, const char* libName) {
    if (libName == nullptr) VEK_NULL_FATAL(QStringLiteral("libName == NULL"));
    if (std::strlen(libName) > maxNameBytes) {
        Logger::printToCout("VekLibraries::addLib, libName.length() > 128 bytes !");
        return;
    }
    auto found = libraries.rows.find(id);
    if (found != libraries.rows.end()) {
        Logger::printToCout(xprintF("VekLibraries::addLib '$' already present !", libName));
        // A repeated id is logged, and the newer name wins.
        found->second = libName;
        return;
    }
    libraries.rows.emplace(id, libName);
}

const char* VekLibraries::libNameByIdent(unsigned int id) {
    std::call_once(paddedNamesFilled, [] { fillPaddedNames(libraries, paddedNames); });
    const auto found = paddedNames.rows.find(id);
    if (found != paddedNames.rows.end()) return found->second.c_str();
    // Each thread has its own text for misses, so two threads never write one buffer.
    thread_local char unknown[32];
    std::snprintf(unknown, sizeof unknown, "UN-KN:%u", id);
    // The text holds until the same thread's next miss overwrites it.
    return unknown;
}

}  // namespace vek
