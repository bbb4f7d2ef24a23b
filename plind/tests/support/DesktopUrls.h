#pragma once
// What the code under test hands to the desktop services (QDesktopServices::openUrl). Without a
// handler the services start the desktop's opener with a fork of the test process, which does
// not go well under the sanitizers: recording handlers take the schemes instead. The test mains
// put a guard on the same schemes for the whole run, so an address handed over while no
// recorder is in place fails the running test instead of reaching the desktop.
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace vektest {

class DesktopUrls : public QObject {
    Q_OBJECT
public:
    // Takes the schemes over from the guard; the destructor gives them back.
    DesktopUrls();
    ~DesktopUrls() override;

    // The addresses handed over, in order.
    const QList<QUrl>& urls() const { return urls_; }
    // Runs the event loop until count addresses arrived (menu actions run later); false when
    // they never did.
    bool waitFor(int count);
    // Refusing: openUrl returns false and nothing is recorded (the toolkit warns that the
    // handler has no such method, its only way to report a failed handler).
    void setRefusing(bool refusing);

    // file, http, https, mailto, and the empty scheme of a link without one.
    static const QStringList& schemes();

public slots:
    void open(const QUrl& url);

private:
    QList<QUrl> urls_;
};

// Installs the guard; again after a recorder gave the schemes back.
void guardDesktopServices();

}  // namespace vektest
