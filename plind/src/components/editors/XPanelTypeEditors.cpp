/*
 * A panel that builds, fills and reads a column or row of editors. fromXML walks a description
 * node and lets EditorDescription create an editor for each attribute, which comes back to the
 * create methods here; updateContents later loads new values into those editors by name. parseAll
 * reads the fields back into the values. No list of editors is stored: the children of the panel
 * are the shared state, and getEditors gathers them anew whenever they are needed.
 */
#include "vek/plind/XPanelTypeEditors.h"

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
#include "vek/plind/EditorDescription.h"
#include "vek/plind/TypeEditor.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XTools.h"

#include <QStringList>

namespace vek {

XPanelTypeEditors::XPanelTypeEditors(bool vertical) : XPanel(vertical) {}

XPanelTypeEditors::~XPanelTypeEditors() = default;

// Adds to what the panel already holds; calling it again with the same names creates no second
// editors, as createEditor refuses a taken name. nodeValues may be null, and then the defaults of
// the description stay.
void XPanelTypeEditors::fromXML(const XNode* nDescription, XNode* nodeValues) {
    if (nDescription == nullptr) {
        logErrorF("XPanelTypeEditors::fromXML, nDescription == nullptr");
        return;
    }
    // Must be set before the loop, because createEditor asks the panel whether to make labels
    // itself.
    flagAutoLabel = nDescription->isBool(QStringLiteral("autoLabel"), true);
    for (unsigned i = 0; i < nDescription->size(); ++i) {
        XNode* n = nDescription->nodeAt(i);
        if (n == nullptr)
            nullPointerHandling("plind/src/components/editors/XPanelTypeEditors", 248,
                                QStringLiteral("n == NULL"));
        // Handled before the cast to Attr, so a separator can never become an editor. Without
        // attributes it is a green line of width 1.
        if (n->isType(QStringLiteral("Separator"))) {
            createLine(n->isBool(QStringLiteral("flagVertical"), false),
                       n->getUInt(QStringLiteral("width"), 1),
                       QColor(n->getString(QStringLiteral("color"), QStringLiteral("green"))));
            continue;
        }
        const auto* attr = dynamic_cast<const Attr*>(n);
        // Other nodes that are not attributes are passed over.
        if (attr == nullptr) continue;
        // Width 0 asks for no minimum here; adjustLabels sets a common one once all labels exist.
        EditorDescription description = EditorDescription::fromXML(attr, 0);
        AbstractEditor* editor = description.createEditor(this);
        // One bad description, already logged, does not keep the remaining fields from being
        // built.
        if (editor == nullptr) continue;
        if (auto* user = dynamic_cast<EditorUserDefined*>(editor)) {
            // Runs before the stored value is set below, so that the functions the callback
            // installs are there to receive it.
            if (callbackUserDefined) callbackUserDefined(user, attr);
        }
        editor->setMargins(0, 0, 0, 0);
        const QString name = attr->getName();
        // A stored value replaces the default that createEditor has set; without the attribute the
        // default stays.
        if (nodeValues != nullptr && nodeValues->hasAttribute(name))
            editor->setStringCurrent(nodeValues->getString(name, QString()));
        // Comes last for each editor, so the callback meets it with margins and value already set.
        if (callbackExtension && attr->hasAttribute(QStringLiteral("ext")))
            callbackExtension(editor, attr);
    }
    adjustLabels(nDescription->getUInt(QStringLiteral("addDist"), 10), false);
}

// Loads values into existing editors and creates none. An editor whose name is missing in
// nodeSelected keeps its value, and a description without an editor is skipped.
void XPanelTypeEditors::updateContents(const XNode* nDescription, XNode* nodeSelected) {
    if (nDescription == nullptr) {
        logErrorF("XPanelTypeEditors::updateContents, nDescription == nullptr");
        return;
    }
    if (nodeSelected == nullptr) {
        logErrorF("XPanelTypeEditors::updateContents, nodeSelected == nullptr");
        return;
    }
    for (unsigned i = 0; i < nDescription->size(); ++i) {
        const auto* attr = dynamic_cast<const Attr*>(nDescription->nodeAt(i));
        if (attr == nullptr) continue;
        // Parsed just for the name here, so that it is read the same way as when the editor was
        // built.
        const EditorDescription description = EditorDescription::fromXML(attr, 0);
        AbstractEditor* editor = getEditorByName(description.name);
        if (editor == nullptr || !nodeSelected->hasAttribute(description.name)) continue;
        editor->setStringCurrent(nodeSelected->getString(description.name, QString()));
        editor->update();
    }
}

// Parses in the order of the children and stops at the first failure, which is marked red and
// given the focus. Editors before it have already taken over their fields and those after it have
// not, so a false result means the values are partly updated. An empty panel gives true.
bool XPanelTypeEditors::parseAll() {
    const std::vector<AbstractEditor*> editors = getEditors();
    logDebugF("XPanelTypeEditors::parseAll, fields:$", int(editors.size()));
    // Counts the editors parsed so far, which makes it the zero-based position of the failing one
    // in the warning.
    int index = 0;
    for (AbstractEditor* editor : editors) {
        if (!editor->parseField()) {
            logWarningF(4, "'$': PARSE PROBLEM, field:$", editor->objectName(), index);
            editor->flickerBackround(QColor(Qt::red), 1000);
            editor->setFocus();
            return false;
        }
        ++index;
    }
    return true;
}

std::vector<AbstractEditor*> XPanelTypeEditors::getEditors() const {
    std::vector<AbstractEditor*> editors;
    const int n = countChildren();
    for (int i = 0; i < n; ++i) {
        // The cast drops children that are not editors, such as separator lines. The pointers stay
        // owned by the panel and are valid just as long as the editors live.
        if (auto* editor = dynamic_cast<AbstractEditor*>(widgetAt(i))) editors.push_back(editor);
    }
    return editors;
}

AbstractEditor* XPanelTypeEditors::getEditorByName(const QString& name) const {
    for (AbstractEditor* editor : getEditors()) {
        // The first match wins; an empty name finds the first editor without a name.
        if (editor->objectName() == name) return editor;
    }
    return nullptr;
}

namespace {

XLabel* leadingLabel(AbstractEditor* editor) {
    // Looks at child 0 alone. A label further back belongs to the edit fields, like the sample
    // text of the font editor, and must not be aligned as a caption.
    return editor->countChildren() > 0 ? dynamic_cast<XLabel*>(editor->widgetAt(0)) : nullptr;
}

}  // namespace

// Gives the leading labels one common width so that the fields behind them line up. Labels are
// inserted first if asked for, then measured together, then widened; the width depends on the
// longest text, so it cannot be set in the first pass.
void XPanelTypeEditors::adjustLabels(unsigned addDist, bool flagInsertLabels) {
    const std::vector<AbstractEditor*> editors = getEditors();
    if (flagInsertLabels) {
        for (AbstractEditor* editor : editors) {
            // Editors with a label are left alone, so repeated calls add no second one. The width
            // -1 sets no minimum, as the real one follows below.
            if (leadingLabel(editor) == nullptr) editor->insertLabel(editor->getType(), -1, 0);
        }
    }
    std::vector<XLabel*> labels;
    std::vector<QString> texts;
    for (AbstractEditor* editor : editors) {
        if (XLabel* label = leadingLabel(editor)) {
            labels.push_back(label);
            texts.push_back(label->text());
        }
    }
    // With a longest label of 80 and addDist 10, all labels get a minimum of 90. The alignment to
    // the right then puts the spare room in front of the shorter texts.
    const int width = int(XTools::getLongestXLabel(texts) + addDist);
    for (XLabel* label : labels) {
        label->setMinimumWidth(width);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void XPanelTypeEditors::adjustPanelMargins(int left, int top, int right, int bottom) {
    for (AbstractEditor* editor : getEditors()) editor->setMargins(left, top, right, bottom);
}

void XPanelTypeEditors::setMinWidthLabels(unsigned width) {
    // Reaches the first label in each editor, wherever it stands, unlike adjustLabels, which wants
    // it in front.
    for (AbstractEditor* editor : getEditors()) editor->setMinWidthLabel(int(width));
}

// The editor is added to the panel before it gets margins and value. QMARGINS_INVALID stands for
// "not given" and leaves the editor's own margins. The focus flag is copied from the panel at this
// moment, so a later change of the panel's flag is not passed on by this method.
template <class T>
TypeEditor<T>* XPanelTypeEditors::create_editor(const T& value, const QMargins& margins) {
    auto* editor = new TypeEditor<T>();
    add(editor, false);
    if (margins != QMARGINS_INVALID) editor->setMargins(margins);
    editor->setValueCurrent(value);
    editor->setFlagFocusNextChild(isFlagFocusNextChild());
    return editor;
}

// The template body is in this source file, so other files can link just to the types listed
// below. A new value type for create_editor needs its own row.
#define VEK_CREATE_EDITOR(T)                                                               \
    template VEK_PLIND_EXPORT TypeEditor<T>* XPanelTypeEditors::create_editor<T>(const T&, \
                                                                                 const QMargins&);
VEK_CREATE_EDITOR(short)
VEK_CREATE_EDITOR(unsigned short)
VEK_CREATE_EDITOR(int)
VEK_CREATE_EDITOR(unsigned int)
VEK_CREATE_EDITOR(long long)
VEK_CREATE_EDITOR(unsigned long long)
VEK_CREATE_EDITOR(float)
VEK_CREATE_EDITOR(double)
VEK_CREATE_EDITOR(QMargins)
VEK_CREATE_EDITOR(QPoint)
VEK_CREATE_EDITOR(QPointF)
VEK_CREATE_EDITOR(QRect)
VEK_CREATE_EDITOR(QRectF)
VEK_CREATE_EDITOR(QSize)
VEK_CREATE_EDITOR(QSizeF)
VEK_CREATE_EDITOR(Vector2)
VEK_CREATE_EDITOR(Vector3)
VEK_CREATE_EDITOR(Vector4)
VEK_CREATE_EDITOR(QString)
VEK_CREATE_EDITOR(GuiArray<int>)
VEK_CREATE_EDITOR(GuiArray<unsigned int>)
VEK_CREATE_EDITOR(GuiArray<long long>)
VEK_CREATE_EDITOR(GuiArray<unsigned long long>)
VEK_CREATE_EDITOR(GuiArray<float>)
VEK_CREATE_EDITOR(GuiArray<double>)
#undef VEK_CREATE_EDITOR

namespace {

// Add, first value, focus flag: the steps every create operation shares.
template <class E, class V>
E* addSpecial(XPanelTypeEditors* panel, E* editor, const V& value) {
    // The same order as in create_editor, for editors that are classes of their own and not
    // TypeEditor instances. The caller creates the object and the panel takes it over here.
    panel->add(editor, false);
    editor->setValueCurrent(value);
    editor->setFlagFocusNextChild(panel->isFlagFocusNextChild());
    return editor;
}

}  // namespace

EditorBool* XPanelTypeEditors::createEditorBool(bool value) {
    return addSpecial(this, new EditorBool(), value);
}

// The index is set while the box is still empty; the caller adds the entries afterwards with
// buildByString.
EditorCombo* XPanelTypeEditors::createEditorCombo(const int& index) {
    return addSpecial(this, new EditorCombo(), index);
}

EditorQColor* XPanelTypeEditors::createEditorQColor(const QColor& colour) {
    return addSpecial(this, new EditorQColor(), colour);
}

EditorQFont* XPanelTypeEditors::createEditorQFont(const QFont& font) {
    return addSpecial(this, new EditorQFont(), font);
}

EditorQTimeZone* XPanelTypeEditors::createEditorQTimeZone(const QTimeZone& zone) {
    return addSpecial(this, new EditorQTimeZone(), zone);
}

EditorString64* XPanelTypeEditors::createEditorString64(const String64& text) {
    return addSpecial(this, new EditorString64(), text);
}

EditorStringEnum* XPanelTypeEditors::createEditorStringEnum(const StringEnum& value) {
    return addSpecial(this, new EditorStringEnum(), value);
}

EditorStringEnum* XPanelTypeEditors::createEditorStringEnum(const std::vector<QString>& entries) {
    QStringList list;
    for (const QString& entry : entries) list << entry;
    // Goes through the overload for StringEnum, so all three ways to create this editor share the
    // same setup.
    return createEditorStringEnum(StringEnum(list));
}

EditorStringEnum* XPanelTypeEditors::createEditorStringEnum(const QString& text) {
    return createEditorStringEnum(StringEnum(text));
}

// This editor derives from AbstractEditor directly and holds no typed value, so the steps of
// addSpecial are repeated here without the first value.
EditorUserDefined* XPanelTypeEditors::createEditorUserDefined(QWidget*) {
    auto* editor = new EditorUserDefined();
    add(editor, false);
    editor->setFlagFocusNextChild(isFlagFocusNextChild());
    return editor;
}

}  // namespace vek
