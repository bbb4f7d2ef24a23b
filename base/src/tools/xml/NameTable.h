#pragma once
// Equal element names and attribute keys of one document share one text: a tree of a million
// elements then holds a few dozen name texts instead of millions of copies. Private to the
// library.
#include <QString>
#include <QStringView>

#include <vector>

namespace vek {

class NameTable {
public:
    // The shared text equal to the given one; a new text once the table is full or for a
    // long one.
    QString get(QStringView text);

private:
    void grow();

    std::vector<QString> slots_;  // open addressing, a power of two; null is free
    std::size_t used_ = 0;
};

}  // namespace vek
