#pragma once
// An observable bool for switches of the user interface: toggling, and binding to a button so
// that clicks change the property and changes of the property show on the button.
#include "vek/plind/PlindExport.h"
#include "vek/plind/inline/XProp_inline.h"

#include <memory>

class QAbstractButton;
class QObject;

namespace vek {

class VEK_PLIND_EXPORT XPropBool : public XProp<bool> {
public:
    XPropBool();
    XPropBool(const bool& v);
    XPropBool(const char* text);
    // Takes over the source's callbacks, last id and value; the button bindings stay with
    // the source.
    XPropBool(XPropBool&& other);
    ~XPropBool();

    using XProp<bool>::operator=;  // text is refused as in the base
    // Fires listenerChanged when the value changes; writes no log.
    XPropBool& operator=(const bool& v);
    operator bool() const { return value; }
    // Inverts the value, fires and returns the new value.
    bool toggle();
    // Every click of the button toggles the property. With checkable the button is made
    // checkable, shows checked now, and then follows every change of the property without
    // emitting signals. A null button binds nothing.
    void registerButton(QAbstractButton* button, bool checkable, bool checked);

private:
    // Receiver of the click connections, so they end with the property.
    std::unique_ptr<QObject> clickContext_;
};

}  // namespace vek
