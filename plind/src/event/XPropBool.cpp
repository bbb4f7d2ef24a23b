/*
 * Holds a boolean that tells its listeners about changes and can be driven by buttons. Assignment
 * fires only when the value differs, whereas toggle() always changes it and so always fires. A
 * registered button calls toggle() when clicked, and a checkable one also follows the value.
 */
#include "vek/plind/XPropBool.h"

#include <QAbstractButton>
#include <QObject>
#include <QPointer>

namespace vek {

template class XProp<bool>;

XPropBool::XPropBool() = default;

XPropBool::XPropBool(const bool& v) : XProp<bool>(v) {}

XPropBool::XPropBool(const char* text) : XProp<bool>(text) {}

XPropBool::XPropBool(XPropBool&& other) {
    listenerChanged.exchange(other.listenerChanged);
    value = other.value;
}

XPropBool::~XPropBool() = default;

XPropBool& XPropBool::operator=(const bool& v) {
    if (value != v) {
        value = v;
        listenerChanged.fire(value);
    }
    return *this;
}

bool XPropBool::toggle() {
    value = !value;
    listenerChanged.fire(value);
    return value;
}

void XPropBool::registerButton(QAbstractButton* button, bool checkable, bool checked) {
    if (button == nullptr) return;
    if (checkable) {
        button->setCheckable(true);
        button->setChecked(checked);
    }
    // One receiver object serves all buttons; when it is destroyed, Qt drops the click connections
    // that capture this.
    if (!clickContext_) clickContext_ = std::make_unique<QObject>();
    QObject::connect(button, &QAbstractButton::clicked, clickContext_.get(), [this] { toggle(); });
    if (checkable) {
        QPointer<QAbstractButton> guard(button);
        listenerChanged += [guard](const bool& v) {
            if (guard.isNull()) return;
            // Signals are blocked so that setChecked() does not emit toggled; the earlier blocking
            // state is then restored.
            const bool wasBlocked = guard->blockSignals(true);
            guard->setChecked(v);
            guard->blockSignals(wasBlocked);
        };
    }
}

}  // namespace vek
