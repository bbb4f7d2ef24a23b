#pragma once
// What tells one state of a folder's list of entries from another, read with one stat.
#include <QByteArray>
#include <QtGlobal>

namespace vek {
namespace platform {

// The object a path leads to (links followed), and when its entries and its status last
// changed (ns since 1970): adding, removing or renaming an entry moves the first, a change of
// owner or permissions the second.
struct FolderState {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool operator==(const FolderState& o) const {
        return device == o.device && inode == o.inode && modifiedNs == o.modifiedNs &&
               changedNs == o.changedNs;
    }
};

// False when the path cannot be examined.
bool folderState(const QByteArray& encodedPath, FolderState* state);

// The wall clock in ns since 1970, the clock the file system stamps its times with.
qint64 wallClockNs();

}  // namespace platform
}  // namespace vek
