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
// inode, so an unrelated block, or another key's, could pass for this key's. Empty, with *why
// set, when the user has no runtime folder.
QString lockPathOf(const QString& key, QString* why) {
    const QString folder = platform::runtimeFolder(why);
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
    explicit State(const QString& k) : key(k), lockPath(lockPathOf(k, &noFolder)) {}

    QString key;
    QString noFolder;  // why there is no runtime folder
    QString lockPath;
    int fd = -1;       // open while this guard holds the claim
    bool off = false;  // no lock could be made: the program runs unguarded
};

XRunGuard::XRunGuard(const QString& key) : state_(new State(key)) {}

XRunGuard::~XRunGuard() {
    release();
    delete state_;
}

bool XRunGuard::is_another_instance_running() {
    if (state_->fd >= 0 || state_->off) return false;
    if (state_->lockPath.isEmpty()) return false;
    platform::FileLock outcome = platform::FileLock::FAILED;
    const int fd = platform::lockFile(QFile::encodeName(state_->lockPath), &outcome, nullptr);
    platform::closeDescriptor(fd);
    return outcome == platform::FileLock::HELD_ELSEWHERE;
}

bool XRunGuard::run_instance_of_program() {
    // Asking again keeps a claim already held, or the guard off.
    if (state_->fd >= 0 || state_->off) return true;
    // Only another holder of the key refuses a start: a guard that cannot lock must not keep
    // the user's program from running (anyone may take the shared temporary folder's name).
    if (state_->lockPath.isEmpty()) {
        state_->off = true;
        logWarningF(
            "XRunGuard, guard off for '$', a second start is not refused: no runtime "
            "folder ($)",
            state_->key, state_->noFolder);
        return true;
    }
    platform::FileLock outcome = platform::FileLock::FAILED;
    int err = 0;
    state_->fd = platform::lockFile(QFile::encodeName(state_->lockPath), &outcome, &err);
    if (outcome != platform::FileLock::FAILED) return state_->fd >= 0;
    state_->off = true;
    logWarningF("XRunGuard, guard off for '$', a second start is not refused: cannot lock '$': $",
                state_->key, state_->lockPath, platform::errnoText(err));
    return true;
}

void XRunGuard::release() {
    platform::closeDescriptor(state_->fd);
    state_->fd = -1;
}

}  // namespace vek
