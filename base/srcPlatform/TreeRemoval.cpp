/*
 * Removes a folder and its contents depth first. Below the top folder it works through open
 * descriptors and single names, so renaming a folder on the way does not redirect the walk.
 * Clearing a folder and removing an entry call each other for each level of nesting. The first
 * failure or a cancel ends the walk, and what was removed by then stays removed and counted.
 */
#include "vek/TreeRemoval.h"

#include "PlatformPrivate.h"

#include "vek/UndecodableNames.h"
#include "vek/inline/Logger_inline.h"

#include <QByteArray>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace vek {

namespace {

// A name as the messages show it: decoded where the bytes allow, escaped where not.
QString shown(const QByteArray& name) {
    const QString decoded = QFile::decodeName(name);
    // Encoding back must give the same bytes; otherwise the message would show a name that is not
    // on the disk.
    return QFile::encodeName(decoded) == name ? decoded : escapedName(name);
}

class Walk {
public:
    Walk(const std::atomic<bool>& cancelFlag, std::atomic<int>& removedCount)
        : cancel(cancelFlag), removed(removedCount) {}

    TreeRemoval run(const QString& folder) {
        const QByteArray path = QFile::encodeName(folder);
        // O_NOFOLLOW: a link given as the folder is not a folder to empty.
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            fail(folder, errno);
        } else if (empty(fd, folder) && !stopped()) {
            // The top folder goes last, as rmdir refuses one that still holds entries, such as one
            // added meanwhile.
            if (::rmdir(path.constData()) == 0) {
                removed.fetch_add(1);
                result.ok = true;
            } else {
                fail(folder, errno);
            }
        }
        return result;
    }

private:
    // Once the flag is seen set, the answer stays true even if the caller clears it, so each level
    // of the recursion unwinds alike.
    bool stopped() {
        if (cancel.load()) result.cancelled = true;
        return result.cancelled;
    }

    // Returns false so that callers can report and give up in one statement. Outer levels pass
    // that false on without calling this again, so failedPath keeps the innermost path.
    bool fail(const QString& path, int error) {
        result.failedPath = path;
        result.reason = platform::errnoText(error);
        logErrorF("removeTree, cannot remove '$': $", path, result.reason);
        return false;
    }

    // Removes what the folder open as fd holds; takes fd over.
    bool empty(int fd, const QString& path) {
        // On success the stream owns fd and closedir closes it; on failure fd is still ours to
        // close.
        DIR* dir = ::fdopendir(fd);
        if (dir == nullptr) {
            const int error = errno;
            ::close(fd);
            return fail(path, error);
        }
        // The names first: removing while reading may skip entries.
        std::vector<QByteArray> names;
        int error = 0;
        for (;;) {
            // readdir returns null both at the end and on an error, and leaves errno alone at the
            // end, so a stale value would pass for an error.
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (entry == nullptr) {
                error = errno;
                break;
            }
            const char* n = entry->d_name;
            if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0) continue;
            names.emplace_back(n, int(std::strlen(n)));
        }
        bool ok = error == 0 || fail(path, error);
        // The descriptor belongs to dir, which therefore stays open until the last entry is dealt
        // with.
        const int at = ::dirfd(dir);
        for (const QByteArray& name : names) {
            if (!ok || stopped()) {
                ok = false;
                break;
            }
            ok = removeEntry(at, name, path + QLatin1Char('/') + shown(name));
        }
        ::closedir(dir);
        return ok;
    }

    bool removeEntry(int at, const QByteArray& name, const QString& path) {
        struct stat st;
        // A link is examined itself, so one that points to a folder is unlinked like a file and
        // its target is left alone.
        if (::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT || fail(path, errno);  // gone meanwhile is gone
        int flags = 0;
        if (S_ISDIR(st.st_mode)) {
            const int sub =
                ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) return fail(path, errno);
            if (!empty(sub, path) || stopped()) return false;
            flags = AT_REMOVEDIR;
        }
        if (::unlinkat(at, name.constData(), flags) != 0) return fail(path, errno);
        // Folders count as well as files: a top folder holding one subfolder with two files ends
        // at 2 + 1 + 1 = 4, the last added in run.
        removed.fetch_add(1);
        return true;
    }

    const std::atomic<bool>& cancel;
    std::atomic<int>& removed;
    TreeRemoval result;
};

}  // namespace

TreeRemoval removeTree(const QString& folder, const std::atomic<bool>& cancel,
                       std::atomic<int>& removed) {
    return Walk(cancel, removed).run(folder);
}

}  // namespace vek
