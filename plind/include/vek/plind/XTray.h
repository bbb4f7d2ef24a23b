#pragma once
// The system-tray icon: the toolkit's activation reasons become four listener lists.
#include "vek/XAtomic.h"
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"

#include <QSystemTrayIcon>

#include <functional>

class QSize;

namespace vek {

class VEK_PLIND_EXPORT XTray : public QSystemTrayIcon {
    Q_OBJECT
public:
    explicit XTray(QObject* parent = nullptr);
    ~XTray() override;

    // An "svg" file is rendered at the size, other files are loaded as icons; a file that
    // gives no picture is logged and the icon stays.
    void set_icon(const QString& file, const QSize& size);

    XEventListener<std::function<void()>> listenerTrigger;
    XEventListener<std::function<void()>> listenerDoubleClick;
    XEventListener<std::function<void()>> listenerMiddleClick;
    XEventListener<std::function<void()>> listenerContext;

    // Trace the activations.
    static XAtomic<bool> atomicFlagDebug;

private:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
};

}  // namespace vek
