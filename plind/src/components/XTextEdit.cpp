#include "vek/plind/XTextEdit.h"

#include "vek/FileTools.h"
#include "vek/plind/event/XVekKeyEvent.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

namespace vek {

XTextEdit::XTextEdit(const QString& text, const QString& toolTip)
    : XEventPropagation<XTextEdit>(this) {
    setText(text);
    widget = this;
    moveCursor(QTextCursor::End);
    if (!toolTip.isEmpty()) setToolTip(toolTip);
    // The key-press list runs before the editor inserts the new line; the keypad's Enter
    // inserts one too.
    listenerKeyPress += [this](const XVekKeyEvent& key) {
        if (key.isKeyReturn() || key.isKey(Qt::Key_Enter))
            listenerReturnText.fire(getLineFeedLines());
    };
}

XTextEdit::~XTextEdit() = default;

std::vector<QString> XTextEdit::getLines() const {
    std::vector<QString> lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        lines.push_back(block.text());
    }
    return lines;
}

QString XTextEdit::getLineFeedLines() const {
    QString text;
    bool first = true;
    for (const QString& line : getLines()) {
        if (!first) text += QLatin1Char('\n');
        text += line;
        first = false;
    }
    return text;
}

void XTextEdit::appendChar(QChar c) { appendString(QString(c)); }

void XTextEdit::appendString(const QString& text) {
    // Only the plain lines are kept: the cursor's format (bold at the end, say) goes too.
    const QString lines = getLineFeedLines();
    setCurrentCharFormat(QTextCharFormat());
    setText(lines + text);
}

bool XTextEdit::set_HTML_FromFile(const QString& path) {
    const QString html = readAsciiFile(path);
    if (html.isEmpty()) return false;
    setHtml(html);
    return true;
}

bool XTextEdit::updateInGuiThread() {
    setText(get_string());
    return true;
}

bool XTextEdit::event(QEvent* event) {
    if (propagateEvent(event)) return true;
    return QTextEdit::event(event);
}

}  // namespace vek
