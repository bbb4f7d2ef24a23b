#pragma once
// Log messages: created by the code that logs, handed once to vek::Logger::log, owned by the
// logger from then on. The flag word holds the level bits in the low half and the id of the
// library that logged in the high half.
#include "vek/AtomicBits.h"
#include "vek/BaseExport.h"
#include "vek/LogLevel.h"
#include "vek/VekTime.h"

#include <QString>

#include <cstdint>

namespace vek {

class LogAttachment;

class VEK_BASE_EXPORT LogMessage {
public:
    explicit LogMessage(unsigned int flags);
    LogMessage(const LogMessage&) = delete;
    LogMessage& operator=(const LogMessage&) = delete;

    virtual LogMessage* createCopy() = 0;
    virtual ~LogMessage();
    virtual std::uint64_t getSize() const;  // 32 plus the attachment's bytes
    virtual bool isQuitMessage() const { return false; }
    virtual QString toString() const = 0;

    unsigned int getLogLevel() const { return flags_.flags(); }  // library id included
    void setLogLevel(unsigned int level);                        // level | 0x640000
    unsigned int getSpace() const { return space_; }
    void setSpace(unsigned int space) { space_ = space; }

    unsigned int getSequenceNumber() const { return sequence_; }
    void setSequenceNumber(unsigned int number) { sequence_ = number; }
    unsigned int getThreadID() const { return threadId_; }
    const VekTime& getTimeStamp() const { return time_; }
    bool isMainThread() const { return mainThread_; }

    void attach(LogAttachment* attachment);  // takes ownership
    LogAttachment* detach();                 // gives ownership to the caller
    LogAttachment* getAttachment() const { return attachment_; }
    bool hasAttachment() const { return attachment_ != nullptr; }

    bool isFatal() const { return flags_.isFlag(LOG_FATAL); }
    bool isError() const { return flags_.isFlag(LOG_ERROR); }
    bool isWarning() const { return flags_.isFlag(LOG_WARN); }
    bool isInfo() const { return flags_.isFlag(LOG_INFO); }
    bool isDebug() const { return flags_.isFlag(LOG_DEBUG); }
    bool isTest() const { return flags_.isFlag(LOG_TEST); }
    bool isCommand() const { return flags_.isFlag(LOG_CMD); }
    bool isRequest() const { return flags_.isFlag(LOG_SEND); }
    bool isResponse() const { return flags_.isFlag(LOG_RECEIVE); }
    bool isEvent() const { return flags_.isFlag(LOG_EVENT); }
    bool isState() const { return flags_.isFlag(LOG_STATE); }
    bool isDestruct() const { return flags_.isFlag(LOG_DESTRUCT); }

protected:
    // Copies the fields and takes over the other message's attachment.
    void assign(LogMessage* other);

private:
    unsigned int sequence_ = 0;
    unsigned int threadId_;
    VekTime time_;
    unsigned int space_ = 0;
    bool mainThread_;
    LogAttachment* attachment_ = nullptr;
    AtomicBits flags_;
};

class VEK_BASE_EXPORT LogMessageString : public LogMessage {
public:
    LogMessageString();
    explicit LogMessageString(const QString& text);
    // The text is vek::xprintF of the format and arguments.
    template <typename... Args>
    explicit LogMessageString(const char* format, Args&&... args);
    ~LogMessageString() override;

    LogMessage* createCopy() override;
    std::uint64_t getSize() const override;  // base + 2 per character + 10
    QString toString() const override { return text_; }

private:
    QString text_;
};

// Tells the logger's loop to end.
class VEK_BASE_EXPORT LogMessageQuit : public LogMessage {
public:
    LogMessageQuit();
    ~LogMessageQuit() override;
    LogMessage* createCopy() override;
    bool isQuitMessage() const override { return true; }
    QString toString() const override;
};

VEK_BASE_EXPORT unsigned int getLibraryID(unsigned int flags);
// The registered name of the library id in the high half.
VEK_BASE_EXPORT QString getLibraryName(unsigned int flags);
// The five-character tag of the first level bit in the order TEST, DEBUG, FATAL, ERROR, INFO,
// WARN, CMD, STATE, send, EVENT, destruct, receive; "" without a level bit.
VEK_BASE_EXPORT QString logLevelToString(unsigned int flags);
// The long names of all level bits; "ZERO" for 0, "LEVEL???" without any level bit.
VEK_BASE_EXPORT QString logLevelToStringAllBits(unsigned int flags);

}  // namespace vek

#include "vek/inline/LogMessage_inline.h"
