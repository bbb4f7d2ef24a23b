/*
 * Opens resources by name through QFile, and other paths through the platform layer, whose
 * descriptor QFile then takes over.
 */
#include "RegularFileOpen.h"

#include "PlatformFile.h"

#include <QFile>
#include <QFileInfo>

namespace vek {

bool openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode, bool* notRegular) {
    bool dummy = false;
    if (notRegular == nullptr) notRegular = &dummy;
    *notRegular = false;
    if (file.isOpen()) file.close();
    // ReadWrite contains the WriteOnly bit, so either mode asks for a writable descriptor.
    const bool readWrite = (mode & QIODevice::WriteOnly) != 0;
    if (path.startsWith(QLatin1Char(':'))) {
        const QFileInfo info(path);
        // A missing resource passes this test and fails in open below, with notRegular still
        // false.
        if (info.exists() && !info.isFile()) {
            *notRegular = true;
            return false;
        }
        file.setFileName(path);
        return file.open(mode);
    }
    int err = 0;
    const int fd = platform::openRegularFile(QFile::encodeName(path), readWrite, &err);
    if (fd < 0) {
        *notRegular = err == platform::notRegularFileError();
        return false;
    }
    if (!file.open(fd, readWrite ? QIODevice::ReadWrite : QIODevice::ReadOnly,
                   QFileDevice::AutoCloseHandle)) {
        // AutoCloseHandle takes effect only after a successful open, so until then the descriptor
        // must be closed here.
        platform::closeDescriptor(fd);
        return false;
    }
    return true;
}

}  // namespace vek
