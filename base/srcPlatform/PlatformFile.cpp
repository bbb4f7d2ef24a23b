/*
 * Opens, reads, writes, locks and examines files, with errors given as errno values instead of
 * text. Opening goes through openDescriptor, which checks the kind of file where asked. openStream
 * wraps the descriptor in a FILE that streamClose must release, while openRegularFile,
 * openRegularFileForReading and lockFile hand out the bare descriptor, to be ended with
 * closeDescriptor. The state functions work from a path and open nothing.
 */
#include "PlatformFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace vek {
namespace platform {

static_assert(sizeof(off_t) >= 8, "files beyond 2 GiB need a 64-bit off_t");

struct FileStream {
    FILE* fp = nullptr;
};

namespace {

// Opens without blocking on FIFOs and returns the descriptor in blocking mode, or -1 with
// *err set. With regularOnly, anything but a regular file is refused; a path that already
// names something else is refused before it is opened at all. Close-on-exec, so started
// programs never inherit it. The size of what was opened goes to *size when asked. A relative
// path is taken in the folder open as folder (AT_FDCWD: the working folder).
int openDescriptor(const QByteArray& path, int flags, bool regularOnly, int* err,
                   mode_t permissions = 0666, qint64* size = nullptr, bool keepNonBlocking = false,
                   int folder = AT_FDCWD) {
    struct stat st;
    // Opening a device can itself have effects, so its type is looked up first. A failed lookup is
    // no error yet: the file may be about to be created, and openat reports the rest.
    if (regularOnly && ::fstatat(folder, path.constData(), &st, 0) == 0 && !S_ISREG(st.st_mode)) {
        *err = notRegularFileError();
        return -1;
    }
    const int fd = ::openat(folder, path.constData(), flags | O_NONBLOCK | O_CLOEXEC, permissions);
    if (fd < 0) {
        *err = errno;
        return -1;
    }
    // The path may have come to name something else since the first look; fstat examines what is
    // really open.
    if (::fstat(fd, &st) != 0) {
        *err = errno;
        ::close(fd);
        return -1;
    }
    if (regularOnly && !S_ISREG(st.st_mode)) {
        *err = notRegularFileError();
        ::close(fd);
        return -1;
    }
    // Reads of a regular file ignore O_NONBLOCK: a reader that only reads may keep it and
    // spare the two calls.
    const bool clear = !(keepNonBlocking && S_ISREG(st.st_mode));
    const int fl = clear ? ::fcntl(fd, F_GETFL) : 0;
    if (clear && (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)) {
        *err = errno;
        ::close(fd);
        return -1;
    }
    if (size != nullptr) *size = static_cast<qint64>(st.st_size);
    return fd;
}

// The descriptor of openDescriptor handed to a buffered stream.
FileStream* openStream(const QByteArray& path, int flags, const char* mode, bool regularOnly,
                       int* err, mode_t permissions = 0666) {
    int dummy = 0;
    if (err == nullptr) err = &dummy;
    *err = 0;
    const int fd = openDescriptor(path, flags, regularOnly, err, permissions);
    if (fd < 0) return nullptr;
    // fdopen neither creates nor truncates, so flags must already have asked for that. On success
    // the stream owns fd and closes it; on failure fd is still ours to close.
    FILE* fp = ::fdopen(fd, mode);
    if (fp == nullptr) {
        *err = errno;
        ::close(fd);
        return nullptr;
    }
    return new FileStream{fp};
}

}  // namespace

FileStream* streamOpenRead(const QByteArray& encodedPath, int* err) {
    return openStream(encodedPath, O_RDONLY, "rb", true, err);
}

// Devices and FIFOs are accepted here. An existing regular file loses its contents on opening,
// before anything is written.
FileStream* streamOpenWrite(const QByteArray& encodedPath, int* err) {
    return openStream(encodedPath, O_WRONLY | O_CREAT | O_TRUNC, "wb", false, err);
}

FileStream* streamCreateNew(const QByteArray& encodedPath, int* err) {
    // O_EXCL with O_CREAT also fails on a link in place of the file, even a dangling one;
    // O_NOFOLLOW says so outright.
    return openStream(encodedPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, "wb", false, err,
                      0600);
}

// Frees s whether or not closing succeeds, so it must not be used afterwards. fclose writes out
// buffered bytes, so a full disk may show only here. Null counts as closed and leaves *err alone.
bool streamClose(FileStream* s, int* err) {
    if (s == nullptr) return true;
    errno = 0;
    const int rc = std::fclose(s->fp);
    const int e = errno;
    delete s;
    if (rc != 0) {
        if (err != nullptr) *err = e;
        return false;
    }
    if (err != nullptr) *err = 0;
    return true;
}

// Asks the file, not the stream: bytes still waiting in the write buffer are not counted.
qint64 streamSize(FileStream* s) {
    struct stat st;
    if (::fstat(::fileno(s->fp), &st) != 0) return -1;
    return static_cast<qint64>(st.st_size);
}

std::size_t streamRead(FileStream* s, void* buffer, std::size_t count, int* err) {
    errno = 0;
    const std::size_t n = std::fread(buffer, 1, count, s->fp);
    // A short count is an error only when ferror says so: 100 bytes asked of a 40-byte file give
    // 40 with *err 0. EIO stands in when errno was left at 0.
    if (err != nullptr) *err = (n < count && std::ferror(s->fp)) ? (errno ? errno : EIO) : 0;
    return n;
}

std::size_t streamWrite(FileStream* s, const void* bytes, std::size_t count, int* err) {
    errno = 0;
    const std::size_t n = std::fwrite(bytes, 1, count, s->fp);
    if (err != nullptr) *err = n < count ? (errno ? errno : EIO) : 0;
    return n;
}

// Keeps the newline and adds no terminating zero. With maxBytes 4, "abcdef\n" arrives as "abcd"
// and then "ef\n". For a nonzero maxBytes, 0 means the end or a read error.
std::size_t streamReadLine(FileStream* s, char* buffer, std::size_t maxBytes) {
    std::size_t n = 0;
    while (n < maxBytes) {
        const int c = std::getc(s->fp);
        if (c == EOF) break;
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    return n;
}

bool streamSeek(FileStream* s, qint64 position, int* err) {
    errno = 0;
    if (::fseeko(s->fp, static_cast<off_t>(position), SEEK_SET) != 0) {
        if (err != nullptr) *err = errno;
        return false;
    }
    if (err != nullptr) *err = 0;
    return true;
}

qint64 streamTell(FileStream* s) { return static_cast<qint64>(::ftello(s->fp)); }

// True only once a read has run into the end; reading exactly the last byte does not set it.
bool streamAtEnd(FileStream* s) { return std::feof(s->fp) != 0; }

int openRegularFile(const QByteArray& encodedPath, bool readWrite, int* err) {
    int dummy = 0;
    if (err == nullptr) err = &dummy;
    *err = 0;
    // O_CREAT without O_TRUNC: read-write access makes a missing file but keeps the contents of an
    // existing one.
    return openDescriptor(encodedPath, readWrite ? (O_RDWR | O_CREAT) : O_RDONLY, true, err);
}

void closeDescriptor(int fd) {
    if (fd >= 0) ::close(fd);
}

// With TAKEN the returned descriptor carries the lock, so the caller keeps it open as long as the
// lock is needed. Otherwise the result is -1: HELD_ELSEWHERE leaves *err at 0, FAILED comes with
// the reason.
int lockFile(int folder, const QByteArray& encodedName, FileLock* outcome, int* err) {
    int dummy = 0;
    if (err == nullptr) err = &dummy;
    *err = 0;
    *outcome = FileLock::FAILED;
    const int fd = openDescriptor(encodedName, O_RDWR | O_CREAT | O_NOFOLLOW, true, err,
                                  S_IRUSR | S_IWUSR, nullptr, false, folder);
    if (fd < 0) return -1;
    // A lock of the open file description: a second open in this process conflicts too.
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        *outcome = FileLock::TAKEN;
        return fd;
    }
    if (errno == EWOULDBLOCK) {
        *outcome = FileLock::HELD_ELSEWHERE;
    } else {
        *err = errno;
    }
    ::close(fd);
    return -1;
}

int openRegularFileForReading(const QByteArray& encodedPath, qint64* size, int* err) {
    int dummy = 0;
    if (err == nullptr) err = &dummy;
    *err = 0;
    return openDescriptor(encodedPath, O_RDONLY | O_NOCTTY, true, err, 0666, size, true);
}

// May deliver fewer bytes than asked, so a caller that needs them all must loop; 0 for a nonzero
// count means the end. A read interrupted by a signal is repeated.
qint64 readDescriptor(int fd, void* buffer, std::size_t count, int* err) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, count);
        if (n >= 0) return static_cast<qint64>(n);
        if (errno == EINTR) continue;
        if (err != nullptr) *err = errno;
        return -1;
    }
}

