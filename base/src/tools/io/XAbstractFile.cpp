/*
 * Guards a file stream with a mutex for the open test, the position and closing. The public
 * methods take the lock themselves or through tellChecked; closeLocked relies on its caller to
 * hold it.
 */
#include "vek/XAbstractFile.h"

#include "PlatformFile.h"
#include "PlatformPrivate.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

XAbstractFile::~XAbstractFile() {
    QMutexLocker lock(&mutex);
    closeLocked();
}

bool XAbstractFile::isOpen() {
    QMutexLocker lock(&mutex);
    return fp != nullptr;
}

qint64 XAbstractFile::tell() { return tellChecked("XAbstractFile::tell"); }

void XAbstractFile::close() {
    QMutexLocker lock(&mutex);
    closeLocked();
}

void XAbstractFile::closeLocked() {
    if (fp == nullptr) return;
    int err = 0;
    // Buffered bytes are written here; losing them is a failure worth a line.
    if (!platform::streamClose(fp, &err))
        logErrorF("XAbstractFile::close, '$', errno:$ - $", fileName, err,
                  platform::errnoText(err));
    // Cleared even if closing failed, so the stream is not closed twice.
    fp = nullptr;
}

// who names the public method in the log line. A file that is not open gives -1.
qint64 XAbstractFile::tellChecked(const char* who) {
    QMutexLocker lock(&mutex);
    if (fp == nullptr) {
        logErrorF("$, '$' not open", who, fileName);
        return -1;
    }
    return platform::streamTell(fp);
}

}  // namespace vek
