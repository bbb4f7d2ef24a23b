/*
 * A radio button that reports clicks through a listener and offers its events to propagateEvent
 * before Qt handles them.
 */
#include "vek/plind/XRadioButton.h"

namespace vek {

XRadioButton::XRadioButton() : XRadioButton(QString(), QString()) {}

XRadioButton::XRadioButton(const QString& text, const QString& toolTip)
    : QRadioButton(text), XEventPropagation<XRadioButton>(this) {
    StringSetter<XRadioButton>::widget = this;
    if (!toolTip.isEmpty()) setToolTip(toolTip);
    // clicked comes from user clicks and click(), not from setChecked, so set_args does not fire.
    connect(this, &QAbstractButton::clicked, this, [this]() { listenerClicked.fire(); });
}

XRadioButton::~XRadioButton() = default;

XRadioButton* XRadioButton::set_args(const QString& text, bool checked, const QString& toolTip) {
    setText(text);
    setChecked(checked);
    // Unlike in the constructor, an empty text clears the tool tip.
    setToolTip(toolTip);
    return this;
}

bool XRadioButton::event(QEvent* event) {
    if (propagateEvent(event)) return true;
    return QRadioButton::event(event);
}

}  // namespace vek
