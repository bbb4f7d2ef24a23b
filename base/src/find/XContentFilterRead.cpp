// A file searched as a search thread takes it: read into a buffer the thread keeps, a window at
// a time when large; mapped only where the windows cannot give the same marks.
#include "vek/XContentFilter.h"

#include "vek/XLineReaderDA.h"
#include "vek/XMemoryWrapper.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"

#include "PlatformFile.h"

#include <QFile>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vek {
namespace find {

namespace {

// Reads count bytes into to; fewer only at the end of the file. -1 on a read error.
qint64 readFully(int fd, char* to, std::uint64_t count) {
    std::uint64_t done = 0;
    while (done < count) {
        int err = 0;
        const qint64 n = platform::readDescriptor(fd, to + done, count - done, &err);
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::uint64_t>(n);
    }
    return static_cast<qint64>(done);
}

// The line feeds of the file's bytes [from, to), read again where they are no longer in a window:
// for the line number of a log line, so seldom. False when they cannot be read.
bool lineFeedsOf(int fd, std::uint64_t from, std::uint64_t to, std::uint64_t& feeds) {
    std::vector<char> block(static_cast<std::size_t>(std::min<std::uint64_t>(to - from, 1u << 16)));
    feeds = 0;
    while (from < to) {
        int err = 0;
        const qint64 n = platform::readDescriptorAt(
            fd, block.data(), std::min<std::uint64_t>(block.size(), to - from),
            static_cast<qint64>(from), &err);
        if (n <= 0) return false;
        feeds += static_cast<std::uint64_t>(std::count(block.data(), block.data() + n, '\n'));
        from += static_cast<std::uint64_t>(n);
    }
    return true;
}

// The bytes read at a time: at least 4 KiB, so that the first window holds all the binary guess
// looks at.
std::uint64_t windowOf(const XContentFilter::Limits& limits) {
    return static_cast<std::uint64_t>(std::max<qint64>(limits.readWindowBytes, 4096));
}

bool startsWithByteOrderMark(const char* bytes, std::uint64_t size) {
    return size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0;
}

// The file shrank while it was read: its marks would not be those of any one state of it.
// It counts as read up to the size it had.
XContentFilter::FileSearch shrank(const QString& path, std::uint64_t size) {
    logErrorF("XContentFilter::find_file, <<<$>>> shrank while it was read", path);
    XContentFilter::FileSearch out;
    out.opened = XContentFilter::Opened::READ;
    out.bytes = size;
    return out;
}

// Files of at least this many windows are read ahead: below it the second buffer costs more
// than the overlap saves.
constexpr std::uint64_t kReadAheadWindows = 4;

// The next window of a file read on a pool thread into a buffer of its own, while the search
// thread evaluates the one before. Started only where a pool thread is free at once, so a
// search that keeps every thread busy reads as before and never waits for a queue.
class ReadAhead {
public:
    ReadAhead(int fd, std::uint64_t window) : fd_(fd), window_(window), spare_(spareOfThread()) {}
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead() {
        if (pending_) wait();
    }

    bool pending() const { return pending_; }

    // Reads count bytes to offset at of the spare buffer; false when no pool thread is free.
    bool start(std::uint64_t at, std::uint64_t count) {
        if (spare_.size() < window_) spare_.resize(window_);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            finished_ = false;
        }
        char* to = spare_.data() + at;
        pending_ = XThreadPool::try_start_function_global([this, to, count] {
            const qint64 got = readFully(fd_, to, count);
            const std::lock_guard<std::mutex> lock(mutex_);
            got_ = got;
            finished_ = true;
            done_.notify_one();
        });
        return pending_;
    }

    // The bytes read, -1 on a read error.
    qint64 wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return finished_; });
        pending_ = false;
        return got_;
    }

    // The window read becomes the buffer's, after the tail [from, from + tail) of the last one.
    void takeTail(std::vector<char>& buffer, std::uint64_t from, std::uint64_t tail) {
        std::memcpy(spare_.data(), buffer.data() + from, tail);
        buffer.swap(spare_);
    }

