#pragma once
// Level bits of log messages (low half of the flag word) and the library id of base (high half).

namespace vek {

enum LogLevel : unsigned int {
    LOG_FATAL = 0x2,
    LOG_ERROR = 0x4,
    LOG_WARN = 0x8,
    LOG_INFO = 0x10,
    LOG_DEBUG = 0x20,
    LOG_TEST = 0x40,
    LOG_CMD = 0x80,
    LOG_SEND = 0x100,
    LOG_RECEIVE = 0x200,
    LOG_EVENT = 0x400,
    LOG_STATE = 0x800,
    LOG_DESTRUCT = 0x1000,
    LOG_ALL = 0x1FFE,
};

// The id of base in the high half of every message handed over through the entry.
constexpr unsigned int LOG_LIBRARY_BASE = 100;

}  // namespace vek
