/*
 * Takes a folder's identity and change times from a single stat call, so the four values belong
 * together, and reads the wall clock in the same unit.
 */
#include "FolderState.h"

#include <sys/stat.h>
#include <time.h>

namespace vek {
namespace platform {

bool folderState(const QByteArray& encodedPath, FolderState* state) {
    struct stat st;
    // On failure *state keeps its old contents; only the result tells.
    if (::stat(encodedPath.constData(), &st) != 0) return false;
    state->device = static_cast<quint64>(st.st_dev);
    state->inode = static_cast<quint64>(st.st_ino);
    state->modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    state->changedNs = static_cast<qint64>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

qint64 wallClockNs() {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace platform
}  // namespace vek
