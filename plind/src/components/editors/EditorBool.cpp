/*
 * Edits a bool through one check box. A click copies the box state into the current value and
 * reports acceptance, while setValueCurrent goes the other way and updates both value and box. The
 * box is not kept in a field but looked up by its object name, so the name given in the
 * constructor must match the one in checker().
 */
#include "vek/plind/EditorBool.h"

#include "vek/plind/XCheckBox.h"

namespace vek {

EditorBool::EditorBool() : AbstractPanel<bool>(false) {
    XCheckBox* box = createCheckBox(QString(), false, QString());
    box->setObjectName(QStringLiteral("checker"));
    createSpacer();
    box->listenerClicked += [this]() {
        valueCurrent() = checker()->isChecked();
        fireAccept();
    };
}

EditorBool::~EditorBool() = default;

XCheckBox* EditorBool::checker() const {
    return xFind<XCheckBox>(QStringLiteral("checker"), Qt::FindDirectChildrenOnly, true);
}

bool EditorBool::parseField() {
    // Reads the box again, so the value is right even if its state changed without a click; there
    // is no text that could fail.
    valueCurrent() = checker()->isChecked();
    return true;
}

void EditorBool::setFocus() { checker()->setFocus(Qt::OtherFocusReason); }

void EditorBool::setToolTip(const QString& text) { checker()->setToolTip(text); }

void EditorBool::setValueCurrent(const bool& value) {
    AbstractPanel<bool>::setValueCurrent(value);
    checker()->setChecked(value);
}

void EditorBool::setCheckTitle(const QString& title) { checker()->setText(title); }

}  // namespace vek
