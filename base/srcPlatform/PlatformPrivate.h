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

}  // namespace platform
}  // namespace vek
