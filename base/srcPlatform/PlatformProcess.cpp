// Replacement of the running process.
#include "PlatformPrivate.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vek {
namespace platform {

int replaceProcess(const char* path, char* const* argv, char* const* envp, int& errorNumber) {
    // Output still buffered would vanish with the process image that execve discards. The null
    // argument flushes all open output streams, so files being written through stdio are covered
    // too.
    std::fflush(nullptr);
    char* const emptyEnvironment[] = {nullptr};
    const int result =
        ::execve(path != nullptr ? path : "", argv, envp != nullptr ? envp : emptyEnvironment);
    errorNumber = errno;
    return result;
}

QString runningExecutable() { return QStringLiteral("/proc/self/exe"); }

}  // namespace platform
}  // namespace vek