// pread neither uses nor moves the descriptor's offset, so threads can read different places
// through one descriptor.
qint64 readDescriptorAt(int fd, void* buffer, std::size_t count, qint64 offset, int* err) {
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, count, static_cast<off_t>(offset));
        if (n >= 0) return static_cast<qint64>(n);
        if (errno == EINTR) continue;
        if (err != nullptr) *err = errno;
        return -1;
    }
}

int lastErrno() { return errno; }

int notRegularFileError() { return EINVAL; }

// ENOTDIR belongs here too: when "a" is a file, nothing can exist at "a/b".
bool nothingThereError(int err) { return err == ENOENT || err == ENOTDIR; }

namespace {

void stateOf(const struct stat& st, FileState* state) {
    state->device = static_cast<quint64>(st.st_dev);
    state->inode = static_cast<quint64>(st.st_ino);
    state->size = static_cast<quint64>(st.st_size);
    state->modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    state->changedNs = static_cast<qint64>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

}  // namespace

bool regularFileState(const QByteArray& encodedPath, FileState* state) {
    struct stat st;
    if (::stat(encodedPath.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stateOf(st, state);
    return true;
}

// Unlike regularFileState it accepts folders and devices too. Both follow links and leave *state
// untouched when they return false.
bool fileState(const QByteArray& encodedPath, FileState* state) {
    struct stat st;
    if (::stat(encodedPath.constData(), &st) != 0) return false;
    stateOf(st, state);
    return true;
}

qint64 wallClockNs() {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace platform
}  // namespace vek
