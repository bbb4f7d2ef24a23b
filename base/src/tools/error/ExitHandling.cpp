/*
 * Ends the program after an error that cannot be handled. exitApp counts down in the log, while
 * the null and bool handlers close the logger first and write straight to stdout; both ways end in
 * fatalExit with code 1. None of these returns, so the code after a failed check is not reached.
 */
#include "vek/ExitHandling.h"

#include "vek/Logger.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace vek {

QString exitVekErrorCodeToString(int code) {
    switch (code) {
    case 0: return QStringLiteral("everything OK");
    case 1: return QStringLiteral("general failure");
    case 2: return QStringLiteral("configuration problem");
    case 3: return QStringLiteral("mathematical problem");
    case 4: return QStringLiteral("file not found");
    case 5: return QStringLiteral("io problem");
    case 6: return QStringLiteral("argument problem (missing, range, ... ?)");
    case 7: return QStringLiteral("xml problem");
    case 8: return QStringLiteral("quit gui directly (debug mode)");
    case 9: return QStringLiteral("parsing problem");
    case 10: return QStringLiteral("checksum problem");
    case 30: return QStringLiteral("main helper problem");
    default: return QStringLiteral("unknown errorcode");
    }
}

void fatalExit(int code) {
    // std::_Exit runs no destructors and no atexit handlers and need not flush streams, so the
    // logger and the output buffers have to be dealt with before it.
    loggerQuit();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

void exitApp(const QString& text, unsigned int seconds) {
    // Logging has to happen before fatalExit, which closes the logger. With seconds 0 the exit
    // follows at once.
    logErrorF("$", text);
    for (unsigned int i = 0; i < seconds; ++i) {
        logWarningF("program end $ sec", seconds - i);
        xSleep(1000);
    }
    fatalExit(1);
}

void signal_handler_memory_alarm() {}

}  // namespace vek

namespace {
// One call, so the lines of two failing threads do not mix.
void printPlace(const QByteArray& head, const char* sourceFile, int line) {
    std::fprintf(stdout, "%s\n%s\nLINE:%d\n", head.constData(),
                 sourceFile != nullptr ? sourceFile : "", line);
    std::fflush(stdout);
}
}  // namespace

void nullPointerHandling(const char* sourceFile, int line, const QString& text) {
    // fatalExit calls loggerQuit again, so loggerQuit has to bear a second call.
    vek::loggerQuit();
    printPlace(QByteArray("nullptr:") + text.toUtf8(), sourceFile, line);
    std::fputs("program will exit in 5 sec\n", stdout);
    std::fflush(stdout);
    vek::xSleep(5000);
    vek::fatalExit(1);
}

void boolExpressionHandling(const char* sourceFile, int line) {
    vek::loggerQuit();
    printPlace(QByteArray("bool expression failure:"), sourceFile, line);
    std::fputs("program will exit in 5 sec\n", stdout);
    std::fflush(stdout);
    vek::xSleep(5000);
    // Needs no flush of its own, as fatalExit flushes stdout.
    std::fputs("program exit !\n", stdout);
    vek::fatalExit(1);
}
