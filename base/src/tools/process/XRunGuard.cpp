#include "vek/XRunGuard.h"

#include "PlatformFile.h"
#include "PlatformPrivate.h"
#include "PlatformSession.h"
#include "vek/inline/Logger_inline.h"

#include <QCryptographicHash>
#include <QFile>

namespace vek {

namespace {

// "<SHA-1 of key, '_', user id, '_runLock'>.lock" in the user's runtime folder. A file lock
// rather than a named shared-memory block: System V tells blocks apart by 16 bits of a file's
// inode, so an unrelated block, or another key's, could pass for this key's.
QString lockPathOf(const QString& key) {
    const QString folder = platform::runtimeFolder();
    if (folder.isEmpty()) return QString();
    const QString text = key + QLatin1Char('_') + QString::number(platform::currentUserID()) +
                         QLatin1String("_runLock");
    return folder + QLatin1Char('/') +
           QString::fromLatin1(
               QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QLatin1String(".lock");
}

}  // namespace

struct XRunGuard::State {
    explicit State(const QString& k) : key(k), lockPath(lockPathOf(k)) {}

    QString key;
    QString lockPath;
    int fd = -1;  // open while this guard holds the claim
};

XRunGuard::XRunGuard(const QString& key) : state_(new State(key)) {}

XRunGuard::~XRunGuard() {
    release();
    delete state_;
}

bool XRunGuard::is_another_instance_running() {
    if (state_->fd >= 0) return false;
    if (state_->lockPath.isEmpty()) return false;
    platform::FileLock outcome = platform::FileLock::FAILED;
    const int fd = platform::lockFile(QFile::encodeName(state_->lockPath), &outcome, nullptr);
    platform::closeDescriptor(fd);
    return outcome == platform::FileLock::HELD_ELSEWHERE;
}

bool XRunGuard::run_instance_of_program() {
    // Asking again keeps a claim already held.
    if (state_->fd >= 0) return true;
    if (state_->lockPath.isEmpty()) {
        logWarningF("XRunGuard, no runtime folder for the lock of '$'", state_->key);
        return false;
    }
    platform::FileLock outcome = platform::FileLock::FAILED;
    int err = 0;
    state_->fd = platform::lockFile(QFile::encodeName(state_->lockPath), &outcome, &err);
    if (outcome == platform::FileLock::FAILED)
        logWarningF("XRunGuard, cannot lock '$': $", state_->lockPath, platform::errnoText(err));
    return state_->fd >= 0;
}

void XRunGuard::release() {
    platform::closeDescriptor(state_->fd);
    state_->fd = -1;
}

}  // namespace vek
