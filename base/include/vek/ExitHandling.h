#pragma once
// Exit codes and the orderly ends of the process. Every end goes through one fatal path: the
// log is stopped, standard streams are flushed and the process ends with _Exit, so no static
// destructor runs while other threads still work.
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

enum VekExitCode {
    EXIT_VEK_OK = 0,
    EXIT_VEK_GENERAL = 1,
    EXIT_VEK_CONFIGURATION = 2,
    EXIT_VEK_MATH = 3,
    EXIT_VEK_FILE_NOT_FOUND = 4,
    EXIT_VEK_IO = 5,
    EXIT_VEK_ARGUMENT = 6,
    EXIT_VEK_XML = 7,
    EXIT_VEK_QUIT_GUI = 8,
    EXIT_VEK_PARSING = 9,
    EXIT_VEK_CHECKSUM = 10,
    EXIT_VEK_HELP = 20,
    EXIT_VEK_MAIN_HELPER = 30
};

// The text of an exit code ("unknown errorcode" for codes without one).
VEK_BASE_EXPORT QString exitVekErrorCodeToString(int code);

// Logs the text, counts down the seconds in the log and ends the process with code 1.
[[noreturn]] VEK_BASE_EXPORT void exitApp(const QString& text, unsigned int seconds);

// The fatal path: stops the logger, flushes standard output and error, ends with the code.
[[noreturn]] VEK_BASE_EXPORT void fatalExit(int code);

// Installs the handler for the system's low-memory alarm; this system sends none, so there is
// nothing to install. Programs call it first in main.
VEK_BASE_EXPORT void signal_handler_memory_alarm();

}  // namespace vek

// Broken invariants: print the place, wait 5 seconds and end the process with code 1.
// Callers that pass a fixed source name and line keep the place their message has always named;
// everywhere else VEK_NULL_FATAL passes the real file and line.
[[noreturn]] VEK_BASE_EXPORT void nullPointerHandling(const char* sourceFile, int line,
                                                      const QString& text);
#define VEK_NULL_FATAL(text) ::nullPointerHandling(__FILE__, __LINE__, text)
[[noreturn]] VEK_BASE_EXPORT void boolExpressionHandling(const char* sourceFile, int line);
