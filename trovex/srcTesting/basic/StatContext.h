#pragma once
// The console tool "stat": counts the characters or words of one text file and logs a ranked
// frequency list with a summary line.
namespace vek {
class Kernel;
}

namespace testTrovex {

// The exit code: 0 listing made, 1 file not indexed or unknown mode, 4 file missing, 6 keys.
int stat(vek::Kernel& kernel);

}  // namespace testTrovex
