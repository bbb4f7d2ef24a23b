/*
 * Gives arrays of numbers their text form, for the element types instantiated at the end.
 */
#include "vek/plind/GuiArray.h"

#include "vek/XStringStream.h"

namespace vek {

template <class E>
QString GuiArray<E>::toString() const {
    // The values 1, 2 and 3 give "size():3, [1,2,3]".
    return xprintF("size():$, [$]", static_cast<unsigned long long>(values.size()),
                   valuesAsString());
}

template <class E>
QString GuiArray<E>::valuesAsString() const {
    QString text;
    XStringStream stream(text);  // C locale, fixed notation, 6 decimals
    bool first = true;
    for (const E& element : values) {
        if (!first) stream << ',';
        first = false;
        stream << element;
    }
    // Pushes buffered output into text before it is returned.
    stream.flush();
    return text;
}

template <class E>
bool GuiArray<E>::isOK() const {
    return true;
}

template <class E>
unsigned long long GuiArray<E>::size() const {
    return values.size();
}

// The bodies live in this file, so another element type needs its own line here to link.
template class GuiArray<int>;
template class GuiArray<unsigned int>;
template class GuiArray<long long>;
template class GuiArray<unsigned long long>;
template class GuiArray<float>;
template class GuiArray<double>;

}  // namespace vek
