#pragma once
// Display forms of numbers, sizes, durations and short texts for log lines, status bars and
// result tables. Numbers are always written with a point, whatever the user's locale.
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

VEK_BASE_EXPORT QString format1000(qint64 value);      // 1234567 -> "1.234.567"
VEK_BASE_EXPORT QString formatBytes(double bytes);     // "%2.2f GB", "MB" or "KB"
VEK_BASE_EXPORT QString formatBytesMiB(double bytes);  // "%2.2f GiB", "MiB" or "KiB"
VEK_BASE_EXPORT QString formatPercent(double value, unsigned int decimals);   // "05,5"
VEK_BASE_EXPORT QString formatFillZero(unsigned int width, qint64 value);     // "000042"
VEK_BASE_EXPORT QString formatFillZeroExt(unsigned int width, qint64 value);  // always ""
VEK_BASE_EXPORT QString formatFloat(float x);                                 // "+1.50"
VEK_BASE_EXPORT QString formatFloatAsDouble(double x, int significantDigits);
VEK_BASE_EXPORT QString formatMicrosecond_as_Sec(quint64 microseconds);  // "1,234.567"
VEK_BASE_EXPORT QString formatMillisecond_as_Sec(quint64 milliseconds);

VEK_BASE_EXPORT QString fillUpTo(const QString& text, unsigned int length);
VEK_BASE_EXPORT QString createSpace(unsigned int count);
VEK_BASE_EXPORT QString elidedString(const QString& text, unsigned int head, unsigned int tail);
VEK_BASE_EXPORT QString ensureStringIsQuoted(const QString& text);
VEK_BASE_EXPORT QString format_toString_arguments(const QString& text);

VEK_BASE_EXPORT unsigned int countDigits(qint64 value);
VEK_BASE_EXPORT unsigned int countDigits(quint64 value);
VEK_BASE_EXPORT QString createNextNumberString(const QString& text);  // "item9" -> "item10"

// A size typed by the user ("1500", "1,5 MB", "2 gb"); 0 for anything that is not a size
// from 0 up that fits 64 bits.
VEK_BASE_EXPORT quint64 get_bytes_number(const QString& text);

VEK_BASE_EXPORT QString pointerString(const void* p);

// printf into a 4096-byte buffer (a longer result is cut at a character boundary), read as
// UTF-8. Only literal formats: outside text goes in as a "%s" argument.
VEK_BASE_EXPORT QString prf(const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);

// ASCII a-z to A-Z in place; a count of 0 converts up to the terminating zero byte.
VEK_BASE_EXPORT void toUpperCase(char* buffer, quint64 count);

// True when any argument is "--HELP" in any letter case.
VEK_BASE_EXPORT bool checkArgsHelp(int argc, char** argv);

}  // namespace vek
