#pragma once
// A frame that paints its text broken into lines at any character, so long file names fit a
// narrow cell; with an older painting that elides the last line.
#include "vek/XEventListener.h"
#include "vek/plind/BaseGuiString.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QFrame>
#include <QString>
#include <QTextOption>

#include <functional>

namespace vek {

class VEK_PLIND_EXPORT XElidedLabel : public QFrame,
                                      public XEventPropagation<XElidedLabel>,
                                      public StringSetter<XElidedLabel> {
public:
    XElidedLabel();
    ~XElidedLabel() override;

    using XEventPropagation<XElidedLabel>::toString;

    // Stores the text and repaints; in the calling thread (the GUI thread).
    void setText(const QString& text);
    // From any thread: the text is stored and repainted in the GUI thread.
    void set_string(const QString& text) override;
    const QString& text() const { return fullText; }
    bool isElided() const { return elided; }

    // Fired by the old painting when its elided state changes.
    XEventListener<std::function<void()>> listenerElisionChanged;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void paintEvent_old(QPaintEvent* event);

private:
    QTextOption textOption{Qt::Alignment()};
    bool elided = false;
    QString fullText;
};

}  // namespace vek
