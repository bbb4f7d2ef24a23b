#pragma once
// The framework's one-line text field: return, change and editing-finished lists, trimmed
// text, error flash, optional refusal of shortcut keys and dropped files.
#include "vek/XEventListener.h"
#include "vek/plind/BaseGuiString.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XDropperFiles.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QColor>
#include <QLineEdit>
#include <QString>

#include <functional>

namespace vek {

class VEK_PLIND_EXPORT XLineEdit : public QLineEdit,
                                   public XDropperFiles<XLineEdit>,
                                   public XEventPropagation<XLineEdit>,
                                   public StringSetter<XLineEdit> {
public:
    explicit XLineEdit(const QString& text = QString(), const QString& toolTip = QString());
    ~XLineEdit() override;

    using XEventPropagation<XLineEdit>::toString;

    XEventListener<std::function<void(const QString&)>> listenerReturnPressed;  // trimmed
    XEventListener<std::function<void(const QString&)>> listenerTextChanged;    // as typed
    XEventListener<std::function<void(XLineEdit*)>> listenerEditingFinished;

    // The tool tip is set also when empty.
    XLineEdit* set_args(const QString& text, const QString& toolTip);
    // Without leading and trailing white space.
    QString text() const;
    QString unTrimmed_text() const;
    unsigned int textLen() const;
    bool hasContents() const;

    // The flash colour at once, the field background of the style after ms.
    void flash_error_input(unsigned int ms);
    QColor get_col_flash() const { return colFlash; }
    void set_col_flash(const QColor& color) { colFlash = color; }

    // While set, the field claims no shortcut keys: window shortcuts fire while it has focus.
    void setShortcutsDisabled(bool on) { shortcutsDisabled = on; }
    bool isShortcutsDisabled() const { return shortcutsDisabled; }

    bool set_focus_next();
    bool set_focus_prev();

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool shortcutsDisabled = false;
    QColor colFlash;
};

}  // namespace vek
