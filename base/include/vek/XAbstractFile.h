#pragma once
// Common base of the typed file reader and writer: the open stream, its name and the mutex
// that keeps single block operations whole.
#include "vek/BaseExport.h"

#include <QMutex>
#include <QString>

namespace vek {

namespace platform {
struct FileStream;
}

class VEK_BASE_EXPORT XAbstractFile {
public:
    XAbstractFile() = default;
    XAbstractFile(const XAbstractFile&) = delete;
    XAbstractFile& operator=(const XAbstractFile&) = delete;

    virtual bool open(const QString& path) = 0;
    virtual bool isOpen();
    // Current position; -1 with an ERROR line when no file is open.
    virtual qint64 tell();
    virtual void close();

    const QString& getFileName() const { return fileName; }

protected:
    // Not virtual: readers and writers are destroyed through their own type or interface.
    ~XAbstractFile();

    void closeLocked();                   // the caller holds the mutex
    qint64 tellChecked(const char* who);  // locks; who names the caller in the log line

    platform::FileStream* fp = nullptr;
    QString fileName;
    QMutex mutex;
};

}  // namespace vek
