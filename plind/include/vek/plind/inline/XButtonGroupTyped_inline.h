/*
 * Ties radio buttons to the values of T by using each value, cast to int, as the button's id in
 * the Qt group. A click by the user and a call of select both end in the same listener, which
 * receives the value cast back to T.
 */
#pragma once
// Members of vek::XButtonGroupTyped<T>.
#include "vek/ExitHandling.h"
#include "vek/Platform.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XButtonGroupTyped.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XRadioButton.h"

#include <QAbstractButton>

#include <typeinfo>

namespace vek {

template <typename T>
XButtonGroupTyped<T>::XButtonGroupTyped(QObject* parent) : QButtonGroup(parent) {
    // Qt emits idClicked for clicks and not for setChecked, which is why select fires the listener
    // itself.
    QObject::connect(this, &QButtonGroup::idClicked, this,
                     [this](int id) { listener.fire(static_cast<T>(id)); });
}

template <typename T>
XRadioButton* XButtonGroupTyped<T>::createRadio(const QString& text, T value) {
    // The group must have an XPanel as its parent, since the new button is placed there.
    auto* panel = dynamic_cast<XPanel*>(parent());
    if (panel == nullptr)
        nullPointerHandling("plind/include/vek/plind/XButtonGroup", 59,
                            QStringLiteral("pan == NULL"));
    auto* radio = panel->add(new XRadioButton(), false);
    radio->setText(text);
    radio->setCheckable(true);
    // A value equal to -1 would not be kept: Qt takes that id as a request to assign one itself.
    addButton(radio, static_cast<int>(value));
    return radio;
}

template <typename T>
void XButtonGroupTyped<T>::select(T value) {
    QAbstractButton* b = button(static_cast<int>(value));
    if (b == nullptr) {
        logWarningF("XButtonGroupTyped<TYPE>::select, bt with ID:$ does not exist",
                    static_cast<int>(value));
        return;
    }
    b->setChecked(true);
    listener.fire(value);
}

template <typename T>
T XButtonGroupTyped<T>::currentEnum() {
    if (checkedButton() == nullptr) {
        logWarningF("XButtonGroupTyped<$>::currentEnum, no current enum, return 0",
                    deMangle(typeid(T).name()));
        // Zero may also be a real value of T, so the result alone does not tell that nothing is
        // checked.
        return T(0);
    }
    return static_cast<T>(checkedId());
}

}  // namespace vek
