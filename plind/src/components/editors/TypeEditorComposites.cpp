// The line editors of the geometry, vector and array types.
#include "vek/plind/inline/TypeEditor_inline.h"

namespace vek {

// TypeEditor code is emitted here, so a new composite type needs a line here as well as in the
// list of create_editor instances.
template class TypeEditor<QMargins>;
template class TypeEditor<QPoint>;
template class TypeEditor<QPointF>;
template class TypeEditor<QRect>;
template class TypeEditor<QRectF>;
template class TypeEditor<QSize>;
template class TypeEditor<QSizeF>;
template class TypeEditor<Vector2>;
template class TypeEditor<Vector3>;
template class TypeEditor<Vector4>;
// One line per element type, since GuiArray<int> and GuiArray<float> are unrelated types to the
// compiler.
template class TypeEditor<GuiArray<int>>;
template class TypeEditor<GuiArray<unsigned int>>;
template class TypeEditor<GuiArray<long long>>;
template class TypeEditor<GuiArray<unsigned long long>>;
template class TypeEditor<GuiArray<float>>;
template class TypeEditor<GuiArray<double>>;

}  // namespace vek
