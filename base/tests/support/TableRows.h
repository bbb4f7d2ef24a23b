#pragma once
// Table-driven tests: names the row a failure comes from.
#include <iterator>
#include <string>

namespace vektest {

// "row N" of a row in a contiguous table (C array, std::vector, std::array, initializer list).
template <class Rows, class Row>
std::string rowLabel(const Rows& rows, const Row& row) {
    return "row " + std::to_string(&row - &*std::begin(rows));
}

}  // namespace vektest
