/*
 * Builds a one-line text from an array of pointers: the count, then the addresses in hex, with the
 * middle left out of long arrays.
 */
#pragma once
#include "vek/ArrayView.h"

#include <QString>

#include <cstdint>
#include <type_traits>

namespace vek {

template <typename T>
QString ArrayView<T>::toString(std::size_t leading, std::size_t trailing) const {
    static_assert(std::is_pointer<T>::value, "the text shows addresses");
    QString s = QStringLiteral("[%1] {").arg(static_cast<qulonglong>(count_));
    auto add = [this, &s](std::size_t i, bool first) {
        if (!first) s += QLatin1Char(' ');
        s += QString::asprintf("0x%08llx", static_cast<unsigned long long>(
                                               reinterpret_cast<std::uintptr_t>(data_[i])));
    };
    // With leading 3 and trailing 2, five elements print in full; ten print indexes 0 to 2, " ..."
    // and then 8 and 9.
    if (count_ <= leading + trailing) {
        for (std::size_t i = 0; i < count_; ++i) add(i, i == 0);
    } else {
        for (std::size_t i = 0; i < leading; ++i) add(i, i == 0);
        s += QStringLiteral(" ...");
        for (std::size_t i = count_ - trailing; i < count_; ++i) add(i, false);
    }
    return s + QLatin1Char('}');
}

}  // namespace vek
