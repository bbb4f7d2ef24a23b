/*
 * Wraps Linux and glibc calls for type names, files and folders, process data, time records and
 * the locale. Paths go from QString through QFile::encodeName to the system call, and a failed
 * file operation is put into words by errnoText. deleteFile and renameEntry log that text and
 * return false, while makeFolderPath hands it to its caller. Logging and later calls may change
 * errno, so it is copied before they run.
 */
#include "vek/Platform.h"

#include "PlatformPrivate.h"
#include "vek/inline/Logger_inline.h"

#include <QFile>
#include <QFileInfo>

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <clocale>
#include <ctime>
#include <memory>
#include <string>

namespace vek {

namespace {

std::atomic<bool> consoleReleased{false};

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// GCC's typeid names are mangled ("N3vek6XPanelE"); other texts pass unchanged.
std::string demangled(const char* name) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so its owner releases it with std::free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> result(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    if (status == 0 && result) return std::string(result.get());
    return std::string(name);
}

// Copies the std::tm values unchanged, so months count from 0 and years from 1900: 1 January 1970
// gives record[3] = 1, record[4] = 0 and record[5] = 70. The record needs room for nine ints.
void fillRecord(const std::tm& t, int* record) {
    record[0] = t.tm_sec;
    record[1] = t.tm_min;
    record[2] = t.tm_hour;
    record[3] = t.tm_mday;
    record[4] = t.tm_mon;
    record[5] = t.tm_year;
    record[6] = t.tm_wday;
    record[7] = t.tm_yday;
    record[8] = t.tm_isdst;
}

}  // namespace

// Reduces a type to its last name: "vek::XPanel*" is cut before the star, then searched backwards
// to the colon, which leaves "XPanel". Null gives a null string.
QString deMangle(const char* typeName, bool) {
    if (typeName == nullptr) return QString();
    char buffer[2048] = {};
    // Copying one byte less than the buffer holds keeps the final zero in place; a longer name is
    // cut at 2047 bytes.
    std::strncpy(buffer, demangled(typeName).c_str(), sizeof(buffer) - 1);
    const int length = int(std::strlen(buffer));
    int end = length;  // the text is buffer[0, end)
    if (const char* star = std::strchr(buffer, '*')) {
        int i = int(star - buffer) - 1;
        while (i > 0 && !isNameChar(buffer[i])) --i;
        if (i <= 0) return QString::fromUtf8(buffer);
        end = i + 1;
    }
    for (int i = end - 1; i > 0; --i) {
        const char c = buffer[i];
        if (c == ' ' || c == '\t' || c == ':')
            return QString::fromUtf8(buffer + i + 1, end - i - 1);
    }
    return QString::fromUtf8(buffer, end);
}

QString deMangleFull(const char* typeName) {
    if (typeName == nullptr) return QString();
    return QString::fromStdString(demangled(typeName));
}

// Only sets the flag that isWindowsConsoleHidden reports; no window is touched.
void hideWindowsConsole() { consoleReleased.store(true); }

bool isWindowsConsoleHidden() { return consoleReleased.load(); }

bool deleteFile(const QString& path) {
    logInfoF("Tools_Win64::deleteFile, '$'", path);
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    // unlink never removes a folder (remove would take an empty one).
    if (::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
        // unlink is not called for a folder, so errno is set by hand for the shared reporting
        // below. To lstat a link to a folder is a link, so the link itself gets removed.
        errno = EISDIR;
    } else if (::unlink(name.constData()) == 0) {
        return true;
    }
    const int error = errno;
    logErrorF("file_tools::deleteFile not working for '$' ", path);
    const QString text = platform::errnoText(error);
    if (text.isEmpty()) {
        logErrorF("errno:$", error);
    } else {
        logErrorF("errno:$ => $", error, text);
    }
    return false;
}

bool renameEntry(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    struct stat info;
    int error = 0;
    // lstat: a dangling link in the way is an existing target too.
    if (::lstat(target.constData(), &info) == 0) {
        // RENAME_NOREPLACE below makes the kernel refuse a target that appears after this check.
        error = EEXIST;
    } else if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                           RENAME_NOREPLACE) == 0) {
        return true;
    } else {
        error = errno;
        // File systems without the no-replace form: the check above stands in for it.
        if ((error == EINVAL || error == ENOSYS) &&
            ::rename(source.constData(), target.constData()) == 0)
            return true;
        // Arriving here with one of these codes means the plain rename ran and failed as well, so
        // its errno is the one to report.
        if (error == EINVAL || error == ENOSYS) error = errno;
    }
    logErrorF("renameEntry, '$' -> '$': $", from, to, platform::errnoText(error));
    return false;
}

