#include "DeskSupport.h"

#include "vek/plind/Vekron.h"

#include <QDesktopServices>

namespace vektest {

Desk::Desk(bool withAppNode) : gui({"plind_desktop_tests", "a.b"}) {
    if (!withAppNode) return;
    gui.withAppNode();
    gui.root->setFile(dir.filePath("config.xml"));
}

UrlCatcher::UrlCatcher(const QStringList& schemes) : schemes_(schemes) {
    for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlCatcher::~UrlCatcher() {
    for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
}

void UrlCatcher::open(const QUrl& url) { urls << url; }

}  // namespace vektest
