#pragma once
// The text-file test of the previews: whether the first KiB of a file looks like text.
#include "vek/BaseExport.h"

class QFileInfo;
class QString;

namespace vek {

// False for a missing, non-regular or empty file and for a control byte other than
// backspace, tab, LF and CR in the first 1,024 bytes; "<!xml" and "<!DOCTYPE" starts count as
// text at once. Reads at most 1,024 bytes, through a mapping.
VEK_BASE_EXPORT bool is_text_file(const QFileInfo& info);
VEK_BASE_EXPORT bool is_text_file(const QString& path);

}  // namespace vek
