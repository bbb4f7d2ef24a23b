/*
 * Counts opens in a folder by draining an inotify queue. The descriptor is non-blocking, so that
 * reading an empty queue ends the count instead of hanging the test.
 */
#include "OpenWitness.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vektest {

OpenWitness::OpenWitness(const QByteArray& folder) {
    fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd >= 0) watch = ::inotify_add_watch(fd, folder.constData(), IN_OPEN);
}

OpenWitness::~OpenWitness() {
    if (fd >= 0) ::close(fd);
}

int OpenWitness::opens() {
    if (watch < 0) return 0;
    int seen = 0;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) break;  // EAGAIN: nothing more queued
        // One read can return several records, each followed by a name of event.len bytes, so the
        // step varies.
        for (ssize_t at = 0; at < got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            if ((event.mask & IN_OPEN) != 0) ++seen;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
    return seen;
}

}  // namespace vektest
