#pragma once
// The panel of typed value editors: one editor per value of a description node.
#include "vek/plind/XPanel.h"

#include <QMargins>
#include <QString>

#include <vector>

class QTimeZone;

namespace vek {

class EditorBool;
class EditorCombo;
class EditorQColor;
class EditorQFont;
class EditorQTimeZone;
class EditorString64;
class EditorStringEnum;
class EditorUserDefined;
class String64;
class StringEnum;
template <class T>
class TypeEditor;

class VEK_PLIND_EXPORT XPanelTypeEditors : public XPanel {
    Q_OBJECT
public:
    // A vertical box layout for true, a horizontal one for false.
    explicit XPanelTypeEditors(bool vertical = true);
    ~XPanelTypeEditors() override;

    // Every editor created here gets this flag; a change reaches only later editors.
    virtual void setFlagFocusNextChild(bool flag) { flagFocusNextChild = flag; }
    virtual bool isFlagFocusNextChild() const { return flagFocusNextChild; }
    // Values without a label of their own get "name (type)" while this is set.
    bool isFlagAutoLabel() const { return flagAutoLabel; }
    void setFlagAutoLabel(bool flag) { flagAutoLabel = flag; }

    // Creates a line editor, adds it (not growable), applies the margins unless they are
    // QMARGINS_INVALID, gives it the value and the focus flag. The panel owns it.
    template <class T>
    TypeEditor<T>* create_editor(const T& value, const QMargins& margins);

    // The special editors: created, added (not growable), given their first value and the
    // focus flag.
    EditorBool* createEditorBool(bool value);
    EditorCombo* createEditorCombo(const int& index);
    EditorQColor* createEditorQColor(const QColor& colour);
    EditorQFont* createEditorQFont(const QFont& font);
    EditorQTimeZone* createEditorQTimeZone(const QTimeZone& zone);
    EditorString64* createEditorString64(const String64& text);
    EditorStringEnum* createEditorStringEnum(const StringEnum& value);
    EditorStringEnum* createEditorStringEnum(const std::vector<QString>& entries);
    EditorStringEnum* createEditorStringEnum(const QString& text);
    // Created empty; the owner puts its widget in. The widget argument is not used here.
    EditorUserDefined* createEditorUserDefined(QWidget* widget);

protected:
    bool flagAutoLabel = false;
    bool flagFocusNextChild = true;
};

}  // namespace vek
