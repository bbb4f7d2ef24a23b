#include "vek/XRunGuard.h"

#include "PlatformSession.h"

#include <QCryptographicHash>
#include <QSharedMemory>
#include <QSystemSemaphore>

namespace vek {

namespace {

// Names are per user: the key, "_", the user id and the suffix, as SHA-1 in hexadecimal.
QString derivedName(const QString& key, const char* suffix) {
    const QString text =
        key + QLatin1Char('_') + QString::number(platform::currentUserID()) + QLatin1String(suffix);
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Holds the semaphore for one scope. A failed acquire (the semaphore was removed meanwhile)
// lets the step run unguarded rather than block for ever.
class SemaphoreHold {
public:
    explicit SemaphoreHold(QSystemSemaphore& s) : s_(s), held_(s.acquire()) {}
    ~SemaphoreHold() {
        if (held_) s_.release();
    }
    SemaphoreHold(const SemaphoreHold&) = delete;
    SemaphoreHold& operator=(const SemaphoreHold&) = delete;

private:
    QSystemSemaphore& s_;
    bool held_;
};

}  // namespace

struct XRunGuard::State {
    explicit State(const QString& k)
        : key(k),
          memLockKey(derivedName(k, "_memLockKey")),
          sharedmemKey(derivedName(k, "_sharedmemKey")),
          sharedMem(sharedmemKey),
          memLock(memLockKey, 1) {}

    QString key;
    QString memLockKey;
    QString sharedmemKey;
    QSharedMemory sharedMem;
    QSystemSemaphore memLock;
};

XRunGuard::XRunGuard(const QString& key) : state_(new State(key)) {
    SemaphoreHold hold(state_->memLock);
    // Attaching and detaching removes a block that a crashed holder left behind (System V
    // keeps it until the last detach).
    QSharedMemory fix(state_->sharedmemKey);
    if (fix.attach()) fix.detach();
}

XRunGuard::~XRunGuard() {
    release();
    delete state_;
}

bool XRunGuard::is_another_instance_running() {
    if (state_->sharedMem.isAttached()) return false;
    SemaphoreHold hold(state_->memLock);
    bool attached = state_->sharedMem.attach();
    if (attached) {
        state_->sharedMem.detach();
        // A block left by a crashed holder is gone after our detach; one that another
        // instance holds is still there.
        attached = state_->sharedMem.attach();
        if (attached) state_->sharedMem.detach();
    }
    return attached;
}

bool XRunGuard::run_instance_of_program() {
    // Asking again keeps a claim already held.
    if (state_->sharedMem.isAttached()) return true;
    if (is_another_instance_running()) return false;
    bool created = false;
    {
        SemaphoreHold hold(state_->memLock);
        created = state_->sharedMem.create(8);
    }
    if (created) return true;
    release();
    return false;
}

void XRunGuard::release() {
    SemaphoreHold hold(state_->memLock);
    if (state_->sharedMem.isAttached()) state_->sharedMem.detach();
}

}  // namespace vek
