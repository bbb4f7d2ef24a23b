#pragma once
// The tables behind vek::VekLibraries; only the registry and the start-up statics see them.
#include "vek/VekLibraries.h"

#include <string>
#include <unordered_map>

namespace vek {

struct VekLibraries::Table {
    // Node-based: a name's characters stay where they are while other rows come and go.
    std::unordered_map<unsigned int, std::string> rows;
};

}  // namespace vek