private:
    // Kept for the thread's next file, as the caller keeps the buffer: memory touched for the
    // first time costs more than reading a window into it.
    static std::vector<char>& spareOfThread() {
        static thread_local std::vector<char> spare;
        return spare;
    }

    int fd_;
    std::uint64_t window_;
    std::vector<char>& spare_;
    bool pending_ = false;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    qint64 got_ = 0;
};

}  // namespace

XContentFilter::FileSearch XContentFilter::findWhole(const QString& path,
                                                     std::uint64_t maxLineLength, const char* bytes,
                                                     std::uint64_t size,
                                                     const std::atomic<bool>* cancel) const {
    FileSearch out;
    std::optional<XMemoryWrapper> memory;
    if (bytes != nullptr) memory.emplace(const_cast<char*>(bytes), size, QIODevice::ReadOnly);
    XLineReaderDA reader;
    const bool opened = memory ? reader.openFileBytes(path, *memory, maxLineLength, false)
                               : reader.openFile(path, maxLineLength, false);
    if (!opened || !reader.countEntries(out.entries)) {
        out.opened = Opened::NOT_READABLE;
        return out;
    }
    out.opened = Opened::READ;
    out.bytes = reader.getMemorySize();
    out.layer = find(0, reader, cancel);
    out.layer.reader = nullptr;  // the reader closes here
    reader.closeFile();
    return out;
}

bool XContentFilter::findInWindows(int fd, std::uint64_t size, const QString& path,
                                   std::uint64_t maxLineLength, std::vector<char>& buffer,
                                   const std::atomic<bool>* cancel, FileSearch& out) const {
    const std::uint64_t window = windowOf(limits);
    // A line too long to evaluate is only ever in the plain road, which counts it.
    if (limits.maxParagraphBytes < static_cast<qint64>(window)) return false;
    if (buffer.size() < window) buffer.resize(window);
    out = FileSearch();
    out.opened = Opened::READ;
    std::uint64_t done = 0;  // bytes read
    std::uint64_t kept = 0;  // the start of a line, carried from the window before
    std::uint64_t base = 0;  // the file offset of the buffer's first byte
    bool fault = false;      // shrank, or the plain road must take the file
    bool plain = false;
    std::optional<XMemoryWrapper> memory;
    std::optional<XLineReaderDA> reader;
    // A file of several windows has its next window read on a free pool thread while this one
    // evaluates the window before: the copy out of the page cache costs as much as the search.
    std::optional<ReadAhead> ahead;
    if (readAhead && size / window >= kReadAheadWindows) ahead.emplace(fd, window);
    std::uint64_t wanted = 0;  // the bytes the read ahead was asked for
    // The next window in a reader: whole lines, the last one cut after its line feed.
    std::uint64_t taken = 0;
    const auto next = [&](qint64& at) -> XLineReaderDA* {
        reader.reset();
        memory.reset();
        const std::uint64_t tail = kept - taken;
        qint64 got = 0;
        std::uint64_t want = 0;
        const bool readAlready = ahead && ahead->pending();
        if (readAlready) {
            want = wanted;
            got = ahead->wait();
            ahead->takeTail(buffer, taken, tail);
        } else {
            std::memmove(buffer.data(), buffer.data() + taken, tail);
        }
        kept = tail;
        base += taken;
        taken = 0;
        if (base >= size || fault || plain) return nullptr;
        if (!readAlready) {
            want = std::min(window - kept, size - done);
            got = readFully(fd, buffer.data() + kept, want);
        }
        if (got < 0) {
            plain = true;
            return nullptr;
        }
        if (static_cast<std::uint64_t>(got) < want) {
            fault = true;
            return nullptr;
        }
        done += want;
        kept += want;
        if (afterRead) afterRead(done);
        taken = kept;
        if (done < size) {
            const void* lf = memrchr(buffer.data(), '\n', kept);
            if (lf == nullptr) {  // a line longer than a window
                plain = true;
                return nullptr;
            }
            taken = static_cast<std::uint64_t>(static_cast<const char*>(lf) - buffer.data()) + 1;
            if (ahead) {
                wanted = std::min(window - (kept - taken), size - done);
                if (!ahead->start(kept - taken, wanted)) ahead.reset();
            }
        }
        // A byte order mark counts only at the start of the file.
        if (base > 0 && startsWithByteOrderMark(buffer.data(), taken)) {
            plain = true;
            return nullptr;
        }
        memory.emplace(buffer.data(), taken, QIODevice::ReadOnly);
        reader.emplace();
        std::uint64_t entries = 0;
        if (!reader->openFileBytes(path, *memory, maxLineLength, false) ||
            !reader->countEntries(entries)) {
            plain = true;
            return nullptr;
        }
        out.entries += entries;
        out.bytes += taken;
        at = static_cast<qint64>(base);
        return &*reader;
    };
    // One run over the windows, as over the mapped file. Its log lines wait until the windows
    // are known to give the file: where the plain road takes it, that road logs them.
    std::vector<std::pair<unsigned int, QString>> held;
    Parts parts;
    parts.size = size;
    parts.next = next;
    parts.lineFeeds = [&](std::uint64_t from, std::uint64_t to) {
        std::uint64_t feeds = 0;
        if (!lineFeedsOf(fd, from, to, feeds)) plain = true;
        return feeds;
    };
    parts.log = [&held](unsigned int level, const QString& text) {
        held.emplace_back(level, text);
    };
    out.layer = findInParts(parts, cancel);
    // Settled early, the rest is read for its entries all the same.
    qint64 at = 0;
    if (cancel == nullptr || !cancel->load())
        while (next(at) != nullptr) {
        }
    if (plain) return false;
    for (const auto& [level, text] : held) Logger::logString(text, level, 0);
    if (fault) out = shrank(path, size);
    return true;
}

