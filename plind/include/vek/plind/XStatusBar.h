#pragma once
// The status bar of the main windows, with its top border line; messages may come from any
// thread.
#include "vek/plind/AbstractWidgetContainer.h"
#include "vek/plind/BaseGuiString.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QMutex>
#include <QStatusBar>

#include <atomic>
#include <cstdint>

namespace vek {

// The toolkit base comes first: the meta-object code needs the QObject base in front.
class VEK_PLIND_EXPORT XStatusBar : public QStatusBar,
                                    public AbstractWidgetContainer,
                                    public BaseGuiString,
                                    public XEventPropagation<XStatusBar> {
    Q_OBJECT
public:
    XStatusBar();
    ~XStatusBar() override;

    // Into the normal (left) area without stretch; returns null.
    QWidget* add_widget(QWidget* widget) override;
    // The message stays until the next one.
    void set_string(const QString& text) override;
    QString get_string() override;
    // Any thread: the message shows for that long (at most 2^31 - 1 ms); the latest call wins.
    void setDurationString(std::uint64_t milliseconds, const QString& text);
    // Transparent black picks the style's default line.
    void set_line(const QColor& colour, unsigned int width);

protected:
    bool event(QEvent* event) override;

private:
    QMutex _pendingLock;
    QString _pendingText;
    int _pendingMs = 0;
    std::atomic<bool> _jobPending{false};
};

}  // namespace vek
