/*
 * Edits a QTimeZone by choosing from the zone ids Qt knows on this system. A selection is turned
 * back from its id text into a zone and stored if valid; setValueCurrent selects the text form of
 * a given zone. The box is looked up by the object name set in the constructor.
 */
#include "vek/plind/EditorQTimeZone.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/TextForms.h"
#include "vek/plind/XComboBox.h"

namespace vek {

EditorQTimeZone::EditorQTimeZone() : AbstractPanel<QTimeZone>(false) {
    XComboBox* box = createComboBox(QString());
    box->setObjectName(QStringLiteral("comboTZ"));
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
        box->addItem(QString::fromUtf8(id));
    createSpacer();
    // Filled first, so the filling leaves the value alone.
    box->listenerCurrentIndex += [this](int index) {
        // No selection, so there is no id to look up and the old zone stays.
        if (index == -1) return;
        const QTimeZone zone(comboTZ()->itemText(index).toLocal8Bit());
        // Checked before the assignment, so an unusable id leaves the value unchanged and reports
        // no acceptance.
        if (!zone.isValid()) {
            logWarningF("EditorQTimeZone::EditorQTimeZone, listenerCombo, timezone not valid");
            return;
        }
        valueCurrent() = zone;
        fireAccept();
    };
}

EditorQTimeZone::~EditorQTimeZone() = default;

XComboBox* EditorQTimeZone::comboTZ() const {
    return xFind<XComboBox>(QStringLiteral("comboTZ"), Qt::FindDirectChildrenOnly, true);
}

// The listener has already stored the chosen zone, so nothing is left to parse.
bool EditorQTimeZone::parseField() { return true; }

void EditorQTimeZone::setToolTip(const QString& text) { comboTZ()->setToolTip(text); }

void EditorQTimeZone::setValueCurrent(const QTimeZone& zone) {
    AbstractPanel<QTimeZone>::setValueCurrent(zone);
    comboTZ()->setCurrentText(typeToString(zone));
}

void EditorQTimeZone::setWidthMinColorLabel(int width) { comboTZ()->setMinimumWidth(width); }

}  // namespace vek
