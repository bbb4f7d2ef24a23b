#pragma once
// The number-array value of the typed editors: the elements in order, written joined by ",".
#include "vek/plind/PlindExport.h"

#include <QString>

#include <vector>

namespace vek {

// E is int, unsigned int, long long, unsigned long long, float or double; the members are
// compiled once in the library for those six.
template <class E>
class VEK_PLIND_EXPORT GuiArray {
public:
    GuiArray() = default;
    GuiArray(const GuiArray&) = default;
    GuiArray& operator=(const GuiArray&) = default;
    ~GuiArray() = default;

    // "size():3, [1,2,3]"
    virtual QString toString() const;
    // Joined by "," without blanks; float and double in fixed notation with 6 decimals.
    virtual QString valuesAsString() const;
    virtual bool isOK() const;
    virtual unsigned long long size() const;

    std::vector<E> values;
};

extern template class VEK_PLIND_EXPORT GuiArray<int>;
extern template class VEK_PLIND_EXPORT GuiArray<unsigned int>;
extern template class VEK_PLIND_EXPORT GuiArray<long long>;
extern template class VEK_PLIND_EXPORT GuiArray<unsigned long long>;
extern template class VEK_PLIND_EXPORT GuiArray<float>;
extern template class VEK_PLIND_EXPORT GuiArray<double>;

}  // namespace vek
