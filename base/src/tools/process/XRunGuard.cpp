#include "vek/XRunGuard.h"

#include "PlatformFile.h"
#include "PlatformPrivate.h"
#include "PlatformSession.h"
#include "vek/inline/Logger_inline.h"

#include <QCryptographicHash>
#include <QFile>

namespace vek {

namespace {

// "<SHA-1 of key, '_', user id, '_runLock'>.lock": a file lock rather than a named
// shared-memory block, as System V tells blocks apart by 16 bits of a file's inode, so an
// unrelated block, or another key's, could pass for this key's.
QString lockNameOf(const QString& key) {
    const QString text = key + QLatin1Char('_') + QString::number(platform::currentUserID()) +
                         QLatin1String("_runLock");
    return QString::fromLatin1(
               QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QLatin1String(".lock");
}

}  // namespace

// The user's runtime folder is opened once, with the guard: the lock is made in the folder
// whose owner and mode were checked, even when its path is renamed or swapped meanwhile.
struct XRunGuard::State {
    explicit State(const QString& k)
        : key(k),
          lockName(lockNameOf(k)),
          folder(platform::openRuntimeFolder(&folderPath, &noFolder)) {}
    ~State() { platform::closeDescriptor(folder); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    QString lockPath() const { return folderPath + QLatin1Char('/') + lockName; }

    QString key;
    QString lockName;
    QString folderPath;
    QString noFolder;  // why there is no runtime folder
    int folder;        // the runtime folder, -1 when there is none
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
    if (state_->folder < 0) return false;
    platform::FileLock outcome = platform::FileLock::FAILED;
    const int fd =
        platform::lockFile(state_->folder, QFile::encodeName(state_->lockName), &outcome, nullptr);
    platform::closeDescriptor(fd);
    return outcome == platform::FileLock::HELD_ELSEWHERE;
}

bool XRunGuard::run_instance_of_program() {
    // Asking again keeps a claim already held, or the guard off.
    if (state_->fd >= 0 || state_->off) return true;
    // Only another holder of the key refuses a start: a guard that cannot lock must not keep
    // the user's program from running (anyone may take the shared temporary folder's name).
    if (state_->folder < 0) {
        state_->off = true;
        logWarningF(
            "XRunGuard, guard off for '$', a second start is not refused: no runtime "
            "folder ($)",
            state_->key, state_->noFolder);
        return true;
    }
    platform::FileLock outcome = platform::FileLock::FAILED;
    int err = 0;
    state_->fd =
        platform::lockFile(state_->folder, QFile::encodeName(state_->lockName), &outcome, &err);
    if (outcome != platform::FileLock::FAILED) return state_->fd >= 0;
    state_->off = true;
    logWarningF("XRunGuard, guard off for '$', a second start is not refused: cannot lock '$': $",
                state_->key, state_->lockPath(), platform::errnoText(err));
    return true;
}

void XRunGuard::release() {
    platform::closeDescriptor(state_->fd);
    state_->fd = -1;
}

}  // namespace vek
