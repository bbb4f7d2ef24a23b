/*
 * An editor whose behaviour is supplied from outside through optional functions for parsing,
 * reading and setting. The panel treats it like the other editors and the calls are passed on to
 * those functions. Where a function is not set, parsing succeeds, reading gives an empty text and
 * setting does nothing.
 */
#include "vek/plind/EditorUserDefined.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XLabel.h"

namespace vek {

EditorUserDefined::EditorUserDefined() : AbstractEditor(false) {
    logTestF("EditorUserDefined::EditorUserDefined");
}

EditorUserDefined::~EditorUserDefined() = default;

bool EditorUserDefined::parseField() {
    logDebugF("EditorUserDefined::parseField");
    // A false result from the function makes parseAll of the panel stop at this editor.
    return funcParse ? funcParse() : true;
}

QString EditorUserDefined::valueCurrentAsXMLString() const {
    logDebugF("EditorUserDefined::valueCurrentAsXMLString");
    return funcValueXml ? funcValueXml() : QString();
}

QString EditorUserDefined::valueCurrentAsString() const {
    logDebugF("EditorUserDefined::setFunction_val_xml");
    return funcValueString ? funcValueString() : QString();
}

void EditorUserDefined::setStringCurrent(QString text) {
    logDebugF("EditorUserDefined::setStringCurrent, sValue:'$'", text);
    // Without a function the text is dropped, so the function must be set before a value is
    // loaded.
    if (funcSetString) funcSetString(text);
}

XLabel* EditorUserDefined::insertLabel(const QString& text, int minWidth, int alignment) {
    return insertLabelAt(text, minWidth, alignment,
                         "plind/src/components/editors/EditorUserDefined", 84);
}

// The same word that selects this editor in a description; adjustLabels also uses it as label
// text.
QString EditorUserDefined::getType() const { return QStringLiteral("userDefined"); }

QString EditorUserDefined::toString() const { return QStringLiteral("EditorUserDefined"); }

}  // namespace vek
