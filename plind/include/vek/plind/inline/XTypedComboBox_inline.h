/*
 * Links combo box entries to values of T. Each value added is kept twice, as a number in the item
 * data and in the vector values; select and the change listener use the first, selected the
 * second. Entries must therefore be added through add and keep their order, or index i means
 * different things in the two.
 */
#pragma once
// Members of vek::XTypedComboBox<T>.
#include "vek/plind/XTypedComboBox.h"
#include "vek/Logger.h"
#include "vek/Platform.h"
#include "vek/inline/Logger_inline.h"

#include <QVariant>

#include <type_traits>
#include <typeinfo>

namespace vek {

namespace typedcombo {

// The readable name of T in log lines ("uint32" for unsigned values).
template <typename T>
QString typeName() {
    if (std::is_same_v<T, unsigned int>) return QStringLiteral("uint32");
    if (std::is_same_v<T, int>) return QStringLiteral("int32");
    return deMangle(typeid(T).name());
}

}  // namespace typedcombo

template <typename T>
XTypedComboBox<T>::XTypedComboBox() {
    listenerCurrentIndex += [this](int index) {
        // The index is negative when nothing is selected, for instance after clearing.
        if (index < 0 || index >= count()) return;
        bool ok = false;
        const qlonglong number = itemData(index).toLongLong(&ok);
        // An entry without a number in its data is passed over silently.
        if (!ok) return;
        const T value = static_cast<T>(number);
        listenerValue.fire(value);
        listenerItem.fire(XGenericItem<T>{value, currentText()});
    };
}

template <typename T>
void XTypedComboBox<T>::add(T value, const QString& title) {
    // The 64-bit form holds the whole unsigned int range, so 4294967295 comes back unchanged.
    const qlonglong number = static_cast<qlonglong>(value);
    addItem(title.isEmpty() ? QString::number(number) : title, QVariant(number));
    values.push_back(value);
}

template <typename T>
void XTypedComboBox<T>::select(T value) {
    const qlonglong wanted = static_cast<qlonglong>(value);
    for (int i = 0; i < count(); ++i) {
        bool ok = false;
        const qlonglong number = itemData(i).toLongLong(&ok);
        // With duplicate values the first entry wins.
        if (ok && number == wanted) {
            setCurrentIndex(i, true);
            return;
        }
    }
    logWarningF("XTypedComboBox<$>::select, value '$' not found", typedcombo::typeName<T>(),
                wanted);
}

template <typename T>
T XTypedComboBox<T>::selected() {
    int index = currentIndex();
    // No selection is read as the first entry; with no values at all the error below is logged and
    // 0 returned.
    if (index < 0) index = 0;
    if (static_cast<std::size_t>(index) < values.size()) return values[index];
    logErrorF("XTypedComboBox_inline::selected, index:$ - type problem", index);
    return T(0);
}

}  // namespace vek
