/*
 * Handlers for the URL schemes are process-wide, and a new registration replaces the one before. A
 * DesktopUrls takes the schemes and collects addresses in urls_; its destructor passes them to the
 * guard, whatever handler was there before. Recorders therefore must not overlap.
 */
#include "DesktopUrls.h"

#include "EventLoop.h"

#include <QDesktopServices>

#include <gtest/gtest.h>

#include <cstdio>

namespace vektest {

namespace {

class DesktopGuard : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) {
        const QByteArray text = url.toEncoded();
        std::fprintf(stderr, "address handed to the desktop without a recorder: %s\n",
                     text.constData());
        ADD_FAILURE() << "address handed to the desktop without a recorder: " << text.constData();
    }
};

// The method is looked up by name when an address arrives, so it has to be a slot of the receiver.
void handSchemesTo(QObject* receiver, const char* method) {
    for (const QString& scheme : DesktopUrls::schemes()) {
        QDesktopServices::setUrlHandler(scheme, receiver, method);
    }
}

}  // namespace

void guardDesktopServices() {
    // Never destroyed: it guards until the process ends.
    static DesktopGuard* guard = new DesktopGuard;
    // Later calls reuse the same guard and only register it again.
    handSchemesTo(guard, "open");
}

const QStringList& DesktopUrls::schemes() {
    static const QStringList all{QStringLiteral("file"), QStringLiteral("http"),
                                 QStringLiteral("https"), QStringLiteral("mailto"), QString()};
    return all;
}

DesktopUrls::DesktopUrls() { setRefusing(false); }

DesktopUrls::~DesktopUrls() { guardDesktopServices(); }

// Addresses recorded before a switch to refusing stay in urls_.
void DesktopUrls::setRefusing(bool refusing) { handSchemesTo(this, refusing ? "refuse" : "open"); }

bool DesktopUrls::waitFor(int count) {
    return processUntil([&] { return urls_.size() >= count; });
}

void DesktopUrls::open(const QUrl& url) { urls_ << url; }

}  // namespace vektest

#include "DesktopUrls.moc"
