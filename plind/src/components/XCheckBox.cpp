/*
 * Check box that passes Qt's signals on to listener lists, with clicks and state changes kept
 * apart. Both constructors end in the same one, so the connections are made in either case.
 */
#include "vek/plind/XCheckBox.h"

namespace vek {

XCheckBox::XCheckBox() : XCheckBox(QString(), QString()) {}

XCheckBox::XCheckBox(const QString& text, const QString& toolTip)
    : QCheckBox(text), XEventPropagation<XCheckBox>(this) {
    if (!toolTip.isEmpty()) setToolTip(toolTip);
    StringSetter<XCheckBox>::widget = this;
    connect(this, &QAbstractButton::clicked, this, [this]() {
        listenerClicked.fire();
        // The box has toggled before clicked arrives, so this is the new state. A setChecked from
        // code reaches only listenerStateChanged.
        listenerChecked.fire(isChecked());
    });
    connect(this, &QCheckBox::stateChanged, this,
            [this](int state) { listenerStateChanged.fire(state); });
}

XCheckBox::~XCheckBox() = default;

XCheckBox& XCheckBox::operator=(std::function<void(bool)> callback) {
    listenerChecked = std::move(callback);
    return *this;
}

XCheckBox& XCheckBox::operator+=(std::function<void(bool)> callback) {
    listenerChecked += std::move(callback);
    return *this;
}

XCheckBox* XCheckBox::set_args(const QString& text, bool checked, const QString& toolTip) {
    setText(text);
    setChecked(checked);
    setToolTip(toolTip);
    return this;
}

bool XCheckBox::event(QEvent* event) {
    if (propagateEvent(event)) return true;
    return QCheckBox::event(event);
}

}  // namespace vek
