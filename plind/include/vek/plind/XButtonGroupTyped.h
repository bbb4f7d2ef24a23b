#pragma once
// A button group whose button ids are the values of an integer or enumeration type T: radio
// buttons made for a value, selection by value, and a listener list fired with the clicked
// button's id as a T.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"

#include <QButtonGroup>
#include <QString>

#include <functional>

namespace vek {

class XRadioButton;

template <typename T>
class XButtonGroupTyped : public QButtonGroup {
public:
    // The parent is the panel that createRadio adds its buttons to.
    explicit XButtonGroupTyped(QObject* parent);

    // A checkable radio button with the value as its id, added to the parent panel; a parent
    // that is no panel ends the process.
    XRadioButton* createRadio(const QString& text, T value);
    // Checks the button with that id and fires the listeners with the value; an unknown id
    // is logged as a warning and changes nothing.
    void select(T value);
    // The checked button's id; 0 (logged as a warning) when none is checked.
    T currentEnum();

    XEventListener<std::function<void(T)>> listener;
};

}  // namespace vek

#include "vek/plind/inline/XButtonGroupTyped_inline.h"
