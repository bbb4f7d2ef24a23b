/*
 * Turns a log message into display pieces: a window title, a readable library name, and a panel
 * that previews the attached memory. The preview is chosen by mime type and held in one member, so
 * each new view replaces the previous preview and the destructor frees the last one.
 */
#include "vek/ExitHandling.h"
#include "vek/LogAttachment.h"
#include "vek/LogMessage.h"
#include "vek/XMemFile.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/Preview.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/PreviewHex.h"
#include "vek/plind/PreviewImage.h"
#include "vek/plind/WindowMessage.h"
#include "vek/plind/XPanel.h"

namespace vek {

InterfaceMessageView::~InterfaceMessageView() {
    logDebugF("InterfaceMessageView::~InterfaceMessageView");
    delete preview;
}

QString InterfaceMessageView::createWindowTitle(const LogMessage* message) {
    if (message == nullptr) return QStringLiteral("LogMessage - nullptr!");
    QString text = QStringLiteral("LogMessage [%1]").arg(message->getSequenceNumber());
    if (message->hasAttachment())
        text +=
            QStringLiteral(", #%1").arg(message->getAttachment()->memory().getCounterMemBlock());
    return text;
}

QString InterfaceMessageView::libNameBeautiful(const LogMessage* message) {
    if (message == nullptr) return QStringLiteral("location-0-?");
    // The upper bits of the log level carry the location: level 13107203 is 200 * 65536 + 3, so
    // the shift yields 200 and the PLIND text.
    switch (message->getLogLevel() >> 16) {
    case 100: return QStringLiteral("BASE - Base library");
    case 200: return QStringLiteral("PLIND - Qt extension library");
    case 300: return QStringLiteral("GL - 3-D graphics library");
    case 400: return QStringLiteral("NET - Network library");
    case 500: return QStringLiteral("DB - Database library");
    case 1000: return QStringLiteral("PROG - The main program");
    default: return QStringLiteral("unknown location");
    }
}

XPanel* InterfaceMessageView::createViewMemory(XPanel* parent, const XMemFile& memory) {
    if (parent == nullptr)
        nullPointerHandling("plind/src/tools/log/messageView/InterfaceMessageView", 118,
                            QStringLiteral("panelParent == NULL"));
    // Unusable memory is rejected before the old preview is deleted, so a failed call leaves that
    // preview in place. The caller has to handle the nullptr.
    if (memory.isEmpty() || !memory.isOK()) {
        logErrorF("InterfaceMessageView::createViewMemory, !mem");
        return nullptr;
    }
    const XMimeType& type = memory.getMimeType();
    delete preview;
    // The order decides the viewer: image first, then text, and hex for whatever matches neither.
    if (type.isQtImage())
        preview = new PreviewImage();
    else if (type.isText())
        preview = new PreviewAscii();
    else
        preview = new PreviewHex();
    preview->ini();
    preview->set_mem_file(memory);
    XPanel* panel = parent->createPanelVertical(true);
    panel->setMargins(2, 2, 2, 2);
    panel->add(preview->widget_preview(), true);
    return panel;
}

}  // namespace vek
