/*
 * Turns a format and its arguments, or a ready text, into one QString and passes it with level and
 * indentation to Logger::logString. The level functions come from one macro and fix their level,
 * while logMessageF takes it from the caller. Both go through the two helpers in logdetail. The
 * text is built before the logger sees the level, so the cost of formatting arises on every call.
 */
#pragma once
// The logging functions: each builds a text message from a "$" format and its arguments and
// hands it to vek::Logger::log with its level. Every form also takes an indentation first.
#include "vek/LogLevel.h"
#include "vek/Logger.h"
#include "vek/XStringStream.h"

#include <QString>

#include <type_traits>
#include <utility>

namespace vek {

namespace logdetail {
// Lets an overload take part only when its leading argument is an integer or enum, which is how an
// indentation is told from a format. A bool is shut out, so a flag passed first does not become an
// indentation of 1.
template <typename I>
using IfIndent =
    std::enable_if_t<(std::is_integral_v<I> || std::is_enum_v<I>)&&!std::is_same_v<I, bool>, int>;

template <typename... Args>
void logF(unsigned int level, unsigned int indent, const char* format, Args&&... args) {
    Logger::logString(xprintF(format, std::forward<Args>(args)...), level, indent);
}
inline void logText(unsigned int level, unsigned int indent, const QString& text) {
    Logger::logString(text, level, indent);
}
}  // namespace logdetail

// Generates four overloads per name. A string literal picks the format form even without
// arguments; a QString is logged as it stands, with no formatting step.
#define VEK_LOG_FUNCTION(name, level)                                             \
    template <typename... Args>                                                   \
    void name(const char* format, Args&&... args) {                               \
        logdetail::logF(level, 0, format, std::forward<Args>(args)...);           \
    }                                                                             \
    template <typename I, typename... Args, logdetail::IfIndent<I> = 0>           \
    void name(I indent, const char* format, Args&&... args) {                     \
        logdetail::logF(level, static_cast<unsigned int>(indent), format,         \
                        std::forward<Args>(args)...);                             \
    }                                                                             \
    inline void name(const QString& text) { logdetail::logText(level, 0, text); } \
    template <typename I, logdetail::IfIndent<I> = 0>                             \
    void name(I indent, const QString& text) {                                    \
        logdetail::logText(level, static_cast<unsigned int>(indent), text);       \
    }

VEK_LOG_FUNCTION(logErrorF, LOG_ERROR)
VEK_LOG_FUNCTION(logWarningF, LOG_WARN)
VEK_LOG_FUNCTION(logInfoF, LOG_INFO)
VEK_LOG_FUNCTION(logDebugF, LOG_DEBUG)
VEK_LOG_FUNCTION(logTestF, LOG_TEST)

#undef VEK_LOG_FUNCTION

// Level bits given by the caller (CMD, send, receive, EVENT, STATE, destruct lines).
template <typename L, typename I, typename... Args, logdetail::IfIndent<L> = 0,
          logdetail::IfIndent<I> = 0>
void logMessageF(L level, I indent, const char* format, Args&&... args) {
    // An integer right after the level is the indentation: (level, 2, "n $", 7) indents by 2 and
    // formats 7, while (level, "n $", 7) uses the overload below with indentation 0.
    logdetail::logF(static_cast<unsigned int>(level), static_cast<unsigned int>(indent), format,
                    std::forward<Args>(args)...);
}

template <typename L, typename... Args, logdetail::IfIndent<L> = 0>
void logMessageF(L level, const char* format, Args&&... args) {
    logdetail::logF(static_cast<unsigned int>(level), 0, format, std::forward<Args>(args)...);
}

inline void logEmptyLine() { logdetail::logText(LOG_INFO, 0, QString()); }

}  // namespace vek
