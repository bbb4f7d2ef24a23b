#include "vek/plind/XPanelTypeEditors.h"

#include "vek/plind/EditorBool.h"
#include "vek/plind/EditorCombo.h"
#include "vek/plind/EditorQColor.h"
#include "vek/plind/EditorQFont.h"
#include "vek/plind/EditorQTimeZone.h"
#include "vek/plind/EditorString64.h"
#include "vek/plind/EditorStringEnum.h"
#include "vek/plind/EditorUserDefined.h"
#include "vek/plind/TypeEditor.h"

#include <QStringList>

namespace vek {

XPanelTypeEditors::XPanelTypeEditors(bool vertical) : XPanel(vertical) {}

XPanelTypeEditors::~XPanelTypeEditors() = default;

template <class T>
TypeEditor<T>* XPanelTypeEditors::create_editor(const T& value, const QMargins& margins) {
    auto* editor = new TypeEditor<T>();
    add(editor, false);
    if (margins != QMARGINS_INVALID) editor->setMargins(margins);
    editor->setValueCurrent(value);
    editor->setFlagFocusNextChild(isFlagFocusNextChild());
    return editor;
}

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
    panel->add(editor, false);
    editor->setValueCurrent(value);
    editor->setFlagFocusNextChild(panel->isFlagFocusNextChild());
    return editor;
}

}  // namespace

EditorBool* XPanelTypeEditors::createEditorBool(bool value) {
    return addSpecial(this, new EditorBool(), value);
}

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
    return createEditorStringEnum(StringEnum(list));
}

EditorStringEnum* XPanelTypeEditors::createEditorStringEnum(const QString& text) {
    return createEditorStringEnum(StringEnum(text));
}

EditorUserDefined* XPanelTypeEditors::createEditorUserDefined(QWidget*) {
    auto* editor = new EditorUserDefined();
    add(editor, false);
    editor->setFlagFocusNextChild(isFlagFocusNextChild());
    return editor;
}

}  // namespace vek
