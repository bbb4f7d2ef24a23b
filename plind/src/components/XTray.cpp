/*
 * A system tray icon that sorts activations by kind into separate listener lists and loads its
 * picture from an SVG or a bitmap file. Qt's activated signal drives iconActivated(), which can
 * trace each kind while a flag is set. set_icon() installs a picture only once it has been loaded.
 */
#include "vek/plind/XTray.h"

#include "vek/inline/Logger_inline.h"

#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QSvgRenderer>

namespace vek {

// One flag for the whole class, so setting it traces the activations of every tray icon.
XAtomic<bool> XTray::atomicFlagDebug(false);

XTray::XTray(QObject* parent) : QSystemTrayIcon(parent) {
    connect(this, &QSystemTrayIcon::activated, this, &XTray::iconActivated);
}

XTray::~XTray() { logDebugF("XTray::~XTray"); }

void XTray::iconActivated(QSystemTrayIcon::ActivationReason reason) {
    const bool trace = atomicFlagDebug;
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        if (trace) logDebugF("XTray::iconActivated, Trigger");
        listenerTrigger.fire();
        break;
    case QSystemTrayIcon::DoubleClick:
        if (trace) logDebugF("XTray::iconActivated, DoubleClick");
        listenerDoubleClick.fire();
        break;
    case QSystemTrayIcon::MiddleClick:
        if (trace) logDebugF("XTray::iconActivated, MiddleClick");
        listenerMiddleClick.fire();
        break;
    case QSystemTrayIcon::Context:
        if (trace) logDebugF("XTray::iconActivated, Context");
        listenerContext.fire();
        break;
    // Other reasons, such as Unknown, reach no listener.
    default:
        if (trace) logTestF("XTray::iconActivated, Default");
        break;
    }
}

// Builds the picture first and installs it last, so a file that cannot be used leaves the present
// icon in place.
void XTray::set_icon(const QString& file, const QSize& size) {
    QIcon picture;
    if (QFileInfo(file).suffix().toLower() == QLatin1String("svg")) {
        QSvgRenderer renderer(file);
        // A vector file is drawn at exactly the requested size. With an empty size there is
        // nothing to draw on, so the picture stays null and the warning below follows.
        if (renderer.isValid() && !size.isEmpty()) {
            QPixmap pixmap(size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            renderer.render(&painter);
            // Painting must be finished before the pixmap is handed to the icon.
            painter.end();
            picture = QIcon(pixmap);
        }
    } else {
        QPixmap pixmap(file);
        // An empty size keeps the file's own size. Otherwise scaled() ignores the proportions: a
        // 64x32 picture asked for at 16x16 gets squeezed.
        if (!pixmap.isNull()) picture = QIcon(size.isEmpty() ? pixmap : pixmap.scaled(size));
    }
    if (picture.isNull()) {
        logWarningF("XTray::set_icon, no picture from '$'", file);
        return;
    }
    setIcon(picture);
}

}  // namespace vek
