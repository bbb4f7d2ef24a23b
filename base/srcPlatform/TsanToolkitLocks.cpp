// Thread-sanitizer build only: the toolkit library is not instrumented, so the sanitizer does not
// see its locks, and code of ours that they order reads as racing. The library's lock entry
// points, as our code calls them, are taken over here: each calls the library's own and marks
// the order it makes. Calls inside the library keep their direct binding and are not marked.
#include "ThreadSanitizer.h"

#if defined(VEK_THREAD_SANITIZER)

#include <QDeadlineTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QWaitCondition>

#include <cstdio>

#include <dlfcn.h>

extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);

namespace {

// The library's own definition of a symbol ours stands in for.
template <class Fn>
Fn toolkitFunction(const char* mangled) {
    void* found = dlvsym(RTLD_NEXT, mangled, "Qt_5");
    if (found == nullptr) found = dlsym(RTLD_NEXT, mangled);
    return reinterpret_cast<Fn>(found);
}

void acquired(const void* lock) { __tsan_acquire(const_cast<void*>(lock)); }
void releasing(const void* lock) { __tsan_release(const_cast<void*>(lock)); }

// The stand-ins take effect only where the process finds this library's definitions before the
// toolkit's (a program linked with base ahead of the toolkit). Elsewhere every lock of ours would
// read as a race without a word why: say it once at start.
[[maybe_unused]] const bool standInsInEffect = [] {
    Dl_info ours{};
    Dl_info found{};
    void* lock = dlsym(RTLD_DEFAULT, "_ZN6QMutex4lockEv");
    const bool inEffect = dladdr(reinterpret_cast<void*>(&acquired), &ours) != 0 &&
                          lock != nullptr && dladdr(lock, &found) != 0 &&
                          ours.dli_fbase == found.dli_fbase;
    if (!inEffect)
        std::fprintf(stderr,
                     "TsanToolkitLocks: the toolkit's lock functions are bound ahead of base's "
                     "stand-ins; locks of the toolkit will read as races (link base first)\n");
    return inEffect;
}();

}  // namespace

#define VEK_TOOLKIT_LOCK __attribute__((visibility("default")))

VEK_TOOLKIT_LOCK void QBasicMutex::lockInternal() QT_MUTEX_LOCK_NOEXCEPT {
    static const auto real =
        toolkitFunction<void (*)(QBasicMutex*)>("_ZN11QBasicMutex12lockInternalEv");
    real(this);
    acquired(this);
}

VEK_TOOLKIT_LOCK bool QBasicMutex::lockInternal(int timeout) QT_MUTEX_LOCK_NOEXCEPT {
    static const auto real =
        toolkitFunction<bool (*)(QBasicMutex*, int)>("_ZN11QBasicMutex12lockInternalEi");
    const bool locked = real(this, timeout);
    if (locked) acquired(this);
    return locked;
}

VEK_TOOLKIT_LOCK void QBasicMutex::unlockInternal() noexcept {
    static const auto real =
        toolkitFunction<void (*)(QBasicMutex*)>("_ZN11QBasicMutex14unlockInternalEv");
    releasing(this);
    real(this);
}

VEK_TOOLKIT_LOCK void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT {
    static const auto real = toolkitFunction<void (*)(QMutex*)>("_ZN6QMutex4lockEv");
    real(this);
    acquired(this);
}

VEK_TOOLKIT_LOCK bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT {
    static const auto real = toolkitFunction<bool (*)(QMutex*, int)>("_ZN6QMutex7tryLockEi");
    const bool locked = real(this, timeout);
    if (locked) acquired(this);
    return locked;
}

VEK_TOOLKIT_LOCK void QMutex::unlock() noexcept {
    static const auto real = toolkitFunction<void (*)(QMutex*)>("_ZN6QMutex6unlockEv");
    releasing(this);
    real(this);
}

// The wait gives the mutex up and takes it again inside the library.
template <class Fn, class Limit>
bool markedWait(Fn real, QWaitCondition* condition, QMutex* lockedMutex, Limit limit) {
    releasing(condition);
    releasing(lockedMutex);
    const bool woken = real(condition, lockedMutex, limit);
    acquired(lockedMutex);
    acquired(condition);
    return woken;
}

VEK_TOOLKIT_LOCK bool QWaitCondition::wait(QMutex* lockedMutex, QDeadlineTimer deadline) {
    static const auto real = toolkitFunction<bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer)>(
        "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    return markedWait(real, this, lockedMutex, deadline);
}

VEK_TOOLKIT_LOCK bool QWaitCondition::wait(QMutex* lockedMutex, unsigned long time) {
    static const auto real = toolkitFunction<bool (*)(QWaitCondition*, QMutex*, unsigned long)>(
        "_ZN14QWaitCondition4waitEP6QMutexm");
    return markedWait(real, this, lockedMutex, time);
}

VEK_TOOLKIT_LOCK void QSemaphore::acquire(int n) {
    static const auto real =
        toolkitFunction<void (*)(QSemaphore*, int)>("_ZN10QSemaphore7acquireEi");
    real(this, n);
    acquired(this);
}

VEK_TOOLKIT_LOCK bool QSemaphore::tryAcquire(int n) {
    static const auto real =
        toolkitFunction<bool (*)(QSemaphore*, int)>("_ZN10QSemaphore10tryAcquireEi");
    const bool taken = real(this, n);
    if (taken) acquired(this);
    return taken;
}

VEK_TOOLKIT_LOCK bool QSemaphore::tryAcquire(int n, int timeout) {
    static const auto real =
        toolkitFunction<bool (*)(QSemaphore*, int, int)>("_ZN10QSemaphore10tryAcquireEii");
    const bool taken = real(this, n, timeout);
    if (taken) acquired(this);
    return taken;
}

VEK_TOOLKIT_LOCK void QSemaphore::release(int n) {
    static const auto real =
        toolkitFunction<void (*)(QSemaphore*, int)>("_ZN10QSemaphore7releaseEi");
    releasing(this);
    real(this, n);
}

// Our threads hand over to their QThread object as the last step of their run.
VEK_TOOLKIT_LOCK bool QThread::wait(QDeadlineTimer deadline) {
    static const auto real =
        toolkitFunction<bool (*)(QThread*, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = real(this, deadline);
    if (ended) acquired(this);
    return ended;
}

VEK_TOOLKIT_LOCK bool QThread::wait(unsigned long time) {
    static const auto real =
        toolkitFunction<bool (*)(QThread*, unsigned long)>("_ZN7QThread4waitEm");
    const bool ended = real(this, time);
    if (ended) acquired(this);
    return ended;
}

#endif
