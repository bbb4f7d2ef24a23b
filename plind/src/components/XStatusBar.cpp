/*
 * A status bar that shows messages, draws a coloured line along its top and offers events to the
 * propagation base before Qt handles them. Timed messages may come in quick succession: the latest
 * text and duration wait under a lock, and a single posted GUI job shows them.
 */
#include "vek/plind/XStatusBar.h"

#include "vek/ExitHandling.h"
#include "vek/XStringStream.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XTools.h"

#include <QMutexLocker>
#include <QPointer>

#include <algorithm>
#include <limits>

namespace vek {

XStatusBar::XStatusBar() : XEventPropagation<XStatusBar>(this) {}

XStatusBar::~XStatusBar() = default;

QWidget* XStatusBar::add_widget(QWidget* widget) {
    if (widget == nullptr) nullPointerHandling("XStatusBar", 24, QStringLiteral("widget == NULL"));
    addWidget(widget, 0);
    return nullptr;
}

void XStatusBar::set_string(const QString& text) { showMessage(text); }

// Returns only the message on show, so it is empty once a timed message has run out.
QString XStatusBar::get_string() { return currentMessage(); }

// Stores the message and posts a job unless one is already waiting, so a burst of calls costs one
// repaint with the last text.
void XStatusBar::setDurationString(std::uint64_t milliseconds, const QString& text) {
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    {
        QMutexLocker lock(&_pendingLock);
        _pendingText = text;
        // Qt takes an int, so longer durations are capped at 2147483647 ms. A duration of 0 shows
        // the message without a time limit.
        _pendingMs = static_cast<int>(std::min(milliseconds, limit));
    }
    if (_jobPending.exchange(true)) return;  // the posted job shows the latest message
    QPointer<XStatusBar> self(this);
    XTools::run_in_gui_thread(
        [self] {
            // The bar may be destroyed between posting and running.
            if (!self) return;
            // The flag is cleared before the text is read. A call arriving after the read then
            // posts a job of its own; with the reverse order it could still find the flag set and
            // its message would not be shown.
            self->_jobPending.store(false);
            QString message;
            int ms = 0;
            {
                QMutexLocker lock(&self->_pendingLock);
                message = self->_pendingText;
                ms = self->_pendingMs;
            }
            self->showMessage(message, ms);
        },
        0);
}

void XStatusBar::set_line(const QColor& colour, unsigned int width) {
    QString sheet;
    // Only a valid colour whose red, green, blue and alpha are all 0, such as Qt::transparent,
    // selects the default lines below, which are 1px wide and ignore width.
    if (colour.rgba() != 0 || !colour.isValid()) {
        sheet = xprintF(".QStatusBar{ border-top: $px solid $;}", width, colour.name());
    } else if (KernelGUI::isVekStyleDark()) {
        sheet = QStringLiteral(".QStatusBar{ border-top: 1px solid lightGray;}");
    } else {
        sheet = QStringLiteral(".QStatusBar{ border-top: 1px solid gray;}");
    }
    // The rule selects the style class: name the toolkit's, our meta-object has its own name.
    setProperty("class", QStringLiteral("QStatusBar"));
    // Set after the property, because the sheet's selector is matched against it when the style is
    // applied.
    setStyleSheet(sheet);
}

// An event that the propagation base reports as handled does not reach Qt's own handling.
bool XStatusBar::event(QEvent* event) {
    if (propagateEvent(event)) return true;
    return QStatusBar::event(event);
}

}  // namespace vek
