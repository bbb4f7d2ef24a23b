#pragma once
// The panel of typed value editors: one editor per value of a description node.
#include "vek/plind/XPanel.h"

#include <QMargins>
#include <QString>

#include <functional>
#include <vector>

class QTimeZone;

namespace vek {

class AbstractEditor;
class Attr;
class XNode;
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

    // Builds one editor per Attr child of the description (separators as lines) and fills
    // them from the values node, which may be null. Adds to what the panel holds.
    void fromXML(const XNode* nDescription, XNode* nodeValues);
    // Loads the values of another node into the existing editors; creates nothing.
    void updateContents(const XNode* nDescription, XNode* nodeSelected);
    // True when every editor takes its text; the first refused one is logged, flashed red
    // and focused, and the rest are not checked.
    virtual bool parseAll();
    // The editors in layout order (never the separator lines).
    std::vector<AbstractEditor*> getEditors() const;
    // The first editor of that name in layout order; null when none.
    AbstractEditor* getEditorByName(const QString& name) const;
    bool hasEditorByName(const QString& name) const { return getEditorByName(name) != nullptr; }
    // One column of right-aligned labels of equal width (the longest text plus addDist);
    // with flagInsertLabels, editors without a label get their type name as one.
    void adjustLabels(unsigned addDist, bool flagInsertLabels);
    void adjustPanelMargins(int left, int top, int right, int bottom);
    void setMinWidthLabels(unsigned width);
    QString type_as_string() const override { return QStringLiteral("XPanelTypeEditors"); }

    // Called for each new editor whose description carries "ext"; set before fromXML.
    std::function<void(AbstractEditor*, const Attr*)> callbackExtension;
    // Called for each new user-defined editor, so the owner can put its widget in.
    std::function<void(EditorUserDefined*, const Attr*)> callbackUserDefined;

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
