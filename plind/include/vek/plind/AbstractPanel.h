#pragma once
// The value-holding layer between the editor base and the concrete editors: current value,
// minimum and maximum of type T, the text rules of T's family and the typed accept listeners.
// The members are compiled once in the library for the 31 value types below.
#include "vek/String64.h"
#include "vek/StringEnum.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/Vector4.h"
#include "vek/plind/AbstractEditor.h"
#include "vek/plind/GuiArray.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimeZone>

namespace vek {

template <class T>
class VEK_PLIND_EXPORT AbstractPanel : public AbstractEditor {
public:
    // Horizontal by default: label on the left, input on the right.
    explicit AbstractPanel(bool vertical = false);
    ~AbstractPanel() override;

    T& valueCurrent() { return current_; }
    T valueCurrent() const { return current_; }
    T& valueMin() { return min_; }
    T valueMin() const { return min_; }
    T& valueMax() { return max_; }
    T valueMax() const { return max_; }

    QString valueCurrentAsXMLString() const override;
    QString valueCurrentAsString() const override;
    void setStringCurrent(QString text) override;
    void setStringMin(QString text) override;
    void setStringMax(QString text) override;
    XLabel* insertLabel(const QString& text, int minWidth, int alignment) override;
    QString getType() const override;
    QString toString() const override;

    // Stores the value: no range check, no listener.
    virtual void setValueCurrent(const T& value);
    // Logs toString() at TEST level.
    virtual void showInfo(unsigned int indent);
    // Typed listeners with the current value, then the text listeners with its text.
    virtual void fireAccept();
    virtual void fireParseError();

    void setValueMin(const T& value) { min_ = value; }
    void setValueMax(const T& value) { max_ = value; }

    XEventListener<std::function<void(const T&)>> listenerAccept;

protected:
    // Reads a text by the rule of T's family into a fresh value; false leaves out untouched.
    static bool readText(const QString& text, T& out);

private:
    T current_;
    T min_;
    T max_;
};

// The export stands on each instance too: a value type whose own symbols are hidden
// (QMargins) would hide the instance otherwise.
extern template class VEK_PLIND_EXPORT AbstractPanel<short>;
extern template class VEK_PLIND_EXPORT AbstractPanel<unsigned short>;
extern template class VEK_PLIND_EXPORT AbstractPanel<int>;
extern template class VEK_PLIND_EXPORT AbstractPanel<unsigned int>;
extern template class VEK_PLIND_EXPORT AbstractPanel<long long>;
extern template class VEK_PLIND_EXPORT AbstractPanel<unsigned long long>;
extern template class VEK_PLIND_EXPORT AbstractPanel<float>;
extern template class VEK_PLIND_EXPORT AbstractPanel<double>;
extern template class VEK_PLIND_EXPORT AbstractPanel<bool>;
extern template class VEK_PLIND_EXPORT AbstractPanel<QString>;
extern template class VEK_PLIND_EXPORT AbstractPanel<QMargins>;
extern template class VEK_PLIND_EXPORT AbstractPanel<QPoint>;
extern template class VEK_PLIND_EXPORT AbstractPanel<QPointF>;
extern template class VEK_PLIND_EXPORT AbstractPanel<QRect>;
extern template class VEK_PLIND_EXPORT AbstractPanel<QRectF>;
extern template class VEK_PLIND_EXPORT AbstractPanel<QSize>;
extern template class VEK_PLIND_EXPORT AbstractPanel<QSizeF>;
extern template class VEK_PLIND_EXPORT AbstractPanel<Vector2>;
extern template class VEK_PLIND_EXPORT AbstractPanel<Vector3>;
extern template class VEK_PLIND_EXPORT AbstractPanel<Vector4>;
extern template class VEK_PLIND_EXPORT AbstractPanel<GuiArray<int>>;
extern template class VEK_PLIND_EXPORT AbstractPanel<GuiArray<unsigned int>>;
extern template class VEK_PLIND_EXPORT AbstractPanel<GuiArray<float>>;
extern template class VEK_PLIND_EXPORT AbstractPanel<GuiArray<double>>;
extern template class VEK_PLIND_EXPORT AbstractPanel<GuiArray<long long>>;
extern template class VEK_PLIND_EXPORT AbstractPanel<GuiArray<unsigned long long>>;
extern template class VEK_PLIND_EXPORT AbstractPanel<QColor>;
extern template class VEK_PLIND_EXPORT AbstractPanel<QFont>;
extern template class VEK_PLIND_EXPORT AbstractPanel<QTimeZone>;
extern template class VEK_PLIND_EXPORT AbstractPanel<String64>;
extern template class VEK_PLIND_EXPORT AbstractPanel<StringEnum>;

}  // namespace vek
