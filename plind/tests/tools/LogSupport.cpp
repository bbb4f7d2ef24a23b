/*
 * Builds heap-allocated log messages and attachments for the tests and leaves their ownership to
 * the caller; the worker variant runs makeMessage on a second thread, so the message differs only
 * in its origin.
 */
#include "LogSupport.h"

#include "vek/XMemFile.h"

#include <thread>

namespace vektest {

vek::LogMessage* makeMessage(unsigned int level, const QString& text, unsigned int number) {
    auto* m = new vek::LogMessageString(text);
    m->setLogLevel(level);
    m->setSequenceNumber(number);
    return m;
}

vek::LogMessage* makeWorkerMessage(unsigned int level, const QString& text, unsigned int number) {
    vek::LogMessage* m = nullptr;
    std::thread worker([&]() { m = makeMessage(level, text, number); });
    // Joined before the return, because the lambda writes m by reference.
    worker.join();
    return m;
}

vek::LogAttachment* makeAttachment(const QByteArray& bytes, const QString& mime,
                                   const QString& url) {
    vek::XMemFile memory(bytes);
    vek::XMimeType type = vek::XMimeType::fromString(mime);
    type.setURL(url);
    memory.setMimeType(type);
    return new vek::LogAttachment(memory);
}

}  // namespace vektest
