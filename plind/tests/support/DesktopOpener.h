#pragma once
// A recording "xdg-open" first on PATH, so no test reaches a real browser or file manager.
// The desktop's programs are started detached: what they received is read from their record.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace vektest {

class DesktopOpener {
public:
    // Puts the recorder first on PATH; the destructor gives PATH back.
    DesktopOpener();
    ~DesktopOpener();
    DesktopOpener(const DesktopOpener&) = delete;
    DesktopOpener& operator=(const DesktopOpener&) = delete;

    // Waits (with the event loop running) until count starts are recorded; false when they
    // never were.
    bool waitFor(int count);
    // One entry a start: its argument, or "<a><b>" when it was not exactly one.
    QStringList arguments() const;
    // The arguments as addresses: paths as file URLs, the rest as encoded URLs.
    QList<QUrl> urls() const;
    // Writes a program of that name into the recorder's folder that records like "xdg-open"
    // into the same record, its name put before the arguments ("nemo:<a>").
    void addProgram(const QString& name);
    // Removes a program of the recorder's folder again ("xdg-open" too).
    void removeProgram(const QString& name);

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};

}  // namespace vektest
