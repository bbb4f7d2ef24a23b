/*
 * Puts text on the global clipboard, not the mouse selection, and reports a missing clipboard
 * through nullPointerHandling.
 */
#include "vek/plind/helper/XClipboard.h"

#include "vek/ExitHandling.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vek {

void XClipboard::setText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        nullPointerHandling("XClipboard", __LINE__, QStringLiteral("clipboard == NULL"));
    clipboard->setText(text, QClipboard::Clipboard);
}

}  // namespace vek
