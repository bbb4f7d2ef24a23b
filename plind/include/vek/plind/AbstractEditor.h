#pragma once
// The base of every typed value editor: a panel that reads and writes its value as text,
// carries a label, a tool tip and a read-only state, moves the focus on, and tells listeners
// of accepted values and of input that cannot be read.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XPanel.h"

#include <QString>

#include <functional>

namespace vek {

class XLabel;
class XLineEdit;

class VEK_PLIND_EXPORT AbstractEditor : public XPanel {
    Q_OBJECT
public:
    explicit AbstractEditor(bool vertical = true);
    ~AbstractEditor() override;

    // Reads the input widget into the current value; true when it was taken.
    virtual bool parseField() = 0;
    // The text written into a values node.
    virtual QString valueCurrentAsXMLString() const = 0;
    virtual QString valueCurrentAsString() const = 0;
    // A text that cannot be read leaves the value as it was; an empty text sets the default.
    virtual void setStringCurrent(QString text) = 0;
    virtual void setStringMin(QString text) = 0;
    virtual void setStringMax(QString text) = 0;
    // A new label in front of the editor's widgets; the editor owns it.
    virtual XLabel* insertLabel(const QString& text, int minWidth, int alignment) = 0;
    virtual QString getType() const = 0;
    virtual void setFlagFocusNextChild(bool flag) { flagFocusNextChild = flag; }
    virtual bool isFlagFocusNextChild() const { return flagFocusNextChild; }
    virtual XLineEdit* getLineEditor() { return nullptr; }
    virtual void setFocus() {}
    // setFocus() once, after the delay, from the event loop; dropped when the editor is gone.
    virtual void setFocusMS(unsigned long long ms);
    virtual void setToolTip(const QString& text) = 0;
    virtual void setReadOnly(bool) {}
    // The first label of the layout gets the minimum width.
    virtual void setMinWidthLabel(int width);

    QString toString() const override = 0;

    XEventListener<std::function<void(const QString&)>> listenerAcceptString;
    XEventListener<std::function<void()>> listenerParseError;

    // The rule for texts that name things: at least two characters, a letter first, then
    // only A-Z, a-z, 0-9, "-" and "_". Without check every text passes.
    virtual bool parseStringGeneral(const QString& name, bool check) const;

protected:
    // The label steps shared by every editor; sourceFile and line name the place of a
    // missing layout.
    XLabel* insertLabelAt(const QString& text, int minWidth, int alignment, const char* sourceFile,
                          int line);

    bool flagFocusNextChild = true;
};

}  // namespace vek
