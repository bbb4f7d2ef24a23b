#pragma once
// A file opened for reading as a byte source.
#include "vek/AbstractReceiver.h"
#include "vek/BaseExport.h"
#include "vek/XAtomic.h"

#include <QString>

#include <cstdio>

namespace vek {

class VEK_BASE_EXPORT ReceiverFile : public AbstractReceiver {
public:
    // Each of the two waits after a failed read; lowered by tests.
    static XAtomic<int> failedReadWaitMs;  // 5000

    ReceiverFile() = default;
    // Two receivers must never own the same file handle.
    ReceiverFile(const ReceiverFile&) = delete;
    ReceiverFile& operator=(const ReceiverFile&) = delete;
    ~ReceiverFile() override;

    bool openFile(const QString& name);
    // The next chunk; -1 once every byte is handed out (or no file is open), 0 after a failed
    // read, which also closes the file.
    int receive(void* buffer, int length, int option) override;
    int closeReceiver() override;

private:
    QString fileName;
    std::FILE* file = nullptr;
    qint64 fileLength = 0;
    qint64 bytesRead = 0;
};

}  // namespace vek
