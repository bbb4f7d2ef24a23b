#pragma once
// Operating-system services used only inside base.
#include "vek/BaseExport.h"

#include <QString>

namespace vek {
namespace platform {

// Local-time conversion of seconds since 1970 into the nine fields of toUtcRecord.
VEK_BASE_EXPORT int* toLocalRecord(const long long* seconds, int* record);
// The system's text of an error number; empty when it has none.
VEK_BASE_EXPORT QString errnoText(int errorNumber);

// Replaces the process image by the program at path (execve: no PATH lookup; a null envp
// passes an empty environment). Returns only on failure: the call's result, with errno in
// errorNumber. Buffered standard output is flushed first.
VEK_BASE_EXPORT int replaceProcess(const char* path, char* const* argv, char* const* envp,
                                   int& errorNumber);
// A path that starts the running executable again, even after a change of folder or when
// argv[0] was a relative path.
VEK_BASE_EXPORT QString runningExecutable();

}  // namespace platform
}  // namespace vek
