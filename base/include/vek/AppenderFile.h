#pragma once
// Writes each message as one UTF-8 line to a log file, up to an optional size limit.
#include "vek/Appender.h"

#include <QFile>

#include <atomic>

namespace vek {

class VEK_BASE_EXPORT AppenderFile : public Appender {
public:
    // Opens directory/fileName for appending (making the directory first); null on failure.
    static AppenderFile* createAppenderFile(const QString& directory, const QString& fileName,
                                            unsigned long long maxLen);
    // As above with the path ready; reports failures with the given prefix.
    static AppenderFile* openAppenderFile(const QString& path, unsigned long long maxLen,
                                          const char* who);

    ~AppenderFile() override;

    void append(LogMessage* message) override;
    bool isAppenderFile() const override { return true; }

    void close();
    unsigned long long getMaxLen() const { return _maxLen; }
    bool isFull() const { return _full; }
    QString fileName() const { return _file.fileName(); }

protected:
    AppenderFile(const QString& path, unsigned long long maxLen);
    void setFull(bool on) { _full = on; }

private:
    QFile _file;
    std::atomic<bool> _full{false};
    unsigned long long _maxLen;
};

}  // namespace vek
