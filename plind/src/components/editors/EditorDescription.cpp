/*
 * Turns one XML description of a field into an editor inside a panel. fromXML copies the
 * attributes as texts, and createEditor picks the editor by the type name, lets the panel create
 * it, and then applies name, default, limits, tool tip, label and read-only state. The type table
 * in editortypes drives both the set of listed names and the choice of editor, with "combo" and
 * "userDefined" handled beside it. Texts left empty are treated as not given.
 */
#include "vek/plind/EditorDescription.h"

#include "vek/ExitHandling.h"
#include "vek/XGenericTypes.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/EditorBool.h"
#include "vek/plind/EditorCombo.h"
#include "vek/plind/EditorQColor.h"
#include "vek/plind/EditorQFont.h"
#include "vek/plind/EditorQTimeZone.h"
#include "vek/plind/EditorString64.h"
#include "vek/plind/EditorStringEnum.h"
#include "vek/plind/EditorUserDefined.h"
#include "vek/plind/TypeEditor.h"
#include "vek/plind/XPanelTypeEditors.h"
#include "vek/plind/XTypeInfo.h"
#include "vek/plind/inline/EditorTypes_inline.h"

namespace vek {

namespace {

// The two editors without a value type of their own, listed after the value types.
const char* const COMBO = "combo";
const char* const USER_DEFINED = "userDefined";

// A line editor for the value types without an editor of their own, holding the default.
template <class T>
AbstractEditor* editorFor(XPanelTypeEditors* p, editortypes::Tag<T>) {
    return p->create_editor(T(), XPanel::QMARGINS_INVALID);
}
// For a matching tag, overload resolution prefers these plain functions to the template. The six
// types served this way have no create_editor instance, so dropping an overload would send its
// type to the template and break the link.
AbstractEditor* editorFor(XPanelTypeEditors* p, editortypes::Tag<bool>) {
    return p->createEditorBool(false);
}
AbstractEditor* editorFor(XPanelTypeEditors* p, editortypes::Tag<String64>) {
    return p->createEditorString64(String64());
}
AbstractEditor* editorFor(XPanelTypeEditors* p, editortypes::Tag<StringEnum>) {
    return p->createEditorStringEnum(StringEnum());
}
AbstractEditor* editorFor(XPanelTypeEditors* p, editortypes::Tag<QColor>) {
    return p->createEditorQColor(QColor());
}
AbstractEditor* editorFor(XPanelTypeEditors* p, editortypes::Tag<QFont>) {
    return p->createEditorQFont(QFont());
}
AbstractEditor* editorFor(XPanelTypeEditors* p, editortypes::Tag<QTimeZone>) {
    return p->createEditorQTimeZone(QTimeZone());
}

// The editor of the value type the name stands for; null when no row names it.
AbstractEditor* valueEditor(XPanelTypeEditors* p, const QString& type) {
    AbstractEditor* editor = nullptr;
    // The walk visits the whole table and cannot stop early. The null test keeps the first match;
    // without it a name matching two rows would put a second editor into the panel, since creating
    // an editor also adds it.
    editortypes::forEachType([&](auto tag) {
        using T = typename decltype(tag)::type;
        if (editor == nullptr && editortypes::namedBy<T>(type, true)) editor = editorFor(p, tag);
    });
    // Still null when no row matched, in which case nothing was added to the panel.
    return editor;
}

}  // namespace

EditorDescription::EditorDescription() {
    editortypes::forEachType([this](auto tag) {
        using T = typename decltype(tag)::type;
        // Unused places in a row's name list are null and must be skipped before the conversion to
        // QString.
        for (const char* listed : editortypes::EditorType<T>::listed)
            if (listed != nullptr) typeNames.insert(QString::fromLatin1(listed));
    });
    typeNames.insert(QString::fromLatin1(COMBO));
    typeNames.insert(QString::fromLatin1(USER_DEFINED));
}

EditorDescription EditorDescription::fromXML(const Attr* nDescription, unsigned minWidthArg) {
    if (nDescription == nullptr)
        nullPointerHandling("plind/src/components/editors/EditorDescription", 254,
                            QStringLiteral("nDescription == NULL"));
    EditorDescription d;
    d.minWidth = static_cast<int>(minWidthArg);
    d.name = nDescription->getName();
    // The fallback for the attributes read below. createEditor tests for empty texts, so an absent
    // attribute leaves the editor's own setting in place.
    const QString none;
    d.type = nDescription->getString(QStringLiteral("type"), none);
    d.minText = nDescription->getString(QStringLiteral("get_min"), none);
    d.maxText = nDescription->getString(QStringLiteral("get_max"), none);
    d.defaultText = nDescription->getString(QStringLiteral("default"), none);
    d.comboText = nDescription->getString(QStringLiteral("combo"), none);
    d.label = nDescription->getString(QStringLiteral("label"), none);
    d.toolTip = nDescription->getString(QStringLiteral("toolTip"), none);
    d.readOnly = nDescription->getString(QStringLiteral("readOnly"), none);
    d.pointerText = nDescription->getString(QStringLiteral("_pointer_x_"), none);
    return d;
}

bool EditorDescription::hasType(const QString& typeName) const {
    // Compares the exact spelling, including case: "combo" is found, "Combo" is not.
    return typeNames.contains(typeName);
}

// Returns null after logging when the type is empty or unknown or the name is taken. These cases
// are settled before an editor is added, so a failed call leaves the panel as it was. On success
// the editor is already in the panel, and the returned pointer is for further setup.
AbstractEditor* EditorDescription::createEditor(XPanelTypeEditors* panEditor) {
    if (panEditor == nullptr)
        nullPointerHandling("plind/src/components/editors/EditorDescription", 8,
                            QStringLiteral("panEditor == NULL"));
    if (type.isEmpty()) {
        logErrorF("EditorDescription::createEditor - 'type' not set");
        return nullptr;
    }
    // Editors are later found by object name, so a name may occur once among the direct children.
    // Deeper widgets do not count, and an empty name skips the test, so several nameless editors
    // can stand side by side.
    if (!name.isEmpty() &&
        panEditor->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        logErrorF("EditorDescription::createEditor - name '$' already exist", name);
        return nullptr;
    }

    XPanelTypeEditors* p = panEditor;
    AbstractEditor* editor = nullptr;
    if (type == QLatin1String(COMBO)) {
        EditorCombo* combo = p->createEditorCombo(0);
        // The editor was created with index 0 before it had entries; they are filled in here,
        // ahead of the default text applied further down.
        combo->buildByString(comboText);
        editor = combo;
    } else if (type == QLatin1String(USER_DEFINED)) {
        // Only an id of this process's registry names a widget; no text becomes an address.
        editor = p->createEditorUserDefined(XTypeInfo::registeredWidget(pointerText));
    } else {
        editor = valueEditor(p, type);
    }
    if (editor == nullptr) {
        logWarningF("EditorDescription::createEditor - type '$' is not supported", type);
        return nullptr;
    }

    // The name is the key by which getEditorByName finds this editor when values are updated.
    editor->setObjectName(name);
    if (!defaultText.isEmpty()) editor->setStringCurrent(defaultText);
    if (!minText.isEmpty()) editor->setStringMin(minText);
    if (!maxText.isEmpty()) editor->setStringMax(maxText);
    if (!toolTip.isEmpty()) {
        // replace changes the text in place, so it works on a copy and the description stays
        // reusable. "first|second" becomes a tool tip of two lines.
        QString lines = toolTip;
        editor->setToolTip(lines.replace(QLatin1Char('|'), QLatin1Char('\n')));
    }
    if (!label.isEmpty()) {
        editor->insertLabel(label, minWidth, static_cast<int>(alignment));
    } else if (p->isFlagAutoLabel()) {
        // Without a label text the panel may ask for one made of name and type: name "size" and
        // type "combo" give "size (combo)".
        editor->insertLabel(xprintF("$ ($)", name, type), minWidth, static_cast<int>(alignment));
    }
    if (!readOnly.isEmpty()) {
        // Just these three spellings switch read-only on; any other text, such as "1" or "tRUE",
        // switches it off explicitly. An empty text makes no call at all.
        editor->setReadOnly(readOnly == QLatin1String("true") ||
                            readOnly == QLatin1String("True") || readOnly == QLatin1String("TRUE"));
    }
    // The listener sits on the editor it captures, so the raw pointer is used while that editor
    // reports its own parse error.
    editor->listenerParseError += [editor]() { editor->flickerBackround(QColor(Qt::red), 1000); };
    return editor;
}

void EditorDescription::show(unsigned indent) {
    logDebugF(indent, "EditorDescription");
    const unsigned inner = indent + 4;
    logDebugF(inner, "    name: '$'", name);
    logDebugF(inner, "    type: '$'", type);
    logDebugF(inner, "     get_min: '$'", minText);
    logDebugF(inner, "     get_max: '$'", maxText);
    logDebugF(inner, "   value: '$'", defaultText);
    logDebugF(inner, "   label: '$'", label);
    logDebugF(inner, "minWidth: '$'", minWidth);
}

}  // namespace vek
