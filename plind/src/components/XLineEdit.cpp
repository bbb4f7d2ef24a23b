/*
 * A text field that hands its signals to listener lists and reads its text without surrounding
 * blanks. Return delivers the trimmed text, whereas listenerTextChanged gets the text exactly as
 * it stands in the field. Events are offered to propagateEvent before the field handles them, and
 * drags and drops go to the file dropper.
 */
#include "vek/plind/XLineEdit.h"

#include "vek/plind/KernelGUI.h"
#include "vek/plind/XTools.h"

namespace vek {

XLineEdit::XLineEdit(const QString& text, const QString& toolTip)
    : QLineEdit(text), XDropperFiles<XLineEdit>(nullptr), XEventPropagation<XLineEdit>(this) {
    StringSetter<XLineEdit>::widget = this;
    if (!toolTip.isEmpty()) setToolTip(toolTip);
    connect(this, &QLineEdit::returnPressed, this,
            [this]() { listenerReturnPressed.fire(QLineEdit::text().trimmed()); });
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& t) { listenerTextChanged.fire(t); });
    // Qt emits this on Return as well as on loss of focus, so one Return reaches both
    // listenerReturnPressed and listenerEditingFinished.
    connect(this, &QLineEdit::editingFinished, this,
            [this]() { listenerEditingFinished.fire(this); });
    setAcceptDrops(true);
    colFlash = KernelGUI::isVekStyleDark() ? QColor(Qt::darkRed) : QColor(Qt::red);
}

XLineEdit::~XLineEdit() = default;

XLineEdit* XLineEdit::set_args(const QString& text, const QString& toolTip) {
    setText(text);
    // Unlike in the constructor, an empty tool tip is set too and so removes the old one.
    setToolTip(toolTip);
    return this;
}

// QLineEdit::text() is not virtual: a call through a QLineEdit pointer still gets the blanks.
// textLen() and hasContents() build on this one, so "  ab " has length 2 and a field of blanks
// counts as empty.
QString XLineEdit::text() const { return QLineEdit::text().trimmed(); }

QString XLineEdit::unTrimmed_text() const { return QLineEdit::text(); }

unsigned int XLineEdit::textLen() const { return static_cast<unsigned int>(text().size()); }

bool XLineEdit::hasContents() const { return !text().isEmpty(); }

void XLineEdit::flash_error_input(unsigned int ms) {
    const QColor end = KernelGUI::isVekStyleDark() ? QColor(QStringLiteral("#1d2125"))
                                                   : QColor(Qt::white);
    XTools::flash_widget(this, colFlash, end, ms);
}

bool XLineEdit::set_focus_next() { return focusNextChild(); }

bool XLineEdit::set_focus_prev() { return focusPreviousChild(); }

bool XLineEdit::event(QEvent* event) {
    // Unclaimed, the key goes to the window's shortcuts.
    if (shortcutsDisabled && event->type() == QEvent::ShortcutOverride) return false;
    if (propagateEvent(event)) return true;
    return QLineEdit::event(event);
}

void XLineEdit::dragEnterEvent(QDragEnterEvent* event) { x_dragEnterEvent(event); }

void XLineEdit::dropEvent(QDropEvent* event) { x_dropEvent(event); }

}  // namespace vek
