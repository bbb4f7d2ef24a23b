#pragma once
// The detail window of one log message: number, level, time, thread and text on the level's
// colour, and for a memory attachment its size, type, MD5 and a preview of its contents. The
// building of the views lives in InterfaceMessageView, so a program may present them another
// way.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XTestWindow.h"

#include <QColor>
#include <QString>

namespace vek {

class LogMessage;
class Preview;
class XMemFile;
class XPanel;

class VEK_PLIND_EXPORT InterfaceMessageView {
public:
    InterfaceMessageView() = default;
    InterfaceMessageView(const InterfaceMessageView&) = default;
    InterfaceMessageView& operator=(const InterfaceMessageView&) = default;
    virtual ~InterfaceMessageView();

    // "LogMessage [42]", with ", #<block>" for a message with an attachment.
    virtual QString createWindowTitle(const LogMessage* message);
    // The library that logged the message, by the id in the flag word's high 16 bits.
    virtual QString libNameBeautiful(const LogMessage* message);
    // A panel in the parent with a preview of the memory (image, text or hex by its type);
    // null for empty or failed memory. The preview keeps its own copy of the bytes.
    virtual XPanel* createViewMemory(XPanel* parent, const XMemFile& memory);

    Preview* getPreview() const { return preview; }

private:
    Preview* preview = nullptr;
};

class VEK_PLIND_EXPORT WindowMessage : public XTestWindow {
public:
    WindowMessage(QWidget* parent, Qt::WindowFlags flags);
    ~WindowMessage() override;

    QString vekType() const override { return QStringLiteral("WindowMessage"); }
    QString genType() const { return QStringLiteral("WindowMessage"); }

    // Builds the fields once; the message is not used after the call returns.
    void setLogMessage(const LogMessage* message, const QColor& foreground,
                       const QColor& background);
    InterfaceMessageView& view() { return messageView; }

private:
    InterfaceMessageView messageView;
    bool messageSet = false;
};

}  // namespace vek
