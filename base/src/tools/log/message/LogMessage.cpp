/*
 * Carries what log messages have in common, namely thread, time, flags and an owned attachment,
 * and turns flag bits into text. The flags word keeps the level in its low 16 bits and a library
 * id in the high 16. Copies go through assign(), which moves the attachment, so createCopy()
 * leaves its source without one.
 */
#include "vek/LogMessage.h"

#include "vek/ExitHandling.h"
#include "vek/LogAttachment.h"
#include "vek/Logger.h"
#include "vek/Platform.h"
#include "vek/VekVersion.h"

namespace vek {

namespace {

// A tag is five characters wide, padded with # where needed, so log columns line up. The long name
// brings its own leading separator.
struct LevelName {
    unsigned int bit;
    const char* tag;
    const char* longName;
};

// In bit order; the long names are joined in this order.
constexpr LevelName kLevels[] = {
    {LOG_FATAL, "FATAL", " | FATAL"},      {LOG_ERROR, "ERROR", " | XERROR"},
    {LOG_WARN, "WARN#", " | WARNING"},     {LOG_INFO, "INFO#", " | INFO"},
    {LOG_DEBUG, "DEBUG", " | DEBUG"},      {LOG_TEST, "TEST#", " | TEST"},
    {LOG_CMD, "CMD##", " | COMMAND"},      {LOG_SEND, ">>SND", " | XSEND"},
    {LOG_RECEIVE, "<<REC", " | XRECEIVE"}, {LOG_EVENT, "EVENT", " | XEVENT"},
    {LOG_STATE, "STATE", " | XSTATE"},     {LOG_DESTRUCT, "~DEST", " | DESTRUCT"},
};

// The order in which a single tag is chosen.
constexpr unsigned int kTagOrder[] = {LOG_TEST, LOG_DEBUG, LOG_FATAL,    LOG_ERROR,
                                      LOG_INFO, LOG_WARN,  LOG_CMD,      LOG_STATE,
                                      LOG_SEND, LOG_EVENT, LOG_DESTRUCT, LOG_RECEIVE};

const char* tagOf(unsigned int bit) {
    for (const LevelName& level : kLevels) {
        if (level.bit == bit) return level.tag;
    }
    return "";
}

}  // namespace

// mainThread_ is computed from threadId_, so threadId_ must be declared before it in the class.
LogMessage::LogMessage(unsigned int flags)
    : threadId_(getCurrentThreadID()),
      time_(true),
      mainThread_(threadId_ == Logger::getThreadIDMain()),
      flags_(flags) {}

LogMessage::~LogMessage() { delete attachment_; }

std::uint64_t LogMessage::getSize() const {
    return 32 + (attachment_ != nullptr ? attachment_->getSize() : 0);
}

void LogMessage::setLogLevel(unsigned int level) {
    // Bits of level above the low 16 are dropped; the high half is set to this library's id.
    flags_ = (level & 0xFFFF) | (LOG_LIBRARY_BASE << 16);
}

void LogMessage::attach(LogAttachment* attachment) {
    // Attaching the same object again must return before the delete, or the message would keep a
    // freed pointer.
    if (attachment == attachment_) return;
    delete attachment_;
    attachment_ = attachment;
}

LogAttachment* LogMessage::detach() {
    LogAttachment* attachment = attachment_;
    attachment_ = nullptr;
    return attachment;
}

void LogMessage::assign(LogMessage* other) {
    if (other == nullptr) {
        nullPointerHandling("tools/log/message/LogMessage", __LINE__, QStringLiteral("lm == NULL"));
    }
    if (other == this) return;
    sequence_ = other->sequence_;
    threadId_ = other->threadId_;
    time_ = other->time_;
    flags_ = other->flags_.flags();
    mainThread_ = other->mainThread_;
    space_ = other->space_;
    // Detaching first leaves one owner; a plain pointer copy would make both destructors delete
    // the attachment.
    attach(other->detach());
}

LogMessageString::LogMessageString() : LogMessage(LOG_DEBUG) {}

LogMessageString::LogMessageString(const QString& text) : LogMessage(LOG_DEBUG), text_(text) {}

LogMessageString::~LogMessageString() = default;

// The caller owns the copy. assign() replaces the thread, time and flags set by the constructor
// with those of the source.
LogMessage* LogMessageString::createCopy() {
    auto* copy = new LogMessageString(text_);
    copy->assign(this);
    return copy;
}

std::uint64_t LogMessageString::getSize() const {
    // Two bytes per UTF-16 unit: five characters without attachment give 32 + 10 + 10 = 52.
    return LogMessage::getSize() + 2 * std::uint64_t(text_.size()) + 10;
}

LogMessageQuit::LogMessageQuit() : LogMessage(LOG_DEBUG) {}

LogMessageQuit::~LogMessageQuit() = default;

LogMessage* LogMessageQuit::createCopy() {
    auto* copy = new LogMessageQuit;
    copy->assign(this);
    return copy;
}

QString LogMessageQuit::toString() const { return QStringLiteral("QUIT"); }

unsigned int getLibraryID(unsigned int flags) { return flags >> 16; }

QString getLibraryName(unsigned int flags) {
    const auto& lookup = VekVersion::getVekLibName;
    const char* name = lookup ? lookup(getLibraryID(flags)) : nullptr;
    if (name != nullptr) return QString::fromUtf8(name);
    // The registry is not bound yet: the id alone.
    return QStringLiteral("UN-KN:%1").arg(getLibraryID(flags));
}

QString logLevelToString(unsigned int flags) {
    // The first hit in kTagOrder wins, so flags with both LOG_ERROR and LOG_DEBUG give "DEBUG".
    // Without a known bit the result is empty.
    for (unsigned int bit : kTagOrder) {
        if ((flags & bit) != 0) return QLatin1String(tagOf(bit));
    }
    return QString();
}

QString logLevelToStringAllBits(unsigned int flags) {
    if (flags == 0) return QStringLiteral("ZERO");
    QString text;
    for (const LevelName& level : kLevels) {
        if ((flags & level.bit) != 0) text += QLatin1String(level.longName);
    }
    // Reached with empty text when flags are set but none is a known level, for example a library
    // id alone.
    return text.isEmpty() ? QStringLiteral("LEVEL???") : text;
}

}  // namespace vek
