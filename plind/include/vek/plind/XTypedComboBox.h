#pragma once
// A combo box whose items carry values of an integer or enumeration type T: add with a title
// (empty shows the value in decimal), select by value, and listeners fired with the value of a
// newly current item.
#include "vek/XEventListener.h"
#include "vek/plind/XComboBox.h"

#include <QString>

#include <functional>
#include <vector>

namespace vek {

template <typename T>
struct XGenericItem {
    T value;
    QString text;
};

template <typename T>
class XTypedComboBox : public XComboBox {
public:
    XTypedComboBox();

    void add(T value, const QString& title);
    // The first item with the value becomes current (listeners fire when the index changes);
    // an unknown value is logged as a warning and changes nothing.
    void select(T value);
    // The current item's value; a negative index counts as the first item, an index beyond the
    // values is logged as an error and gives 0.
    T selected();

    const std::vector<T>& getValues() const { return values; }

    XEventListener<std::function<void(T)>> listenerValue;
    XEventListener<std::function<void(XGenericItem<T>)>> listenerItem;

private:
    std::vector<T> values;
};

}  // namespace vek

#include "vek/plind/inline/XTypedComboBox_inline.h"
