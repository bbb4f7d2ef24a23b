// The line editors of the number types and of texts.
#include "vek/plind/inline/TypeEditor_inline.h"

namespace vek {

template class TypeEditor<short>;
template class TypeEditor<unsigned short>;
template class TypeEditor<int>;
template class TypeEditor<unsigned int>;
template class TypeEditor<long long>;
template class TypeEditor<unsigned long long>;
template class TypeEditor<float>;
template class TypeEditor<double>;
template class TypeEditor<QString>;

}  // namespace vek
