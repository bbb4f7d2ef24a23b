/*
 * Turns SIGTERM and SIGINT into a callback run from the event loop. The handler sets a flag and
 * writes a byte to one end of a socket pair; a notifier on the other end wakes the loop, drains
 * the bytes and runs the callback. The flag can be polled without the loop, and stays set once a
 * signal has come.
 */
#include "vek/QuitSignals.h"

#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vek {

namespace {

// The handler may do nothing but write a byte: the event loop does the rest.
int signalPipe[2] = {-1, -1};
std::function<void()>* quitCallback = nullptr;
QSocketNotifier* notifier = nullptr;
std::atomic<bool> received{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set in a signal handler");

void onSignal(int) {
    // The interrupted code may read errno right after the call the signal cut short.
    const int savedErrno = errno;
    received.store(true);
    const char byte = 1;
    // This end is non-blocking: with a full buffer the byte is dropped instead of hanging the
    // handler, and the bytes already waiting wake the loop anyway.
    const ssize_t written = ::write(signalPipe[0], &byte, 1);
    (void)written;
    errno = savedErrno;
}

}  // namespace

bool install_quit_signals(std::function<void()> callback) {
    if (quitCallback == nullptr) quitCallback = new std::function<void()>();
    *quitCallback = std::move(callback);
    // With the notifier in place, a further call just swaps the callback.
    if (notifier != nullptr) return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        logErrorF("install_quit_signals, socketpair failed");
        return false;
    }
    ::fcntl(signalPipe[0], F_SETFL, O_NONBLOCK);
    notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [](int) {
        char byte = 0;
        // Several signals that arrive before the loop gets here lead to one callback.
        while (::read(signalPipe[1], &byte, 1) == 1) {
        }
        if (quitCallback != nullptr && *quitCallback) (*quitCallback)();
    });
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    const bool ok =
        ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
    if (!ok) logErrorF("install_quit_signals, sigaction failed");
    return ok;
}

bool quit_signal_received() { return received.load(); }

}  // namespace vek
