/*
 * Serves the bytes of a file through the receiver interface. openFile notes the length, and
 * receive counts what it delivers against it and closes the file after a read that yields nothing.
 */
#include "vek/ReceiverFile.h"

#include "vek/FileTools.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"

#include <QFile>

#include <cerrno>

namespace vek {

XAtomic<int> ReceiverFile::failedReadWaitMs(5000);

ReceiverFile::~ReceiverFile() { closeReceiver(); }

bool ReceiverFile::openFile(const QString& name) {
    closeReceiver();
    fileLength = getFileLength(name);
    fileName = name;
    file = std::fopen(QFile::encodeName(name).constData(), "rb");
    if (!file) {
        logErrorF("ReceiverFile::open, problems open file '$'", name);
        return false;
    }
    return true;
}

int ReceiverFile::receive(void* buffer, int length, int) {
    // -1 means no more data or no open file. A failed read returns 0 once and closes the file, so
    // the next call gets -1.
    if (bytesRead >= fileLength || !file || length <= 0) return -1;
    // fread does not reset errno, so an old value would look like a read error.
    errno = 0;
    const std::size_t r = std::fread(buffer, 1, static_cast<std::size_t>(length), file);
    if (r > 0) {
        bytesRead += static_cast<qint64>(r);
        return static_cast<int>(r);
    }
    // Saved at once, as the calls below may change errno.
    const int err = errno;
    const int waitMs = failedReadWaitMs.get();
    if (err == 0) {
        logDebugF("::readTheArray, posMemory:$", static_cast<qint64>(std::ftell(file)));
        xSleep(static_cast<std::uint64_t>(waitMs));
    }
    if (std::feof(file))
        logDebugF("ReceiverFile::receive, within file '$' EOF, close file now!", fileName);
    else
        logDebugF("ReceiverFile::receive, , r:$, within file '$', errno:$, try to close file",
                  static_cast<qint64>(r), fileName, err);
    xSleep(static_cast<std::uint64_t>(waitMs));
    closeReceiver();
    return 0;
}

int ReceiverFile::closeReceiver() {
    if (file) {
        std::fclose(file);
        // The null pointer lets the destructor and openFile call this again without a second
        // fclose.
        file = nullptr;
    }
    return 0;
}

}  // namespace vek
