#include "vek/plind/XBrowser.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XMouseEvent.h"

#include <QTextDocument>

namespace vek {

XBrowser::XBrowser() : QTextBrowser(nullptr), XEventPropagation<XBrowser>(this) {
    if (XTools::isDebug()) logDebugF("XBrowser::XBrowser");
    connect(this, QOverload<const QUrl&>::of(&QTextBrowser::highlighted), this,
            [this](const QUrl& url) { urlRollOver = url; });
    connect(this, &QTextBrowser::sourceChanged, this, [](const QUrl&) {
        if (XTools::isDebug()) logTestF("XBrowser::XBrowser, source changed !");
    });
}

XBrowser::~XBrowser() {
    if (XTools::isDebug()) logDebugF("XBrowser::~XBrowser");
}

bool XBrowser::event(QEvent* event) {
    if (propagateEvent(event)) return true;
    return QTextBrowser::event(event);
}

// The viewport's mouse events arrive here, not through event(): the lists fire from here.
void XBrowser::mouseMoveEvent(QMouseEvent* event) {
    // Moves with a held button too: the browser selects text with them.
    listenerMouseMove.fire(XMouseEvent(this, event));
    QTextBrowser::mouseMoveEvent(event);
}

void XBrowser::mousePressEvent(QMouseEvent* event) {
    if (XTools::isDebug()) {
        logDebugF("XBrowser::mousePressEvent, current title:$", currentHtmlTitle());
    }
    listenerMousePress.fire(XMouseEvent(this, event));
    QTextBrowser::mousePressEvent(event);
}

void XBrowser::mouseReleaseEvent(QMouseEvent* event) {
    if (XTools::isDebug()) {
        logDebugF("XBrowser::mouseReleaseEvent, current title:$", currentHtmlTitle());
    }
    urlRollOver = QUrl();
    listenerMouseRelease.fire(XMouseEvent(this, event));
    QTextBrowser::mouseReleaseEvent(event);
}

QString XBrowser::currentHtmlTitle() const {
    const QTextDocument* doc = document();
    return doc != nullptr ? doc->metaInformation(QTextDocument::DocumentTitle) : QString();
}

}  // namespace vek
