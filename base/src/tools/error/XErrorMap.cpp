/*
 * Holds the texts for library error codes in one map shared by the whole program. Access goes
 * through checkMap, which creates the map on first use, so registration does not depend on the
 * order in which static objects are set up. Nothing here deletes the map.
 */
#include "vek/XErrorMap.h"

#include "vek/XError.h"
#include "vek/inline/Logger_inline.h"

#include <cstdio>

namespace vek {

std::map<unsigned int, QString>* XErrorMap::mapError = nullptr;

void XErrorMap::checkMap() {
    // Written during library initialisation before other threads run, read afterwards.
    if (mapError == nullptr) mapError = new std::map<unsigned int, QString>;
}

void XErrorMap::addError(unsigned int code, const QString& text) {
    checkMap();
    // The first text for a code stays; a second one is reported and dropped.
    if (mapError->count(code) != 0) {
        std::fprintf(stdout, "XErrorMap::addError, key already present, key:%u\n", code);
        std::fflush(stdout);
        return;
    }
    (*mapError)[code] = text;
}

bool XErrorMap::containsError(unsigned int code) {
    checkMap();
    return mapError->count(code) != 0;
}

QString XErrorMap::getError(unsigned int code) {
    checkMap();
    auto it = mapError->find(code);
    if (it != mapError->end()) return it->second;
    // An unknown code still yields a readable text with its number, not an empty one.
    return xprintF("VEK_ERROR_* {$} NOT DEFINED", code);
}

std::map<unsigned int, QString>& XErrorMap::mapErr() {
    checkMap();
    return *mapError;
}

unsigned int XErrorMap::size() {
    checkMap();
    return static_cast<unsigned int>(mapError->size());
}

void XErrorMap::showErrorMap(unsigned int indent) {
    checkMap();
    logDebugF(indent, "XErrorMap - size():$", size());
    for (const auto& entry : *mapError) logDebugF(indent, "$: '$'", entry.first, entry.second);
}

}  // namespace vek
