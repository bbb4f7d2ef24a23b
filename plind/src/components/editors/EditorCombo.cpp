/*
 * Lets the user pick one of several entries and holds the zero-based index of the choice as an
 * int. The listener keeps the value in step with the box, so parseField has nothing to read.
 * Entries come from buildByString, separate from the value.
 */
#include "vek/plind/EditorCombo.h"

#include "vek/ExitHandling.h"
#include "vek/Tokenizer.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XComboBox.h"

#include <QIcon>

namespace vek {

EditorCombo::EditorCombo() : AbstractPanel<int>(false) {
    combo = createComboBox(QString());
    createSpacer();
    combo->listenerCurrentIndex += [this](int index) {
        // An index of -1 means that nothing is selected, so the last value stays.
        if (index == -1) return;
        valueCurrent() = index;
        fireAccept();
    };
}

EditorCombo::~EditorCombo() = default;

void EditorCombo::buildByString(const QString& items) {
    if (items.isEmpty()) {
        logWarningF("EditorCombo::buildByString, no items ?");
        return;
    }
    // Comma, blank and tab all separate entries, so an entry cannot contain a blank: "red,green"
    // gives index 0 for red and 1 for green. Entries are appended; a second call does not clear
    // the first ones.
    const Tokenizer tokens(items, QStringLiteral(", \t"));
    for (unsigned int i = 0; i < tokens.size(); ++i) combo->addItem(QIcon(), tokens.tokenAt(i));
}

bool EditorCombo::parseField() { return true; }

void EditorCombo::setFocus() {
    if (combo == nullptr)
        nullPointerHandling("plind/src/components/editors/EditorCombo", 74,
                            QStringLiteral("combo == NULL"));
    combo->setFocus(Qt::OtherFocusReason);
}

void EditorCombo::setToolTip(const QString& text) { combo->setToolTip(text); }

void EditorCombo::setValueCurrent(const int& index) {
    AbstractPanel<int>::setValueCurrent(index);
    combo->setCurrentIndex(index, true);
}

}  // namespace vek
