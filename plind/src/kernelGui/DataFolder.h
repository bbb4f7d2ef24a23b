#pragma once
// The folder of the program's configuration, made at the start. Without it the program cannot
// run: the start ends, and says which folder and why where the user looks.
#include <QString>

namespace vek {

enum class SaidOn { StandardError, StandardOutput };

// Makes the folder (and those above it) when missing. When that fails the process ends with
// exit code 1 after a 3 s pause, once the line `said` (which names the folder) with the part of
// the path that failed and the system's reason went to the console (standard error unless
// stream says otherwise), to the log when it runs, and into a box where a display is.
void requireDataFolder(const QString& folder, const QString& said,
                       SaidOn stream = SaidOn::StandardError);

}  // namespace vek
