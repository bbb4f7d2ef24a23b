#include "vek/MappedReadGuard.h"

#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>

#include <pthread.h>
#include <ucontext.h>

namespace vek {

namespace {

// One armed range of the calling thread; frames of nested guards are chained.
struct GuardFrame {
    sigjmp_buf jump;
    const char* begin;
    const char* end;
    GuardFrame* outer;
};

// Initial-exec: the handler must reach the variable without any lazy allocation.
thread_local GuardFrame* topFrame __attribute__((tls_model("initial-exec"))) = nullptr;

struct sigaction previousAction;
std::once_flag installOnce;

void passOn(int sig, siginfo_t* info, void* context) {
    if ((previousAction.sa_flags & SA_SIGINFO) != 0) {
        if (previousAction.sa_sigaction != nullptr) {
            previousAction.sa_sigaction(sig, info, context);
            return;
        }
    } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(sig);
        return;
    }
    // Default action: returning re-runs the faulting access, which now ends the process.
    signal(sig, SIG_DFL);
}

void onSigBus(int sig, siginfo_t* info, void* context) {
    const char* address = static_cast<const char*>(info->si_addr);
    for (GuardFrame* frame = topFrame; frame != nullptr; frame = frame->outer) {
        if (address >= frame->begin && address < frame->end) {
            topFrame = frame->outer;
            // The jump skips the return that would give the thread back the signal mask of the
            // faulting read. Whoever installed the handler in the end (the thread sanitizer
            // blocks every signal while a handler runs) may have widened it: restore it here, or
            // the next fault of this thread finds SIGBUS blocked and ends the process.
            pthread_sigmask(SIG_SETMASK, &static_cast<ucontext_t*>(context)->uc_sigmask, nullptr);
            siglongjmp(frame->jump, 1);
        }
    }
    passOn(sig, info, context);
}

void install() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = &onSigBus;
    // SA_NODEFER: the jump leaves the handler without restoring the signal mask, so SIGBUS
    // must not be blocked while it runs, or the next fault of this thread would kill it.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &previousAction);
}

}  // namespace

bool runGuardedRead(const void* begin, std::uint64_t length, void (*body)(void*), void* context) {
    std::call_once(installOnce, &install);
    GuardFrame frame;
    frame.begin = static_cast<const char*>(begin);
    frame.end = frame.begin + length;
    frame.outer = topFrame;
    // The mask is not saved: that would cost a system call per guard.
    if (sigsetjmp(frame.jump, 0) != 0) {
        topFrame = frame.outer;
        return false;
    }
    topFrame = &frame;
    body(context);
    topFrame = frame.outer;
    return true;
}

}  // namespace vek
