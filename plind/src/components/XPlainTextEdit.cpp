/*
 * A plain text editor that reports its input to listeners, counts and finds text, and lets the
 * caller extend its context menu. The handlers for mouse, wheel, keys and focus run the Qt base
 * class first and fire afterwards, so listeners see cursor, selection and text as the event left
 * them. Drag and drop events go to the x_ handlers instead of the base class.
 */
#include "vek/plind/XPlainTextEdit.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/event/XVekKeyEvent.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextCursor>

#include <memory>

namespace vek {

XPlainTextEdit::XPlainTextEdit(const QString& text, const QString& toolTip)
    : QPlainTextEdit(text),
      XDropperFiles<XPlainTextEdit>(nullptr),
      XEventPropagation<XPlainTextEdit>(this) {
    if (!toolTip.isEmpty()) setToolTip(toolTip);
    setAcceptDrops(true);
}

XPlainTextEdit::~XPlainTextEdit() = default;

// Holds one extension: a new one replaces the old, and an empty function switches it off.
void XPlainTextEdit::add_to_ContextMenu(std::function<void(QMenu*)> extension) {
    _contextMenuExtension = std::move(extension);
}

// Searches from the cursor, or from the start of the text with fromStart. A hit is selected and
// true is returned.
bool XPlainTextEdit::jumpFind(const QString& text, bool fromStart, QTextDocument::FindFlag flags) {
    logDebugF("XPlainTextEdit::jumpFind, <$>", text);
    if (fromStart) moveCursor(QTextCursor::Start, QTextCursor::MoveAnchor);
    return find(text, QTextDocument::FindFlags(flags));
}

// Each search goes on behind the previous hit, so overlapping hits are not counted: "aa" in "aaaa"
// gives 2. The cursor stays at the last hit. Without fromStart, text before the cursor is left out
// of a forward search.
unsigned int XPlainTextEdit::countFind(const QString& text, bool fromStart,
                                       QTextDocument::FindFlag flags) {
    if (fromStart) moveCursor(QTextCursor::Start, QTextCursor::MoveAnchor);
    unsigned int hits = 0;
    // An empty text never matches, so the loop ends.
    while (find(text, QTextDocument::FindFlags(flags))) ++hits;
    return hits;
}

unsigned int XPlainTextEdit::linesCount() const {
    const QTextDocument* doc = document();
    if (doc == nullptr) {
        logErrorF("XPlainTextEdit::linesCount, document() == nullptr ?");
        return 0;
    }
    // Counts text blocks and not wrapped screen lines; an empty document has one block.
    return static_cast<unsigned int>(doc->blockCount());
}

void XPlainTextEdit::mousePressEvent(QMouseEvent* event) {
    QPlainTextEdit::mousePressEvent(event);
    listenerMousePress.fire(XMouseEvent(this, event));
}

void XPlainTextEdit::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    listenerMouseRelease.fire(XMouseEvent(this, event));
}

void XPlainTextEdit::mouseMoveEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseMoveEvent(event);
    // Moves with a held button go here too: the editor selects text with them.
    listenerMouseMove.fire(XMouseEvent(this, event));
}

void XPlainTextEdit::wheelEvent(QWheelEvent* event) {
    QPlainTextEdit::wheelEvent(event);
    XWheelEvent record(this, event);
    listenerWheel.fire(record);
    // True for a positive delta, false for zero and negative ones.
    listenerWheelForward.fire(record.delta() > 0);
}

void XPlainTextEdit::keyPressEvent(QKeyEvent* event) {
    QPlainTextEdit::keyPressEvent(event);
    listenerKeyPress.fire(XVekKeyEvent(this, event));
}

void XPlainTextEdit::keyReleaseEvent(QKeyEvent* event) {
    QPlainTextEdit::keyReleaseEvent(event);
    listenerKeyRelease.fire(XVekKeyEvent(this, event));
}

void XPlainTextEdit::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    listenerFocus.fire(true);
}

void XPlainTextEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    listenerFocus.fire(false);
}

void XPlainTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    // Deleted also when the extension throws.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The standard menu is built anew for each request, so the extension runs each time. It must
    // not keep the pointer, as the menu is gone after exec returns.
    if (_contextMenuExtension) _contextMenuExtension(menu.get());
    menu->exec(event->globalPos());
}

void XPlainTextEdit::dragEnterEvent(QDragEnterEvent* event) { x_dragEnterEvent(event); }

void XPlainTextEdit::dragMoveEvent(QDragMoveEvent* event) { x_dragMoveEvent(event); }

void XPlainTextEdit::dragLeaveEvent(QDragLeaveEvent* event) { x_dragLeaveEvent(event); }

void XPlainTextEdit::dropEvent(QDropEvent* event) { x_dropEvent(event); }

}  // namespace vek