bool makeFolderPath(const QString& path, QString* why) {
    const QByteArray name = QFile::encodeName(path);
    const auto failed = [why](const QByteArray& part, int error) {
        if (why != nullptr)
            *why =
                QStringLiteral("'%1': %2").arg(QFile::decodeName(part), platform::errnoText(error));
        return false;
    };
    if (name.isEmpty()) return failed(name, ENOENT);
    // Each part from the top down: the first one that is no folder, or cannot be made, is
    // the one to name (mkdir below a file would only say "Not a directory" for its child).
    for (int end = name.indexOf('/', 1);; end = name.indexOf('/', end + 1)) {
        // For "/a/b" the parts are "/a" and then "/a/b"; the search starts at 1, so the leading
        // slash makes no part of its own.
        const QByteArray part = end < 0 ? name : name.left(end);
        struct stat info;
        // A part that ends in a slash comes from "a//b", a trailing slash or "/" alone and names
        // no further folder.
        if (!part.endsWith('/') && !part.isEmpty()) {
            if (::stat(part.constData(), &info) == 0) {
                if (!S_ISDIR(info.st_mode)) return failed(part, ENOTDIR);
            } else if (errno != ENOENT) {
                return failed(part, errno);
            } else if (::mkdir(part.constData(), 0777) != 0) {
                // Saved because the stat below may overwrite errno.
                const int error = errno;
                // Made meanwhile by someone else: fine when it is a folder.
                if (error != EEXIST || ::stat(part.constData(), &info) != 0 ||
                    !S_ISDIR(info.st_mode))
                    return failed(part, error == EEXIST ? ENOTDIR : error);
            }
        }
        if (end < 0) return true;
    }
}

int getCurrentProcessID() { return int(::getpid()); }

unsigned int getCurrentThreadID() { return static_cast<unsigned int>(::syscall(SYS_gettid)); }

QString getLastErrorMessage() {
    const int error = errno;
    if (error == 0) return QStringLiteral("ERRNO == 0");
    if (error == ETIMEDOUT) {
        logWarningF(" - da timeout ! -");
        logWarningF(" - da timeout X ! -");
    }
    return platform::errnoText(error);
}

// Returns record even when nothing was written: after a null argument or a year beyond the range
// of std::tm its contents stay as they were.
int* toUtcRecord(const long long* seconds, int* record) {
    if (seconds == nullptr || record == nullptr) return record;
    const std::time_t t = static_cast<std::time_t>(*seconds);
    std::tm result{};
    if (::gmtime_r(&t, &result) != nullptr) fillRecord(result, record);
    return record;
}

QString get_exe_path(bool full) {
    char buffer[4096] = {};
    // readlink adds no terminating zero, so n alone gives the length.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return QString();
    const QString path = QFile::decodeName(QByteArray(buffer, int(n)));
    return full ? path : QFileInfo(path).absolutePath();
}

namespace platform {

// Works like toUtcRecord but in the local time zone, so the hour, the day and the daylight saving
// entry can differ.
int* toLocalRecord(const long long* seconds, int* record) {
    if (seconds == nullptr || record == nullptr) return record;
    const std::time_t t = static_cast<std::time_t>(*seconds);
    std::tm result{};
    if (::localtime_r(&t, &result) != nullptr) fillRecord(result, record);
    return record;
}

QString errnoText(int errorNumber) {
    char buffer[512] = {};
    // GNU strerror_r returns the text, which may or may not be in the buffer.
    const char* text = ::strerror_r(errorNumber, buffer, sizeof(buffer));
    return text != nullptr ? QString::fromLocal8Bit(text) : QString();
}

}  // namespace platform

// Changes the locale of the whole process. The first name that is installed wins; with neither,
// the locale stays as it was and the result is a null string.
QString setLocaleEnglishUtf8() {
    for (const char* name : {"en_US.UTF-8", "C.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            // LC_ALL has just set the number format too, so this must follow it to keep the dot as
            // decimal point.
            std::setlocale(LC_NUMERIC, "C");
            return QString::fromLatin1(name);
        }
    }
    return QString();
}

}  // namespace vek
