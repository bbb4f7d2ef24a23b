/*
 * Extends the toolkit's button group with listener lists for clicks, fed by the group's own
 * signals, and with calls that uncheck or check by object name. Checking from code emits no click
 * signal, so those listeners stay silent then.
 */
#include "vek/plind/helper/XButtonGroup.h"

#include "vek/plind/XRadioButton.h"

#include <QAbstractButton>

namespace vek {

XButtonGroup::XButtonGroup(QObject* parent) : QButtonGroup(parent) {
    connect(this, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            [this](QAbstractButton* button) { listenerClickedButton.fire(button); });
    connect(this, &QButtonGroup::idClicked, this, [this](int id) { listenerClickedId.fire(id); });
}

// The lists, being members, go before the toolkit group.
XButtonGroup::~XButtonGroup() = default;

XRadioButton* XButtonGroup::addRadio(XRadioButton* button) {
    addButton(button);
    return button;
}

void XButtonGroup::uncheckAll() {
    QAbstractButton* checked = checkedButton();
    if (checked == nullptr) return;
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for a
    // moment. The group is exclusive afterwards.
    setExclusive(false);
    checked->setChecked(false);
    setExclusive(true);
}

void XButtonGroup::setButtonChecked(const QString& name, bool checked) {
    uncheckAll();
    const QList<QAbstractButton*> all = buttons();
    // Adding the buttons again without an id gives them new automatic ids.
    for (QAbstractButton* b : all) removeButton(b);
    for (QAbstractButton* b : all) addButton(b);
    for (QAbstractButton* b : all)
        if (b->objectName() == name) b->setChecked(checked);
}

void XButtonGroup::setEnabled(bool on) {
    for (QAbstractButton* b : buttons()) b->setEnabled(on);
}

}  // namespace vek
