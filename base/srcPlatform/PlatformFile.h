#pragma once
// Buffered file streams of the C runtime behind a small interface: the typed file reader and
// writer, the whole-file reads and the file digests use only these calls. Error texts come
// from errnoText in PlatformPrivate.h.
#include <QByteArray>
#include <QtGlobal>

#include <cstddef>

namespace vek {
namespace platform {

struct FileStream;  // opaque; owned by the caller until streamClose

// Opens a regular file for binary reading. FIFOs, devices, sockets and folders are refused
// at once, without blocking. On failure returns null and sets *err to an errno value.
FileStream* streamOpenRead(const QByteArray& encodedPath, int* err);

// Creates or truncates a file for binary writing. A FIFO without a reader fails at once
// instead of waiting for one.
FileStream* streamOpenWrite(const QByteArray& encodedPath, int* err);

// Creates a new file for writing, readable by its owner only. Fails (EEXIST) when anything is
// already there, a symbolic link included: nothing is truncated and no link is followed.
FileStream* streamCreateNew(const QByteArray& encodedPath, int* err);

// Closes and frees the stream; false when pending data could not be written (*err set).
bool streamClose(FileStream* s, int* err);

// Size of the opened file in bytes.
qint64 streamSize(FileStream* s);

// Read and write as many bytes as possible; *err is 0 at end of file, else the errno.
std::size_t streamRead(FileStream* s, void* buffer, std::size_t count, int* err);
std::size_t streamWrite(FileStream* s, const void* bytes, std::size_t count, int* err);

// Reads up to maxBytes bytes, stopping after a line feed; 0 at end of file or on error.
std::size_t streamReadLine(FileStream* s, char* buffer, std::size_t maxBytes);

bool streamSeek(FileStream* s, qint64 position, int* err);
qint64 streamTell(FileStream* s);
bool streamAtEnd(FileStream* s);

// A regular file as a plain descriptor (for mapping): read-only, or read-write and created
// when missing. Anything else is refused without blocking; -1 with *err set on failure.
int openRegularFile(const QByteArray& encodedPath, bool readWrite, int* err);
void closeDescriptor(int fd);
// What became of an attempt to take a lock file.
enum class FileLock { TAKEN, HELD_ELSEWHERE, FAILED };
// Takes an exclusive lock on the regular file of that name in the open folder without waiting,
// creating the file (for its owner only) when missing; a link in its place is not followed.
// The lock lasts while the returned descriptor is open (closeDescriptor gives it up) and ends
// with the process however it ends; started programs do not inherit it. Another open of the
// file, in this process or another, holding the lock gives HELD_ELSEWHERE. -1 unless TAKEN,
// with *err set on FAILED.
int lockFile(int folder, const QByteArray& encodedName, FileLock* outcome, int* err);
// A regular file opened read-only for a quick look at its bytes, its size in *size. Anything
// else is refused without being opened (FIFOs, devices, sockets); -1 with *err set. The
// descriptor may keep O_NONBLOCK (no effect on a regular file's reads), so it is for reading.
int openRegularFileForReading(const QByteArray& encodedPath, qint64* size, int* err);
// Reads up to count bytes (interrupted reads are resumed); 0 at the end, -1 with *err set.
qint64 readDescriptor(int fd, void* buffer, std::size_t count, int* err);
// The same from the file's offset on, leaving the descriptor's own position where it is (another
// thread may read on from there meanwhile).
qint64 readDescriptorAt(int fd, void* buffer, std::size_t count, qint64 offset, int* err);

// The calling thread's errno.
int lastErrno();

// Error value used for a path that is not a regular file.
int notRegularFileError();
// Whether an error of an open says that nothing is at the path (the name, or a folder on its
// way, is missing), rather than that what is there cannot be opened.
bool nothingThereError(int err);

// What tells one state of a file or folder from another: the object (device and inode), its
// size, and when its content (a folder's: its entries) and its status last changed (ns since
// 1970). A file replaced by another one, or rewritten with its modification time set back,
// differs in the object or the status-change time; adding, removing or renaming an entry moves
// a folder's modification time.
struct FileState {
    quint64 device = 0;
    quint64 inode = 0;
    quint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
};
// The state of the regular file a path leads to (links followed); false when it cannot be
// examined or is something else.
bool regularFileState(const QByteArray& encodedPath, FileState* state);
// The state of whatever a path leads to (links followed); false when it cannot be examined.
bool fileState(const QByteArray& encodedPath, FileState* state);

// The wall clock in ns since 1970, the clock the file system stamps its times with.
qint64 wallClockNs();

}  // namespace platform
}  // namespace vek
