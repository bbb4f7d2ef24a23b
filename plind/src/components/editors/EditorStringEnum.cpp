/*
 * Edits a StringEnum, a list of texts with one selected index, through a combo box. The entries
 * belong to the value, so setting a value rebuilds the whole box, while a selection changes just
 * the index.
 */
#include "vek/plind/EditorStringEnum.h"

#include "vek/ExitHandling.h"
#include "vek/plind/XComboBox.h"

#include <QIcon>

namespace vek {

EditorStringEnum::EditorStringEnum() : AbstractPanel<StringEnum>(false) {
    combo = createComboBox(QString());
    createSpacer();
    combo->listenerCurrentIndex += [this](int index) {
        if (index == -1) return;
        // Starts from the current value so that the entries are kept and just the index differs.
        StringEnum copy = valueCurrent();
        copy.setIndex(index);
        valueCurrent() = copy;
        fireAccept();
    };
}

EditorStringEnum::~EditorStringEnum() = default;

bool EditorStringEnum::parseField() {
    valueCurrent().setIndex(combo->currentIndex());
    return true;
}

void EditorStringEnum::setFocus() {
    if (combo == nullptr)
        nullPointerHandling("plind/src/components/editors/EditorStringEnum", 78,
                            QStringLiteral("combo == NULL"));
    combo->setFocus(Qt::OtherFocusReason);
}

void EditorStringEnum::setToolTip(const QString& text) { combo->setToolTip(text); }

void EditorStringEnum::setValueCurrent(const StringEnum& value) {
    AbstractPanel<StringEnum>::setValueCurrent(value);
    // Cleared first, or each new value would append its entries to the old ones. The index comes
    // last because it needs the entries: for "red" and "green", index 1 selects "green".
    combo->clear();
    for (const QString& entry : value.getVectorStrings()) combo->addItem(QIcon(), entry);
    combo->setCurrentIndex(value.index(), true);
}

}  // namespace vek
