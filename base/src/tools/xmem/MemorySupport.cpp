/*
 * Reads whole files and saves byte blocks, reporting failures as errno values. A ByteSource is
 * opened once and then read, with either file_ or stream_ as its backend, and its size is the one
 * seen at opening. Saving goes through a QSaveFile, so the target is replaced only by the final
 * commit.
 */
#include "MemorySupport.h"

#include "PlatformFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>

namespace vek {

namespace {
int currentErrno() {
    const int err = platform::lastErrno();
    return err != 0 ? err : EIO;
}
}  // namespace

ByteSource::ByteSource() = default;

ByteSource::~ByteSource() {
    // Only the platform stream needs closing by hand; the QFile closes itself when file_ is
    // destroyed.
    if (stream_ != nullptr) {
        int err = 0;
        platform::streamClose(stream_, &err);
    }
}

bool ByteSource::open(const QString& path) {
    resource_ = path.startsWith(QLatin1Char(':'));
    if (resource_) {
        file_ = std::make_unique<QFile>(path);
        if (!file_->open(QIODevice::ReadOnly)) {
            error_ = ENOENT;
            return false;
        }
        // A negative size would turn into a huge unsigned number, so it is raised to 0 first.
        size_ = static_cast<std::uint64_t>(qMax<qint64>(0, file_->size()));
        return true;
    }
    int err = 0;
    stream_ = platform::streamOpenRead(QFile::encodeName(path), &err);
    if (stream_ == nullptr) {
        error_ = err != 0 ? err : EIO;
        return false;
    }
    size_ = static_cast<std::uint64_t>(qMax<qint64>(0, platform::streamSize(stream_)));
    return true;
}

std::uint64_t ByteSource::read(char* dst, std::uint64_t n) {
    std::uint64_t done = 0;
    // One call may deliver less than asked, so reading goes on until n bytes are there. Getting
    // nothing ends the loop at the end of the file and on an error alike; error_ tells them apart.
    while (done < n) {
        std::uint64_t got = 0;
        if (file_) {
            const qint64 r = file_->read(dst + done, static_cast<qint64>(n - done));
            if (r < 0) error_ = EIO;
            got = r > 0 ? static_cast<std::uint64_t>(r) : 0;
        } else if (stream_ != nullptr) {
            int err = 0;
            got =
                platform::streamRead(stream_, dst + done, static_cast<std::size_t>(n - done), &err);
            if (got == 0 && err != 0) error_ = err;
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

SaveResult saveBytes(const QString& path, const char* p, std::uint64_t n) {
    SaveResult result;
    QSaveFile file(path);
    // Unbuffered, so a failing write is seen at once together with its errno.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.status = SaveResult::OPEN_FAILED;
        result.error = currentErrno();
        return result;
    }
    std::uint64_t done = 0;
    while (done < n) {
        const qint64 r = file.write(p + done, static_cast<qint64>(n - done));
        // Zero counts as a failure too, otherwise the loop could spin forever. If 60 of 100 bytes
        // were taken before, the result is SHORT_WRITE with written 60.
        if (r <= 0) {
            // The error is fetched before cancelWriting, whose own system calls could replace it.
            result.error = currentErrno();
            if (done == 0) {
                result.status = SaveResult::WRITE_FAILED;
                result.written = -1;
            } else {
                result.status = SaveResult::SHORT_WRITE;
                result.written = static_cast<std::int64_t>(done);
            }
            file.cancelWriting();
            return result;
        }
        done += static_cast<std::uint64_t>(r);
    }
    result.written = static_cast<std::int64_t>(done);
    if (!file.commit()) {
        result.status = SaveResult::WRITE_FAILED;
        result.error = currentErrno();
    }
    return result;
}

}  // namespace vek
