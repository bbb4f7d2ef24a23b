/*
 * Shows one log message in its own window, as label and value rows followed by an optional
 * attachment section and an OK button. The constructor only sets the closing behaviour;
 * setLogMessage builds the whole content, once per window. Title and attachment preview come from
 * the messageView member, which also owns the preview object.
 */
#include "vek/plind/WindowMessage.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/LogAttachment.h"
#include "vek/LogMessage.h"
#include "vek/MD5.h"
#include "vek/XMemFile.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMainPanel.h"

#include <QPalette>

namespace vek {

namespace {

// Adds one line to the given panel. The minimum label width of 100 lines up the value fields of
// separate rows, and the cursor at 0 makes a long value show its beginning rather than its end.
void addRow(XPanel* rows, const QString& label, const QString& value) {
    XPanel* row = rows->createPanelHorizontal(false);
    row->setMargins(0, 0, 0, 0);
    XLabel* name = row->createLabel(label, false);
    name->setMinimumWidth(100);
    name->setAlignmentRightV();
    XLineEdit* field = row->createLineEdit(value, true);
    field->setReadOnly(true);
    field->setCursorPosition(0);
}

}  // namespace

WindowMessage::WindowMessage(QWidget* parent, Qt::WindowFlags flags) : XTestWindow(parent, flags) {
    setCloseOnKeyEscape();
    setDeleteOnClose(true);
}

WindowMessage::~WindowMessage() { logDebugF("WindowMessage::~WindowMessage"); }

void WindowMessage::setLogMessage(const LogMessage* message, const QColor& /*foreground*/,
                                  const QColor& background) {
    if (message == nullptr)
        nullPointerHandling("plind/src/tools/log/messageView/WindowMessage", 42,
                            QStringLiteral("lm == NULL"));
    // The first message wins: a later call returns here, because going on would build a second
    // content panel with duplicate rows.
    if (messageSet) return;
    messageSet = true;
    setWindowTitle(messageView.createWindowTitle(message));

    XMainPanel* content = createContentPanel(true);
    content->setMargins(5, 0, 5, 0);
    XPanel* fields = content->createPanelVertical(false);
    fields->setMargins(0, 0, 0, 0);
    fields->setSpacing(2);
    addRow(fields, QStringLiteral("Number"), formatFillZero(6, message->getSequenceNumber()));
    addRow(fields, QStringLiteral("Log Level"), logLevelToString(message->getLogLevel()));
    addRow(fields, QStringLiteral("Time"), message->getTimeStamp().getTimeString(0x170));
    // The main thread gets a suffix, so an ID of 17 reads "17 (MAIN-THREAD)"; other threads show
    // the bare number.
    addRow(fields, QStringLiteral("Thread ID"),
           QString::number(message->getThreadID()) +
               (message->isMainThread() ? QStringLiteral(" (MAIN-THREAD)") : QString()));
    addRow(fields, QStringLiteral("Message"), message->toString());
    content->setBackground(background);
    // The panel's style sheet names the exact toolkit class only: the palette paints it.
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, background);
    content->setPalette(palette);
    // Qt fills a child widget with its palette's Window colour only when this is on, so the
    // palette set above depends on it.
    content->setAutoFillBackground(true);

    if (message->hasAttachment()) {
        const XMemFile& memory = message->getAttachment()->memory();
        XPanel* attachment = content->createPanelVertical(true);
        attachment->setSpacing(2);
        attachment->setMargins(0, 0, 0, 0);
        addRow(attachment, QStringLiteral("XMem"),
               format1000(qint64(memory.size())) + QStringLiteral(" bytes"));
        addRow(attachment, QStringLiteral("MimeType"), memory.getMimeType().toString());
        addRow(attachment, QStringLiteral("MD5"), memory.createMD5().hexdigest(true, true));
        // The URL row appears only for a mime type that has one, so no empty field is shown.
        if (memory.getMimeType().hasURL())
            addRow(attachment, QStringLiteral("File (URL)"), memory.getMimeType().url());
        // Empty or faulty memory gives no preview. The rows above stay, and a spacer takes the
        // place of the view.
        if (messageView.createViewMemory(attachment, memory) == nullptr) {
            logDebugF("WindowMessage::setLogMessage, no view memory?");
            attachment->createSpacer();
        }
    } else {
        content->createSpacer();
    }
    XPanel* buttons = content->createPanelHorizontal(false);
    XButton* ok = buttons->createButton(QStringLiteral("OK"), QString());
    // Closing also ends the object's life, since the constructor turned on delete on close.
    ok->listenerClicked += [this]() { close(); };
    buttons->createSpacer();
}

}  // namespace vek
