#pragma once
// Tells a test whether code looked into a folder: the opens of the folder and of the entries
// directly in it, as the kernel reports them (inotify). An open is queued when it happens, so
// the count is complete once the code under test has finished.
#include <QByteArray>

namespace vektest {

class OpenWitness {
public:
    // The folder by its raw bytes, so that names the toolkit cannot take can be watched.
    explicit OpenWitness(const QByteArray& folder);
    ~OpenWitness();
    OpenWitness(const OpenWitness&) = delete;
    OpenWitness& operator=(const OpenWitness&) = delete;

    // False when the watch could not be set up (the test then cannot judge anything).
    bool valid() const { return watch >= 0; }
    // Opens seen since the last call.
    int opens();

private:
    int fd = -1;
    int watch = -1;
};

}  // namespace vektest
