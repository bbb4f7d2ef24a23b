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

namespace vek {

namespace {

const char* const TYPE_NAMES[] = {
    "bool",       "short",       "ushort",     "int",       "uint",       "long",
    "ulong",      "float",       "double",     "string",    "string64",   "String64",
    "QString",    "Vector2",     "Vector3",    "Vector4",   "QRect",      "QRectF",
    "QPoint",     "QPointF",     "QMargins",   "QTimeZone", "QSize",      "QSizeF",
    "QColor",     "QFont",       "arrayInt",   "arrayUInt", "arrayLong",  "arrayULong",
    "arrayFloat", "arrayDouble", "stringEnum", "combo",     "userDefined"};

// Constructor, add (not growable), first value, focus flag.
template <class T>
AbstractEditor* lineEditor(XPanelTypeEditors* panel, const T& value) {
    auto* editor = new TypeEditor<T>();
    panel->add(editor, false);
    editor->setValueCurrent(value);
    editor->setFlagFocusNextChild(panel->isFlagFocusNextChild());
    return editor;
}

bool is(const QString& type, const char* name) { return type == QLatin1String(name); }

}  // namespace

EditorDescription::EditorDescription() {
    for (const char* typeName : TYPE_NAMES) typeNames.insert(QString::fromLatin1(typeName));
}

EditorDescription EditorDescription::fromXML(const Attr* nDescription, unsigned minWidthArg) {
    if (nDescription == nullptr)
        nullPointerHandling("plind/src/components/editors/EditorDescription", 254,
                            QStringLiteral("nDescription == NULL"));
    EditorDescription d;
    d.minWidth = static_cast<int>(minWidthArg);
    d.name = nDescription->getName();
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
    return typeNames.contains(typeName);
}

AbstractEditor* EditorDescription::createEditor(XPanelTypeEditors* panEditor) {
    if (panEditor == nullptr)
        nullPointerHandling("plind/src/components/editors/EditorDescription", 8,
                            QStringLiteral("panEditor == NULL"));
    if (type.isEmpty()) {
        logErrorF("EditorDescription::createEditor - 'type' not set");
        return nullptr;
    }
    if (!name.isEmpty() &&
        panEditor->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        logErrorF("EditorDescription::createEditor - name '$' already exist", name);
        return nullptr;
    }

    XPanelTypeEditors* p = panEditor;
    const QMargins keep = XPanel::QMARGINS_INVALID;
    AbstractEditor* editor = nullptr;
    if (is(type, "bool")) {
        editor = p->createEditorBool(false);
    } else if (is(type, "string64") || is(type, "String64")) {
        editor = p->createEditorString64(String64());
    } else if (is(type, "stringEnum")) {
        editor = p->createEditorStringEnum(StringEnum());
    } else if (is(type, "short")) {
        editor = lineEditor<short>(p, 0);
    } else if (is(type, "ushort") || is(type, "unsigned short")) {
        editor = lineEditor<unsigned short>(p, 0);
    } else if (is(type, "int")) {
        editor = lineEditor<int>(p, 0);
    } else if (is(type, "uint") || is(type, "unsigned int")) {
        editor = lineEditor<unsigned int>(p, 0);
    } else if (is(type, "long") || is(type, "long long")) {
        editor = lineEditor<long long>(p, 0);
    } else if (is(type, "ulong") || is(type, "unsigned long long")) {
        editor = lineEditor<unsigned long long>(p, 0);
    } else if (is(type, "float")) {
        editor = lineEditor<float>(p, 0.0f);
    } else if (is(type, "double")) {
        editor = lineEditor<double>(p, 0.0);
    } else if (is(type, "Vector2")) {
        editor = lineEditor(p, Vector2());
    } else if (is(type, "Vector3")) {
        editor = lineEditor(p, Vector3());
    } else if (is(type, "Vector4")) {
        editor = lineEditor(p, Vector4());
    } else if (is(type, "QMargins")) {
        editor = lineEditor(p, QMargins());
    } else if (is(type, "QRect")) {
        editor = lineEditor(p, QRect());
    } else if (is(type, "QRectF")) {
        editor = lineEditor(p, QRectF());
    } else if (is(type, "QPoint")) {
        editor = lineEditor(p, QPoint());
    } else if (is(type, "QPointF")) {
        editor = lineEditor(p, QPointF());
    } else if (is(type, "QSize")) {
        editor = p->create_editor(QSize(), keep);
    } else if (is(type, "QSizeF")) {
        editor = lineEditor(p, QSizeF());
    } else if (is(type, "QColor")) {
        editor = p->createEditorQColor(QColor());
    } else if (is(type, "QFont")) {
        editor = p->createEditorQFont(QFont());
    } else if (is(type, "QTimeZone")) {
        editor = p->createEditorQTimeZone(QTimeZone());
    } else if (is(type, "string") || is(type, "QString")) {
        editor = p->create_editor(QString(), keep);
    } else if (is(type, "arrayInt")) {
        editor = p->create_editor(GuiArray<int>(), keep);
    } else if (is(type, "arrayUInt")) {
        editor = p->create_editor(GuiArray<unsigned int>(), keep);
    } else if (is(type, "arrayLong")) {
        editor = p->create_editor(GuiArray<long long>(), keep);
    } else if (is(type, "arrayULong")) {
        editor = p->create_editor(GuiArray<unsigned long long>(), keep);
    } else if (is(type, "arrayFloat")) {
        editor = p->create_editor(GuiArray<float>(), keep);
    } else if (is(type, "arrayDouble")) {
        editor = p->create_editor(GuiArray<double>(), keep);
    } else if (is(type, "combo")) {
        EditorCombo* combo = p->createEditorCombo(0);
        combo->buildByString(comboText);
        editor = combo;
    } else if (is(type, "userDefined")) {
        // Only an id of this process's registry names a widget; no text becomes an address.
        editor = p->createEditorUserDefined(XTypeInfo::registeredWidget(pointerText));
    } else {
        logWarningF("EditorDescription::createEditor - type '$' is not supported", type);
        return nullptr;
    }

    editor->setObjectName(name);
    if (!defaultText.isEmpty()) editor->setStringCurrent(defaultText);
    if (!minText.isEmpty()) editor->setStringMin(minText);
    if (!maxText.isEmpty()) editor->setStringMax(maxText);
    if (!toolTip.isEmpty()) {
        QString lines = toolTip;
        editor->setToolTip(lines.replace(QLatin1Char('|'), QLatin1Char('\n')));
    }
    if (!label.isEmpty()) {
        editor->insertLabel(label, minWidth, static_cast<int>(alignment));
    } else if (p->isFlagAutoLabel()) {
        editor->insertLabel(xprintF("$ ($)", name, type), minWidth, static_cast<int>(alignment));
    }
    if (!readOnly.isEmpty()) {
        editor->setReadOnly(readOnly == QLatin1String("true") ||
                            readOnly == QLatin1String("True") || readOnly == QLatin1String("TRUE"));
    }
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
