#pragma once
// Template members of the log messages; included by "vek/LogMessage.h".
#include "vek/LogMessage.h"  // on its own too, so the header stands alone
#include "vek/XStringStream.h"

#include <utility>

namespace vek {

template <typename... Args>
LogMessageString::LogMessageString(const char* format, Args&&... args)
    : LogMessage(LOG_DEBUG), text_(xprintF(format, std::forward<Args>(args)...)) {}

}  // namespace vek
