/*
 * Edits a String64 in a text field of several lines. Text goes in through fromString, either when
 * the field reports it or when parseField reads it, and comes back for display through toString.
 * For XML the value is given in its getString64 form instead of the readable one.
 */
#include "vek/plind/EditorString64.h"

#include "vek/ExitHandling.h"
#include "vek/plind/XTextEdit.h"

namespace vek {

EditorString64::EditorString64() : AbstractPanel<String64>(false) {
    textEdit = createTextEdit(QString());
    textEdit->listenerReturnText += [this](const QString& text) {
        String64 value;
        value.fromString(text);
        valueCurrent() = value;
        fireAccept();
    };
}

EditorString64::~EditorString64() = default;

bool EditorString64::parseField() {
    String64 value;
    // Reads the field directly, so text not yet reported by the listener is included.
    value.fromString(textEdit->getLineFeedLines());
    valueCurrent() = value;
    return true;
}

// Not the text on display: code that stores the value must not swap this for toString.
QString EditorString64::valueCurrentAsXMLString() const { return valueCurrent().getString64(); }

void EditorString64::setFocus() {
    if (textEdit == nullptr)
        nullPointerHandling("plind/src/components/editors/EditorString64", 45,
                            QStringLiteral("ed == NULL"));
    textEdit->setFocus(Qt::OtherFocusReason);
}

void EditorString64::setToolTip(const QString& text) { textEdit->setToolTip(text); }

void EditorString64::setReadOnly(bool flag) { textEdit->setReadOnly(flag); }

void EditorString64::setValueCurrent(const String64& value) {
    AbstractPanel<String64>::setValueCurrent(value);
    // Plain text: a text that looks like markup is kept as typed.
    textEdit->setPlainText(value.toString());
}

}  // namespace vek
