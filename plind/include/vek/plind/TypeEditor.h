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

extern template class VEK_PLIND_EXPORT TypeEditor<short>;
extern template class VEK_PLIND_EXPORT TypeEditor<unsigned short>;
extern template class VEK_PLIND_EXPORT TypeEditor<int>;
extern template class VEK_PLIND_EXPORT TypeEditor<unsigned int>;
extern template class VEK_PLIND_EXPORT TypeEditor<long long>;
extern template class VEK_PLIND_EXPORT TypeEditor<unsigned long long>;
extern template class VEK_PLIND_EXPORT TypeEditor<float>;
extern template class VEK_PLIND_EXPORT TypeEditor<double>;
extern template class VEK_PLIND_EXPORT TypeEditor<QMargins>;
extern template class VEK_PLIND_EXPORT TypeEditor<QPoint>;
extern template class VEK_PLIND_EXPORT TypeEditor<QPointF>;
extern template class VEK_PLIND_EXPORT TypeEditor<QRect>;
extern template class VEK_PLIND_EXPORT TypeEditor<QRectF>;
extern template class VEK_PLIND_EXPORT TypeEditor<QSize>;
extern template class VEK_PLIND_EXPORT TypeEditor<QSizeF>;
extern template class VEK_PLIND_EXPORT TypeEditor<Vector2>;
extern template class VEK_PLIND_EXPORT TypeEditor<Vector3>;
extern template class VEK_PLIND_EXPORT TypeEditor<Vector4>;
extern template class VEK_PLIND_EXPORT TypeEditor<QString>;
extern template class VEK_PLIND_EXPORT TypeEditor<GuiArray<int>>;
extern template class VEK_PLIND_EXPORT TypeEditor<GuiArray<unsigned int>>;
extern template class VEK_PLIND_EXPORT TypeEditor<GuiArray<long long>>;
extern template class VEK_PLIND_EXPORT TypeEditor<GuiArray<unsigned long long>>;
extern template class VEK_PLIND_EXPORT TypeEditor<GuiArray<float>>;
extern template class VEK_PLIND_EXPORT TypeEditor<GuiArray<double>>;

}  // namespace vek
