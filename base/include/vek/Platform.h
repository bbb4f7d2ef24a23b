#pragma once
// The few services of the operating system the framework needs: readable type names, the
// console, file deletion, process and thread ids, error texts, UTC conversion, executable path.
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

// The last identifier of a compiler type name ("vek::XPanel*" gives "XPanel"); GCC's mangled
// names are demangled first. The bool has no effect; null gives an empty text.
VEK_BASE_EXPORT QString deMangle(const char* typeName, bool flag = false);
// The whole (demangled) name; null gives an empty text.
VEK_BASE_EXPORT QString deMangleFull(const char* typeName);

// Releases the console once. There is no console window to hide on this system; the call
// only keeps the flag.
VEK_BASE_EXPORT void hideWindowsConsole();
VEK_BASE_EXPORT bool isWindowsConsoleHidden();

// Removes a file (never a folder) with an INFO line; failure logs two ERROR lines.
VEK_BASE_EXPORT bool deleteFile(const QString& path);
// Renames the entry itself (a symbolic link as the link, also a dangling one); never replaces
// an existing target. Failure logs an ERROR line.
VEK_BASE_EXPORT bool renameEntry(const QString& from, const QString& to);
// Makes the folder and every folder above it that is missing (mode 0777 less the umask).
// False when that fails; *why (when given) then names the part of the path where it failed
// and the system's reason: "'/home/u/notes': Not a directory", "'/srv/data': Permission
// denied".
VEK_BASE_EXPORT bool makeFolderPath(const QString& path, QString* why = nullptr);

VEK_BASE_EXPORT int getCurrentProcessID();
// The operating system's id of the calling thread.
VEK_BASE_EXPORT unsigned int getCurrentThreadID();

// "ERRNO == 0" when errno is 0, else the system's text of errno.
VEK_BASE_EXPORT QString getLastErrorMessage();

// Fills the nine fields (seconds, minutes, hours, day, month 0-11, years since 1900, weekday,
// day of the year, daylight flag) with the UTC conversion of seconds since 1970.
VEK_BASE_EXPORT int* toUtcRecord(const long long* seconds, int* record);

// With full the path of the running executable, else its absolute folder; "" on failure.
VEK_BASE_EXPORT QString get_exe_path(bool full);

// The process's C library locale becomes "en_US.UTF-8", or "C.UTF-8" where that one is not
// installed; numbers stay in the C form (LC_NUMERIC "C") whatever the user's locale. The
// name of the locale taken, empty when neither exists (then nothing changes).
VEK_BASE_EXPORT QString setLocaleEnglishUtf8();

}  // namespace vek
