/*
 * Converts values of type T to text and back, and keeps one such value with its lower and upper
 * limits for a one-line input field. Return in the field runs TypeEditor::returnPressed, which has
 * parseField read the text into the current value; after that either fireAccept informs the accept
 * listeners or fireParseError reports the failure. Text set by the program goes through readText
 * instead, where the limits play no part. The helpers in editordetail choose the conversion at
 * compile time from T, so a new T may need a branch in several of them.
 */
#pragma once
// Members of vek::AbstractPanel<T> and vek::TypeEditor<T>. Included only where the library
// compiles their instances; everyone else sees the extern declarations of the headers.
#include "vek/ExitHandling.h"
#include "vek/XTypeSet.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/TextForms.h"
#include "vek/plind/TypeEditor.h"
#include "vek/plind/inline/EditorTypes_inline.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XTools.h"

#include <QLineEdit>

#include <cmath>
#include <limits>
#include <type_traits>

namespace vek {

namespace editordetail {

// C++ counts bool as integral, so it is taken out here. Otherwise the numeric branches, which are
// tested first, would claim it and valueText would give "1" where "true" is wanted.
template <class T>
constexpr bool isInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;
template <class T>
constexpr bool isNumber = isInteger<T> || std::is_floating_point_v<T>;

template <class T>
struct IsGuiArray : std::false_type {};
template <class E>
struct IsGuiArray<GuiArray<E>> : std::true_type {};

template <class T>
constexpr bool isComposite =
    std::is_same_v<T, QMargins> || std::is_same_v<T, QPoint> || std::is_same_v<T, QPointF> ||
    std::is_same_v<T, QRect> || std::is_same_v<T, QRectF> || std::is_same_v<T, QSize> ||
    std::is_same_v<T, QSizeF> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Vector4>;

// The toolkit's C-locale conversions, base 10, white space around the number allowed.
template <class T>
bool convertNumber(const QString& text, T& out) {
    // The result is assigned even on failure: "70000" read as short returns false and leaves 0 in
    // out. Callers therefore pass a scratch variable and copy it after success. The explicit base
    // makes "010" ten, not octal eight.
    bool ok = false;
    if constexpr (std::is_same_v<T, short>) {
        out = text.toShort(&ok, 10);
    } else if constexpr (std::is_same_v<T, unsigned short>) {
        out = text.toUShort(&ok, 10);
    } else if constexpr (std::is_same_v<T, int>) {
        out = text.toInt(&ok, 10);
    } else if constexpr (std::is_same_v<T, unsigned int>) {
        out = text.toUInt(&ok, 10);
    } else if constexpr (std::is_same_v<T, long long>) {
        out = text.toLongLong(&ok, 10);
    } else if constexpr (std::is_same_v<T, unsigned long long>) {
        out = text.toULongLong(&ok, 10);
    } else if constexpr (std::is_same_v<T, float>) {
        out = text.toFloat(&ok);
    } else {
        out = text.toDouble(&ok);
    }
    return ok;
}

// Exact comparison with four spellings. "yes", "tRUE" or " true" with a leading blank count as
// false and not as an error, so reading a bool never fails in readText.
inline bool isTrueText(const QString& text) {
    return text == QLatin1String("true") || text == QLatin1String("1") ||
           text == QLatin1String("TRUE") || text == QLatin1String("True");
}

// The text form a field shows and valueCurrentAsString gives.
template <class T>
QString valueText(const T& value) {
    if constexpr (isInteger<T>) {
        return QString::number(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return realToString(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (IsGuiArray<T>::value) {
        return value.valuesAsString();
    } else if constexpr (std::is_same_v<T, String64> || std::is_same_v<T, StringEnum>) {
        return value.toString();
    } else {
        return typeToString(value);
    }
}

template <class T>
QString typeName() {
    return editortypes::EditorType<T>::reported();
}

template <class T>
T defaultMin() {
    // lowest() and not min(): for floating types min() is the smallest positive normal number, and
    // a range starting there would refuse 0 and negative input.
    if constexpr (isNumber<T>)
        return std::numeric_limits<T>::lowest();
    else if constexpr (std::is_same_v<T, QColor>)
        return QColor(Qt::black);
    else
        return T{};
}

template <class T>
T defaultMax() {
    // For QString the default limit is an empty text. It holds no number, so parseField applies no
    // length limit until one is set.
    if constexpr (isNumber<T>)
        return std::numeric_limits<T>::max();
    else if constexpr (std::is_same_v<T, bool>)
        return true;
    else if constexpr (std::is_same_v<T, QColor>)
        return QColor(Qt::white);
    else
        return T{};
}

}  // namespace editordetail

// ---- AbstractPanel<T> ------------------------------------------------------------------------

template <class T>
AbstractPanel<T>::AbstractPanel(bool vertical)
    : AbstractEditor(vertical),
      current_{},
      min_(editordetail::defaultMin<T>()),
      max_(editordetail::defaultMax<T>()) {}

template <class T>
AbstractPanel<T>::~AbstractPanel() = default;

template <class T>
QString AbstractPanel<T>::valueCurrentAsXMLString() const {
    return editordetail::valueText(current_);
}

template <class T>
QString AbstractPanel<T>::valueCurrentAsString() const {
    return editordetail::valueText(current_);
}

// Parses into a local and copies it to out at the very end, so a false return leaves the caller's
// value untouched. The result is not compared with min_ or max_; that test belongs to
// TypeEditor::parseField.
template <class T>
bool AbstractPanel<T>::readText(const QString& text, T& out) {
    T fresh{};
    if (text.isEmpty()) {
        out = fresh;  // the empty text stands for the default value
        return true;
    }
    if constexpr (editordetail::isNumber<T>) {
        if (!editordetail::convertNumber(text, fresh)) return false;
    } else if constexpr (std::is_same_v<T, bool>) {
        fresh = editordetail::isTrueText(text);
    } else if constexpr (std::is_same_v<T, QString>) {
        fresh = text;
    } else if constexpr (std::is_same_v<T, QColor>) {
        fresh = QColor(text);
        if (!fresh.isValid()) return false;  // an unknown name is no colour, not black
    } else if constexpr (std::is_same_v<T, QTimeZone>) {
        fresh = QTimeZone(text.toLocal8Bit());
        if (!fresh.isValid()) return false;
    } else if constexpr (std::is_same_v<T, String64>) {
        fresh.setString64(text);
    } else if constexpr (std::is_same_v<T, StringEnum>) {
        fresh.fromString(text);
    } else {
        if (!parseType(text, fresh)) return false;  // composites, arrays, fonts
    }
    out = fresh;
    return true;
}

// A text that cannot be read leaves the value as it was; the log says which text it was.
template <class T>
void AbstractPanel<T>::setStringCurrent(QString text) {
    T value;
    // The value goes in through setValueCurrent, while the two limits below are written straight
    // to their fields. TypeEditor has its own setValueCurrent, which also rewrites the shown text.
    if (readText(text, value))
        setValueCurrent(value);
    else
        logWarningF("AbstractPanel::setStringCurrent, cannot read '$' as $, value kept", text,
                    getType());
}

template <class T>
void AbstractPanel<T>::setStringMin(QString text) {
    // A new limit does not touch the current value, even when that value now lies outside;
    // parseField applies the limit to the next input.
    T value;
    if (readText(text, value))
        min_ = value;
    else
        logWarningF("AbstractPanel::setStringMin, cannot read '$' as $, minimum kept", text,
                    getType());
}

template <class T>
void AbstractPanel<T>::setStringMax(QString text) {
    // For QString the limit is a length written as text: after setStringMax("8") the field accepts
    // 8 characters and refuses 9.
    T value;
    if (readText(text, value))
        max_ = value;
    else
        logWarningF("AbstractPanel::setStringMax, cannot read '$' as $, maximum kept", text,
                    getType());
}

template <class T>
XLabel* AbstractPanel<T>::insertLabel(const QString& text, int minWidth, int alignment) {
    return insertLabelAt(text, minWidth, alignment,
                         "plind/include/vek/plind/inline/TypeEditor_inline", 111);
}

template <class T>
QString AbstractPanel<T>::getType() const {
    return editordetail::typeName<T>();
}

template <class T>
QString AbstractPanel<T>::toString() const {
    // Colours, fonts and time zones are turned into text by XTools first. Other types go into
    // xprintF as they are, so a new T must be printable there or get its own branch.
    const char* format = "AbstractPanel<$>, valueCurrent:$";
    if constexpr (std::is_same_v<T, QColor>) {
        return xprintF(format, getType(), XTools::colorAsString(current_));
    } else if constexpr (std::is_same_v<T, QFont>) {
        return xprintF(format, getType(), XTools::fontAsString(current_));
    } else if constexpr (std::is_same_v<T, QTimeZone>) {
        return xprintF(format, getType(), XTools::timeZoneAsString(current_, false));
    } else {
        return xprintF(format, getType(), current_);
    }
}

// Plain assignment: no range test and no listener call. Code that wants the listeners told has to
// call fireAccept afterwards.
template <class T>
void AbstractPanel<T>::setValueCurrent(const T& value) {
    current_ = value;
}

template <class T>
void AbstractPanel<T>::showInfo(unsigned int indent) {
    logTestF(indent, toString());
}

template <class T>
void AbstractPanel<T>::fireAccept() {
    listenerAccept.fire(current_);
    // The text is built after the typed listeners have run. If one of them changes the current
    // value from 7 to 10, the string listeners receive "10".
    const QString text = valueCurrentAsString();
    listenerAcceptString.fire(text);
}

template <class T>
void AbstractPanel<T>::fireParseError() {
    listenerParseError.fire();
}

// ---- TypeEditor<T> ---------------------------------------------------------------------------

template <class T>
TypeEditor<T>::TypeEditor() : AbstractPanel<T>(false) {
    lineEdit = this->createLineEdit(QString(), false);
    // The line edit is also the context object, so the connection ends with it. The lambda holds a
    // bare this and must not run once the editor is gone. The direct connection handles the key
    // inside the signal, before returnPressed of the line edit returns.
    QObject::connect(
        lineEdit, &QLineEdit::returnPressed, lineEdit, [this]() { returnPressed(); },
        Qt::DirectConnection);
    lineEdit->setShortcutsDisabled(true);
}

template <class T>
TypeEditor<T>::~TypeEditor() = default;

// For numbers and QString the current value is assigned after the last test, so a false return
// keeps the old one. For other types smartParse receives the current value by reference and
// decides itself what a failure leaves there.
template <class T>
bool TypeEditor<T>::parseField() {
    if constexpr (editordetail::isNumber<T>) {
        const QString text = lineEdit->unTrimmed_text().trimmed();
        T value{};
        // Unlike readText, an empty or blank number field is an error here and does not stand for
        // 0.
        bool ok = !text.isEmpty() && editordetail::convertNumber(text, value);
        if constexpr (std::is_floating_point_v<T>) {
            // The range test below could not catch it, because NaN compares false with both
            // limits.
            if (ok && std::isnan(value)) ok = false;  // "nan" is no number a user means
        }
        if (!ok) {
            logWarningF("TypeEditor::parse, std, parsing problems with: '$'", text);
            return false;
        }
        // Both limits belong to the range: with 1 and 10, "10" is accepted and "11" refused.
        // Infinity exceeds the default maximum and is refused as well.
        if (value < this->valueMin() || value > this->valueMax()) {
            logWarningF(
                "TypeEditor::parse, parsed ok, object:$, but out of range => get_min:$, "
                "get_max:$",
                value, this->valueMin(), this->valueMax());
            return false;
        }
        this->valueCurrent() = value;
        return true;
    } else if constexpr (std::is_same_v<T, QString>) {
        const QString text = lineEdit->unTrimmed_text().trimmed();
        bool ok = false;
        // Limits of a QString are lengths, counted in UTF-16 units after trimming. With a minimum
        // of "3" the text "ab" has size 2 and fails. A limit that is not a number sets ok to false
        // and is skipped, separately for each end.
        const int shortest = this->valueMin().toInt(&ok, 10);
        if (ok && text.size() < shortest) return false;
        const int longest = this->valueMax().toInt(&ok, 10);
        if (ok && text.size() > longest) return false;
        // The object name switches this extra check on, so renaming an object called "name" drops
        // it.
        if (this->objectName() == QLatin1String("name") && !this->parseStringGeneral(text, true))
            return false;
        this->valueCurrent() = text;
        return true;
    } else {
        return smartParse(static_cast<QLineEdit*>(lineEdit), this->valueCurrent());
    }
}

template <class T>
void TypeEditor<T>::setFocus() {
    // The pointer is used right after this test, so the code relies on nullPointerHandling not
    // returning.
    if (lineEdit == nullptr)
        nullPointerHandling("plind/include/vek/plind/inline/TypeEditor_inline", 578,
                            QStringLiteral("ed == NULL"));
    lineEdit->setFocus(Qt::OtherFocusReason);
}

template <class T>
void TypeEditor<T>::setToolTip(const QString& text) {
    lineEdit->setToolTip(text);
}

template <class T>
void TypeEditor<T>::setReadOnly(bool flag) {
    lineEdit->setReadOnly(flag);
}

template <class T>
void TypeEditor<T>::setValueCurrent(const T& value) {
    // While the text is being set, the current value is still the old one; code reacting to the
    // text change must not read it as the new value.
    lineEdit->setString(editordetail::valueText(value));
    // The qualified name selects the base version; an unqualified call would recurse.
    AbstractPanel<T>::setValueCurrent(value);
}

template <class T>
void TypeEditor<T>::returnPressed() {
    if (!this->parseField()) {
        this->fireParseError();  // the text stays for correction
        return;
    }
    // Listeners run before the focus moves, so they still find it on this field. The editor is
    // used again afterwards, so a listener must not delete it directly.
    this->fireAccept();
    if (this->isFlagFocusNextChild()) this->focusNextChild();
}

}  // namespace vek
