#pragma once
// Log messages made for the log-window tests: on the main thread or on a worker, with level,
// text and number; and a GUI kernel whose logger has the GUI appender.
#include "WindowEnv.h"

#include "vek/LogAttachment.h"
#include "vek/LogMessage.h"
#include "vek/Logger.h"
#include "vek/plind/AppenderGui.h"

#include <QString>

#include <memory>

namespace vektest {

// A message as the logger makes it, stamped now, on the calling thread.
vek::LogMessage* makeMessage(unsigned int level, const QString& text, unsigned int number);
// The same, made on a worker thread (not the main thread).
vek::LogMessage* makeWorkerMessage(unsigned int level, const QString& text, unsigned int number);

// An attachment of the bytes with the MIME type ("type/subtype") and its address.
vek::LogAttachment* makeAttachment(const QByteArray& bytes, const QString& mime,
                                   const QString& url);

// A GUI kernel with an application node and a logger carrying the GUI appender.
struct LogEnv {
    LogEnv() { vek::Logger::getLogger()->addAppender(vek::createAppenderGui()); }
    vek::AppenderGui& appender() {
        return *static_cast<vek::AppenderGui*>(vek::createAppenderGui());
    }
    vek::ModelLogMessageGui& model() { return appender().model(); }
    // Hands the message to the appender as the logger's thread would (the appender copies it).
    void deliver(vek::LogMessage* message) {
        std::unique_ptr<vek::LogMessage> owned(message);
        appender().append(owned.get());
    }
    WindowEnv env;
};

}  // namespace vektest
