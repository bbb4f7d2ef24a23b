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

extern template class AbstractPanel<short>;
extern template class AbstractPanel<unsigned short>;
extern template class AbstractPanel<int>;
extern template class AbstractPanel<unsigned int>;
extern template class AbstractPanel<long long>;
extern template class AbstractPanel<unsigned long long>;
extern template class AbstractPanel<float>;
extern template class AbstractPanel<double>;
extern template class AbstractPanel<bool>;
extern template class AbstractPanel<QString>;
extern template class AbstractPanel<QMargins>;
extern template class AbstractPanel<QPoint>;
extern template class AbstractPanel<QPointF>;
extern template class AbstractPanel<QRect>;
extern template class AbstractPanel<QRectF>;
extern template class AbstractPanel<QSize>;
extern template class AbstractPanel<QSizeF>;
extern template class AbstractPanel<Vector2>;
extern template class AbstractPanel<Vector3>;
extern template class AbstractPanel<Vector4>;
extern template class AbstractPanel<GuiArray<int>>;
extern template class AbstractPanel<GuiArray<unsigned int>>;
extern template class AbstractPanel<GuiArray<float>>;
extern template class AbstractPanel<GuiArray<double>>;
extern template class AbstractPanel<GuiArray<long long>>;
extern template class AbstractPanel<GuiArray<unsigned long long>>;
extern template class AbstractPanel<QColor>;
extern template class AbstractPanel<QFont>;
extern template class AbstractPanel<QTimeZone>;
extern template class AbstractPanel<String64>;
extern template class AbstractPanel<StringEnum>;

}  // namespace vek
