#pragma once
// The one-line editor of a value: numbers, toolkit geometry, vectors, texts and number
// arrays. The line shows the value's text form; Return reads it back and tells the listeners,
// or refuses it and tells the parse-error listeners.
#include "vek/plind/AbstractPanel.h"

namespace vek {

template <class T>
class VEK_PLIND_EXPORT TypeEditor : public AbstractPanel<T> {
public:
    TypeEditor();
    ~TypeEditor() override;

    bool parseField() override;
    XLineEdit* getLineEditor() override { return lineEdit; }
    void setFocus() override;
    // On the line only, not on the label.
    void setToolTip(const QString& text) override;
    void setReadOnly(bool flag) override;
    // Shows the text form and stores the value; no limit check, no listener.
    void setValueCurrent(const T& value) override;

protected:
    XLineEdit* lineEdit = nullptr;

private:
    void returnPressed();
};

extern template class TypeEditor<short>;
extern template class TypeEditor<unsigned short>;
extern template class TypeEditor<int>;
extern template class TypeEditor<unsigned int>;
extern template class TypeEditor<long long>;
extern template class TypeEditor<unsigned long long>;
extern template class TypeEditor<float>;
extern template class TypeEditor<double>;
extern template class TypeEditor<QMargins>;
extern template class TypeEditor<QPoint>;
extern template class TypeEditor<QPointF>;
extern template class TypeEditor<QRect>;
extern template class TypeEditor<QRectF>;
extern template class TypeEditor<QSize>;
extern template class TypeEditor<QSizeF>;
extern template class TypeEditor<Vector2>;
extern template class TypeEditor<Vector3>;
extern template class TypeEditor<Vector4>;
extern template class TypeEditor<QString>;
extern template class TypeEditor<GuiArray<int>>;
extern template class TypeEditor<GuiArray<unsigned int>>;
extern template class TypeEditor<GuiArray<long long>>;
extern template class TypeEditor<GuiArray<unsigned long long>>;
extern template class TypeEditor<GuiArray<float>>;
extern template class TypeEditor<GuiArray<double>>;

}  // namespace vek
