// The value panels, compiled once for every value type the editors know.
#include "vek/plind/inline/TypeEditor_inline.h"

namespace vek {

// An explicit instantiation emits all ordinary members of the panel for its type, so a type that
// lacks an operation some member needs fails to compile here, not at a distant use.
template class AbstractPanel<short>;
template class AbstractPanel<unsigned short>;
// Serves plain int values and is also the base of EditorCombo, whose value is the selected index.
template class AbstractPanel<int>;
template class AbstractPanel<unsigned int>;
template class AbstractPanel<long long>;
template class AbstractPanel<unsigned long long>;
template class AbstractPanel<float>;
template class AbstractPanel<double>;
// Base of EditorBool; bool has no TypeEditor instance.
template class AbstractPanel<bool>;
template class AbstractPanel<QString>;
template class AbstractPanel<QMargins>;
template class AbstractPanel<QPoint>;
template class AbstractPanel<QPointF>;
template class AbstractPanel<QRect>;
template class AbstractPanel<QRectF>;
template class AbstractPanel<QSize>;
template class AbstractPanel<QSizeF>;
template class AbstractPanel<Vector2>;
template class AbstractPanel<Vector3>;
template class AbstractPanel<Vector4>;
template class AbstractPanel<GuiArray<int>>;
template class AbstractPanel<GuiArray<unsigned int>>;
template class AbstractPanel<GuiArray<float>>;
template class AbstractPanel<GuiArray<double>>;
template class AbstractPanel<GuiArray<long long>>;
template class AbstractPanel<GuiArray<unsigned long long>>;
// The types from here on have no TypeEditor either; their panels are the bases of the editors
// written by hand.
template class AbstractPanel<QColor>;
template class AbstractPanel<QFont>;
template class AbstractPanel<QTimeZone>;
template class AbstractPanel<String64>;
template class AbstractPanel<StringEnum>;

}  // namespace vek
