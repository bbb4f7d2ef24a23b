/*
 * Turns numbers, sizes, times and pointers into display text, pads, shortens and quotes strings,
 * and parses sizes typed by a user. Most of the number formatters end in prf, which builds its
 * result from a printf format. Oversized requests for padding or precision are cut to a limit and
 * logged. The functions keep no state between calls, and toUpperCase is the one that changes its
 * caller's buffer.
 */
#include "vek/FormatHelpers.h"

#include "vek/inline/Logger_inline.h"

#include "TextCut.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>

namespace vek {

namespace {
constexpr unsigned int maxSpace = 1000000;
constexpr std::size_t prfBufferSize = textcut::formatBufferSize;

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A user's size as a byte count: negative, non-finite or too large values are no size.
quint64 toByteCount(double value) {
    // The negated comparison also catches NaN. The upper bound is 2^64, the first value that
    // quint64 cannot hold; converting it or anything larger would be undefined.
    if (!(value >= 0.0) || !std::isfinite(value) || value >= 18446744073709551616.0) return 0;
    return static_cast<quint64>(value);
}
}  // namespace

QString prf(const char* format, ...) {
    if (format == nullptr) return QStringLiteral("<<<prf,nullpointer>>>");
    // The bounded scan stops at the buffer size, so a format that has no terminator within that
    // range gives an empty string.
    if (strnlen(format, prfBufferSize) >= prfBufferSize) return QString();
    va_list args;
    va_start(args, format);
    QString text = textcut::cLocaleFormat(0, format, args);
    va_end(args);
    return text;
}

QString format1000(qint64 value) {
    if (value == 0) return QStringLiteral("0");
    const QString digits = QString::number(value);
    const int signLength = value < 0 ? 1 : 0;
    const int count = digits.size() - signLength;
    // The first group takes the digits left over from groups of three, or a full three if none are
    // left over. 1234567 has 7 digits, so it starts with one and gives "1.234.567". The sign is
    // not counted, which keeps -123456 at "-123.456" with no dot after the minus.
    int firstGroup = count % 3;
    if (firstGroup == 0) firstGroup = 3;
    QString result = digits.left(signLength + firstGroup);
    for (int i = signLength + firstGroup; i < digits.size(); i += 3) {
        result += QLatin1Char('.');
        result += digits.midRef(i, 3);
    }
    return result;
}

QString formatBytes(double bytes) {
    // The units are decimal and the comparison is strict, so exactly 1e9 bytes reads "1000.00 MB".
    // Values up to 1e6, including small and negative ones, end up as KB.
    if (bytes > 1e9) return prf("%2.2f GB", bytes / 1e9);
    if (bytes > 1e6) return prf("%2.2f MB", bytes / 1e6);
    return prf("%2.2f KB", bytes / 1000.0);
}

QString formatBytesMiB(double bytes) {
    if (bytes > 1073741824.0) return prf("%2.2f GiB", bytes / 1073741824.0);
    if (bytes > 1048576.0) return prf("%2.2f MiB", bytes / 1048576.0);
    return prf("%2.2f KiB", bytes / 1024.0);
}

// The value is taken as a percentage already and is not multiplied by 100. The whole part has at
// least two digits and the separator is a comma: 5.678 with 2 decimals gives "05,68".
QString formatPercent(double value, unsigned int decimals) {
    if (decimals > 6) {
        logWarningF("::formatPercent, precision > 6, reduced to 6!");
        decimals = 6;
    }
    qint64 scale = 1;
    for (unsigned int i = 0; i < decimals; ++i) scale *= 10;
    // Rounding happens once, on the scaled integer, so a carry reaches the whole part: 9.999 with
    // 2 decimals becomes 1000 and prints as "10,00".
    const double scaled = std::round(std::fabs(value) * static_cast<double>(scale));
    // The limit lies below the largest qint64, so the conversion that follows cannot overflow. NaN
    // and infinity take this branch too.
    if (!std::isfinite(scaled) || scaled >= 9.0e18) {
        // Beyond any share: plain printf form with the same comma.
        return prf("%.*f", static_cast<int>(decimals), value)
            .replace(QLatin1Char('.'), QLatin1Char(','));
    }
    const qint64 rounded = static_cast<qint64>(scaled);
    // The sign is chosen after rounding, so -0.001 with 2 decimals reads "00,00" and not "-00,00".
    const char* sign = value < 0 && rounded != 0 ? "-" : "";
    QString result = prf("%s%02lld", sign, static_cast<long long>(rounded / scale));
    if (decimals > 0)
        result +=
            prf(",%0*lld", static_cast<int>(decimals), static_cast<long long>(rounded % scale));
    return result;
}

QString formatFillZero(unsigned int width, qint64 value) {
    // The width is capped to what fits in the buffer with its terminator. It includes the minus
    // sign: width 5 and -42 give "-0042".
    const int w = static_cast<int>(std::min<unsigned int>(width, prfBufferSize - 1));
    return prf("%0*lld", w, static_cast<long long>(value));
}

QString formatFillZeroExt(unsigned int, qint64) { return QString(); }

QString formatFloat(float x) {
    if (x == 0.0f) x = 0.0f;  // -0 reads as +0.00, not "+-0.00"
    const double d = static_cast<double>(x);
    return x >= 0.0f ? prf("+%.2f", d) : prf("%.2f", d);
}

QString formatFloatAsDouble(double x, int significantDigits) {
    std::ostringstream stream;
    // The classic locale keeps the point as decimal sign and adds no digit grouping, whatever
    // global locale the program has set.
    stream.imbue(std::locale::classic());
    stream.precision(significantDigits);
    stream << x;
    return QString::fromStdString(stream.str());
}

QString formatMicrosecond_as_Sec(quint64 microseconds) {
    const quint64 rest = microseconds % 1000000;
    // The parts are seconds, milliseconds and microseconds: 1234567 gives "1,234.567". Padding to
    // three digits keeps 1000005 at "1,000.005".
    return prf("%llu,%03llu.%03llu", static_cast<unsigned long long>(microseconds / 1000000),
               static_cast<unsigned long long>(rest / 1000),
               static_cast<unsigned long long>(rest % 1000));
}

QString formatMillisecond_as_Sec(quint64 milliseconds) {
    return formatMicrosecond_as_Sec(milliseconds * 1000);
}

QString fillUpTo(const QString& text, unsigned int length) {
    if (length > maxSpace) {
        logErrorF("fillUpTo, len to big, cut to:$", maxSpace);
        length = maxSpace;
    }
    // Text that is already long enough is returned whole, never cut. This also keeps the space
    // count below from going negative.
    if (static_cast<unsigned int>(text.size()) >= length) return text;
    return text + QString(static_cast<int>(length) - text.size(), QLatin1Char(' '));
}

QString createSpace(unsigned int count) {
    if (count > maxSpace) {
        logErrorF("createSpace, countSpaces >maxSpace !, $ > $, cut to:$", count, maxSpace,
                  maxSpace);
        count = maxSpace;
    }
    return QString(static_cast<int>(count), QLatin1Char(' '));
}

QString elidedString(const QString& text, unsigned int head, unsigned int tail) {
    if (text.isEmpty()) return QString();
    // The sum is formed in 64 bits so that two large arguments cannot wrap to a small one. Past
    // this check both counts are below the text size and fit in an int. With head 3 and tail 2,
    // "abcdefghij" becomes "abc...ij".
    if (static_cast<quint64>(head) + tail >= static_cast<quint64>(text.size())) return text;
    QString result = text.left(static_cast<int>(head)) + QStringLiteral("...");
    if (tail != 0) result += text.right(static_cast<int>(tail));
    return result;
}

QString ensureStringIsQuoted(const QString& text) {
    const QChar quote(QLatin1Char('"'));
    QString result = text;
    // Both tests look at the original text, not at result. Otherwise the quote just prepended to
    // an empty string would pass for the closing one, and the result would be a single quote
    // instead of a pair.
    if (!text.startsWith(quote)) result.prepend(quote);
    if (!text.endsWith(quote)) result.append(quote);
    return result;
}

QString format_toString_arguments(const QString& text) {
    if (text.isEmpty()) return QString();
    QString result = text.trimmed();
    // Just one trailing separator is removed; the second trim takes away blanks that stood before
    // it. "a, b , " becomes "a, b".
    if (result.endsWith(QLatin1Char(',')) || result.endsWith(QLatin1Char('|'))) result.chop(1);
    return result.trimmed();
}

// Zero has no digits by this count and gives 0.
unsigned int countDigits(quint64 value) {
    unsigned int digits = 0;
    for (; value != 0; value /= 10) ++digits;
    return digits;
}

unsigned int countDigits(qint64 value) {
    // Negate in unsigned arithmetic: the lowest value has no positive counterpart.
    const quint64 magnitude =
        value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    return countDigits(magnitude);
}

// Increments the number at the end of the text, or appends "0" if it does not end in a digit.
// Leading zeros are not kept: "img007" becomes "img8".
QString createNextNumberString(const QString& text) {
    if (text.isEmpty()) return QStringLiteral("0");
    if (!isAsciiDigit(text.back())) return text + QLatin1Char('0');
    int start = text.size();
    while (start > 0 && isAsciiDigit(text.at(start - 1))) --start;
    // Incremented as decimal text, so no digit run is too long for a number type.
    QString number = text.mid(start);
    int firstNonZero = 0;
    // Stops before the last digit, so "000" shrinks to "0" and there is still a digit to
    // increment.
    while (firstNonZero < number.size() - 1 && number.at(firstNonZero) == QLatin1Char('0'))
        ++firstNonZero;
    number.remove(0, firstNonZero);
    int i = number.size() - 1;
    // Trailing nines turn to zeros and the carry moves left. If i runs below zero, all digits were
    // nines and a new leading 1 is needed: "99" becomes "00", then "100".
    for (; i >= 0 && number.at(i) == QLatin1Char('9'); --i) number[i] = QLatin1Char('0');
    if (i >= 0)
        number[i] = QChar(number.at(i).unicode() + 1);
    else
        number.prepend(QLatin1Char('1'));
    return text.left(start) + number;
}

// Zero stands for both a real size of 0 and input that could not be read, so callers cannot tell
// them apart by the result.
quint64 get_bytes_number(const QString& text) {
    if (text.size() > 30) {
        logErrorF("vek::get_bytes_number, sNum.length > 30, $ > 30, ", text.size());
        return 0;
    }
    bool ok = false;
    const double whole = text.toDouble(&ok);  // C locale, blanks around accepted
    if (ok) return toByteCount(whole);

    // A comma counts as a decimal sign, not as digit grouping. "1,5 GB" becomes "1.5 gb", splits
    // into 1.5 and "gb", and gives 1500000000.
    const QString lowered = text.toLower().replace(QLatin1Char(','), QLatin1Char('.'));
    int end = 0;
    while (end < lowered.size() &&
           (isAsciiDigit(lowered.at(end)) || lowered.at(end) == QLatin1Char('.')))
        ++end;
    if (end == 0) {
        logErrorF("vek::get_bytes_number, '$' is not a valid bytes size_range number", text);
        return 0;
    }
    // The digit run may hold several points, as in "1.2.3kb"; the conversion then fails and the
    // size is 0.
    const double number = lowered.left(end).toDouble(&ok);
    if (!ok) return 0;
    if (end == lowered.size()) return toByteCount(number);

    const QString unit = lowered.mid(end).trimmed();
    double factor = 0;
    if (unit == QLatin1String("kb"))
        factor = 1e3;
    else if (unit == QLatin1String("mb"))
        factor = 1e6;
    else if (unit == QLatin1String("gb"))
        factor = 1e9;
    else if (unit == QLatin1String("tb"))
        factor = 1e12;
    else if (unit == QLatin1String("pb"))
        factor = 1e15;
    else {
        logDebugF("vek::get_bytes_number,  unknown symbol <<<$>>>", unit);
        return 0;
    }
    return toByteCount(number * factor);
}

QString pointerString(const void* p) {
    if (p == nullptr) return QStringLiteral("0x0");
    return QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(p), 16);
}

void toUpperCase(char* buffer, quint64 count) {
    if (buffer == nullptr) return;
    // A count of 0 means up to the terminator, so the buffer must be zero-terminated in that case.
    // With an explicit count, zero bytes do not stop the loop.
    if (count == 0) count = std::strlen(buffer);
    for (quint64 i = 0; i < count; ++i) {
        if (buffer[i] >= 'a' && buffer[i] <= 'z')
            buffer[i] = static_cast<char>(buffer[i] - 'a' + 'A');
    }
}

bool checkArgsHelp(int argc, char** argv) {
    if (argv == nullptr) return false;
    for (int i = 0; i < argc; ++i) {
        // The whole argument must match, in any letter case: "--Help" does, "--help=all" does not.
        if (argv[i] != nullptr && QString::fromUtf8(argv[i]).toUpper() == QLatin1String("--HELP"))
            return true;
    }
    return false;
}

}  // namespace vek
