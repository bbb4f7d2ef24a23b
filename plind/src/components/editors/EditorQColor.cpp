/*
 * Edits a QColor through a colour label. A colour chosen on the label goes into the current value
 * and is reported as accepted; setValueCurrent sends a colour the other way, to the value and then
 * the label. The label is found by its object name, so constructor and colLabel() must use the
 * same one.
 */
#include "vek/plind/EditorQColor.h"

#include "vek/plind/XColorLabel.h"

namespace vek {

EditorQColor::EditorQColor() : AbstractPanel<QColor>(false) {
    XColorLabel* label = createColorLabel(20);
    label->setObjectName(QStringLiteral("colLabel"));
    label->setMinimumWidth(30);
    label->setMinimumHeight(24);
    createSpacer();
    label->listenerColor += [this](QColor colour) {
        valueCurrent() = colour;
        fireAccept();
    };
}

EditorQColor::~EditorQColor() = default;

XColorLabel* EditorQColor::colLabel() const {
    return xFind<XColorLabel>(QStringLiteral("colLabel"), Qt::FindDirectChildrenOnly, true);
}

bool EditorQColor::parseField() {
    // Takes the colour from the label, which always holds one, so there is no failing case.
    valueCurrent() = colLabel()->color();
    return true;
}

void EditorQColor::setToolTip(const QString& text) { colLabel()->setToolTip(text); }

void EditorQColor::setValueCurrent(const QColor& colour) {
    AbstractPanel<QColor>::setValueCurrent(colour);
    colLabel()->setCol(colour);
}

void EditorQColor::setWidthMinColorLabel(int width) { colLabel()->setMinimumWidth(width); }

}  // namespace vek
