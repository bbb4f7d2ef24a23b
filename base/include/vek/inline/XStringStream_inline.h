#pragma once
// Templates of the "$" formatter; included by "vek/XStringStream.h".
#include "vek/XStringStream.h"  // on its own too, so the header stands alone
#include "vek/QtConversions.h"

#include <QString>
#include <QTextStream>

#include <type_traits>
#include <utility>

namespace vek {

namespace dollar {

// Writes the format up to the next "$" (UTF-8) and returns the position of that "$" or of
// the terminating zero.
VEK_BASE_EXPORT const char* writeUntilMark(QTextStream& stream, const char* format);

template <typename T, typename = void>
struct HasToString : std::false_type {};
template <typename T>
struct HasToString<T, std::void_t<decltype(std::declval<T&>().toString())>> : std::true_type {};

VEK_BASE_EXPORT void writeCText(QTextStream& stream, const char* text);

template <typename T>
void writeArg(QTextStream& stream, T& value) {
    using D = std::remove_cv_t<std::remove_reference_t<T>>;
    using P = std::decay_t<T>;
    if constexpr (std::is_same_v<P, const char*> || std::is_same_v<P, char*>) {
        writeCText(stream, value);
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
        stream << QStringLiteral("nullptr");
    } else if constexpr (std::is_same_v<D, bool>) {
        stream << (value ? QStringLiteral("true") : QStringLiteral("false"));
    } else if constexpr (std::is_same_v<D, signed char> || std::is_same_v<D, unsigned char>) {
        stream << int(value);
    } else if constexpr (std::is_enum_v<D>) {
        stream << static_cast<std::underlying_type_t<D>>(value);
    } else if constexpr (qt::HasQtText<D>::value) {
        stream << qt::toString(value);  // toolkit value types, also those with a toString()
    } else if constexpr (HasToString<T>::value && !std::is_same_v<D, QString>) {
        stream << value.toString();
    } else {
        stream << value;
    }
}

}  // namespace dollar

template <typename T, typename... Rest>
void dollarFormatToStream(QTextStream& stream, const char* format, T&& first, Rest&&... rest) {
    if (format == nullptr) return;
    const char* mark = dollar::writeUntilMark(stream, format);
    if (*mark != '$') return;  // format ended: surplus arguments are dropped
    dollar::writeArg(stream, first);
    if constexpr (sizeof...(rest) == 0) {
        dollarFormatToStream(stream, mark + 1);
    } else {
        dollarFormatToStream(stream, mark + 1, std::forward<Rest>(rest)...);
    }
}

template <typename T, typename... Rest>
QString xprintF(const char* format, T&& first, Rest&&... rest) {
    QString result;
    if (format == nullptr) return result;
    {
        XStringStream stream(result);
        dollarFormatToStream(stream, format, std::forward<T>(first), std::forward<Rest>(rest)...);
    }
    return result;
}

}  // namespace vek
