#pragma once
// What every match of a regular expression must hold, read from its pattern: runs of literal
// characters, grouped in ways (a match holds every run of at least one way). The reading is
// conservative: a part it does not plainly understand needs nothing, and a pattern it cannot
// follow at all gives no ways.
#include "vek/BaseExport.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <vector>

namespace vek {
namespace find {

// The UTF-8 forms one character of a run may take in the text.
using RegexForms = std::vector<QByteArray>;
// Characters in a row.
using RegexRun = std::vector<RegexForms>;

struct RegexNeeds {
    std::vector<RegexRun> runs;                  // distinct, the longest first
    std::vector<std::vector<std::size_t>> ways;  // indices into runs
};

// False when no safe runs are found: the pattern is not plainly understood, its options change
// what a literal matches, a match may hold no literal at all, or there are too many runs.
// Exported for the tests only.
VEK_BASE_EXPORT bool readRegexNeeds(const QString& pattern, int options, std::size_t maxRuns,
                                    RegexNeeds& out);

}  // namespace find
}  // namespace vek