XContentFilter::FileSearch XContentFilter::find_file(const QString& path,
                                                     std::uint64_t maxLineLength,
                                                     std::vector<char>& buffer, std::uint64_t whole,
                                                     const std::atomic<bool>* cancel) const {
    if (whole > 0 && buffer.size() >= whole)
        return findWhole(path, maxLineLength, buffer.data(), whole, cancel);
    int err = 0;
    qint64 size = 0;
    const int fd = platform::openRegularFileForReading(QFile::encodeName(path), &size, &err);
    // Not opened: mapping it would only fail again, with an error of its own.
    if (fd < 0) {
        FileSearch out;
        out.opened = platform::nothingThereError(err) ? Opened::NOT_OPENED : Opened::NOT_READABLE;
        return out;
    }
    // Nothing to search (the line reader takes no empty file): no hits, nothing wrong.
    if (size == 0) {
        platform::closeDescriptor(fd);
        FileSearch out;
        out.opened = Opened::EMPTY;
        return out;
    }
    // Too large for marks: the plain road takes it.
    if (size < 0 || size > static_cast<qint64>(std::numeric_limits<qint32>::max())) {
        platform::closeDescriptor(fd);
        return findWhole(path, maxLineLength, nullptr, 0, cancel);
    }
    const auto bytes = static_cast<std::uint64_t>(size);
    if (afterRead) afterRead(0);
    FileSearch out;
    bool done = false;
    if (bytes <= windowOf(limits)) {
        if (buffer.size() < bytes) buffer.resize(bytes);
        const qint64 got = readFully(fd, buffer.data(), bytes);
        if (got == size) {
            out = findWhole(path, maxLineLength, buffer.data(), bytes, cancel);
            done = true;
        } else if (got >= 0) {
            out = shrank(path, bytes);
            done = true;
        }
    } else {
        done = findInWindows(fd, bytes, path, maxLineLength, buffer, cancel, out);
    }
    platform::closeDescriptor(fd);
    if (!done) return findWhole(path, maxLineLength, nullptr, 0, cancel);
    return out;
}

}  // namespace find
}  // namespace vek
