/*
 * Reads decimal numbers from 8-bit text into double or int64_t. stof(), stof_legacy() and stoi()
 * want the whole text to be one number, with blanks or tabs allowed around it, while
 * asciiToFloat() takes the number at the start of a range and ignores what follows. A text that
 * cannot be read is reported through a marker value, which differs between the parsers. Digits are
 * gathered first; for a double the exponent is applied last, by scaleExponent().
 */
#pragma once
// Locale-free parsers of decimal numbers in 8-bit text. Each parser accumulates digit by digit in
// a fixed order, so results may differ in the last bits from the nearest double.
#include "vek/BaseExport.h"
#include "vek/inline/Logger_inline.h"
#include "vek/ExitHandling.h"

#include <QLatin1String>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>

namespace vek {

class Parser {
protected:
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }
    // A line end is not white space here, so "5\n" fails in the whole-text parsers.
    static bool is_white_space(char c) { return c == ' ' || c == '\t'; }

    // Exponent scale: whole 50s, then whole 8s, then single tens; the exponent is capped at 308.
    static double scaleExponent(double value, uint32_t expon, bool negative, double sign) {
        // 1e308 still fits a double, so s stays finite. With an infinite s, a value of 0 would
        // turn into a NaN instead of staying 0.
        if (expon > 308) expon = 308;
        double s = 1.0;
        // An exponent of 61 is split into one 1e50, one 1e8 and three tens.
        for (; expon >= 50; expon -= 50) s *= 1e50;
        for (; expon >= 8; expon -= 8) s *= 1e8;
        for (; expon > 0; --expon) s *= 10.0;
        return negative ? value / s * sign : value * s * sign;
    }
};

class VEK_BASE_EXPORT FloatParser : public Parser {
public:
    // Returned by asciiToFloat(). It never equals itself, so test it with std::isnan(); the marker
    // of stof() below is compared with ==.
    static constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
    // Not an IEEE NaN: the smallest positive normal double marks a failed stof.
    static constexpr double NaN = 2.2250738585072014e-308;
    static inline std::atomic<bool> DEBUG_PARSE{false};

    static double stof(const char* text) {
        if (!text)
            nullPointerHandling("parsing/parser_inline", __LINE__, QStringLiteral("c_str == NULL"));
        return parseWhole(text, false);
    }

    // Also reads an exponent written without the letter: "1.5-3" is 0.0015.
    static double stof_legacy(const char* text) {
        if (!text)
            nullPointerHandling("parsing/parser_inline", __LINE__, QStringLiteral("c_str == NULL"));
        return parseWhole(text, true);
    }

    static double asciiToFloat(const char* p) {
        if (!p) nullPointerHandling("parsing/parser_inline", __LINE__, QStringLiteral("p == NULL"));
        return asciiToFloat(p, p + std::strlen(p));
    }

    // Reads from p up to pEnd and stops at the first character that does not fit.
    static double asciiToFloat(const char* p, const char* pEnd) {
        if (!p) nullPointerHandling("parsing/parser_inline", __LINE__, QStringLiteral("p == NULL"));
        if (!pEnd)
            nullPointerHandling("parsing/parser_inline", __LINE__, QStringLiteral("pEnd == NULL"));
        // Read once, so that one call traces either throughout or not at all.
        const bool trace = DEBUG_PARSE.load();
        // pEnd must lie within the text: no terminating zero before it.
        if (reinterpret_cast<uintptr_t>(pEnd) < reinterpret_cast<uintptr_t>(p) ||
            std::memchr(p, 0, static_cast<size_t>(pEnd - p)) != nullptr) {
            if (trace) logErrorF("FloatParser::asciiToFloat, pEnd not valid !");
            return NOT_A_NUMBER;
        }
        if (trace) debugPrint(p, pEnd);

        while (p < pEnd && is_white_space(*p)) ++p;
        double sign = 1.0;
        if (p < pEnd && *p == '-') {
            sign = -1.0;
            ++p;
        } else if (p < pEnd && *p == '+') {
            ++p;
        }
        // Reached by an empty range, by blanks alone and by a lone sign.
        if (p >= pEnd) {
            if (trace) logErrorF("FloatParser::asciiToFloat, p >= pEnd");
            return NOT_A_NUMBER;
        }
        // Digits are not required from here on: ".5" gives 0.5, and a text such as "abc" gives 0,
        // not NOT_A_NUMBER.
        double value = 0.0;
        while (p < pEnd && is_digit(*p)) value = value * 10.0 + (*p++ - '0');
        if (trace) logDebugF("FloatParser::asciiToFloat, value before '.' is:$", value);
        // *p may be read below only while p is before pEnd, hence this return and the one after
        // the fraction.
        if (p == pEnd) return sign * value;
        // A comma also counts as the decimal point: "1,5" gives 1.5 here, while stof() rejects it.
        if (*p == '.' || *p == ',') {
            ++p;
            double f = 10.0;
            while (p < pEnd && is_digit(*p)) {
                // For "0.25" this adds 2 / 10 and then 5 / 100.
                value += (*p++ - '0') / f;
                f *= 10.0;
            }
            if (p == pEnd) return sign * value;
        }
        // Any other character ends the number, so "12px" gives 12.
        if (*p != 'E' && *p != 'e') return sign * value;
        ++p;
        bool negative = false;
        if (p < pEnd && *p == '-') {
            negative = true;
            ++p;
            if (trace) logDebugF("FloatParser::asciiToFloat, found '-'");
        } else if (p < pEnd && *p == '+') {
            ++p;
            if (trace) logDebugF("FloatParser::asciiToFloat, found '+'");
        }
        // Stays 0 when no digit follows the letter, so "2E" gives 2.
        uint32_t expon = 0;
        while (p < pEnd && is_digit(*p)) expon = expon * 10u + static_cast<uint32_t>(*p++ - '0');
        if (trace) logDebugF("FloatParser::asciiToFloat, expon: $", expon);
        return scaleExponent(value, expon, negative, sign);
    }

private:
    // Needs no end pointer: the terminating zero is neither a digit nor a blank, so each loop
    // stops at it.
    static double parseWhole(const char* p, bool legacy) {
        while (is_white_space(*p)) ++p;
        double sign = 1.0;
        if (*p == '+') {
            ++p;
        } else if (*p == '-') {
            sign = -1.0;
            ++p;
        }
        // Set by a digit on either side of the point: "5." and ".5" are numbers, "." and "-" are
        // not.
        bool digits = false;
        double value = 0.0;
        while (is_digit(*p)) {
            value = value * 10.0 + (*p++ - '0');
            digits = true;
        }
        if (*p == '.') {
            ++p;
            double f = 10.0;
            while (is_digit(*p)) {
                value += (*p++ - '0') / f;
                f *= 10.0;
                digits = true;
            }
        }
        if (!digits) return NaN;
        bool hasExponent = false;
        bool negative = false;
        if (*p == 'E' || *p == 'e') {
            hasExponent = true;
            ++p;
            if (*p == '+') {
                ++p;
            } else if (*p == '-') {
                negative = true;
                ++p;
            }
        } else if (legacy && (*p == '+' || *p == '-')) {
            // The sign itself starts the exponent. For "1.5-3" the value 1.5 is divided by 1000;
            // without legacy the "-" is left over and the result is NaN.
            hasExponent = true;
            negative = *p == '-';
            ++p;
        }
        uint32_t expon = 0;
        if (hasExponent) {
            while (is_digit(*p)) expon = expon * 10u + static_cast<uint32_t>(*p++ - '0');
        }
        while (is_white_space(*p)) ++p;
        // Anything left after the trailing blanks makes the whole text fail, as in "1.5 3".
        if (*p != 0) return NaN;
        return hasExponent ? scaleExponent(value, expon, negative, sign) : value * sign;
    }

    // Trace only: one static buffer, not for concurrent callers.
    static void debugPrint(const char* p, const char* pEnd) {
        static char buffer[4096];
        std::memset(buffer, 0, sizeof(buffer));
        size_t len = static_cast<size_t>(pEnd - p);
        // 4087 bytes of text and the 9 of the overflow mark fill the 4096 bytes exactly.
        if (len > 4087) {
            std::memcpy(buffer, p, 4087);
            std::memcpy(buffer + 4087, " OVERFLOW", 9);
            len = 4096;  // the buffer is full: no terminating zero, so log by length
        } else {
            std::memcpy(buffer, p, len);
        }
        logDebugF("FloatParser - DEBUG '$'", QString::fromLatin1(buffer, static_cast<int>(len)));
    }
};

class VEK_BASE_EXPORT IntegerParser : public Parser {
public:
    // The smallest int64_t doubles as the failure marker, so "-9223372036854775808" cannot be told
    // from a failed parse.
    static constexpr int64_t NaN = std::numeric_limits<int64_t>::min();

    // Overflow wraps (computed unsigned, so the wrap is defined).
    static int64_t stoi(const char* text) {
        if (!text)
            nullPointerHandling("parsing/parser_inline", __LINE__, QStringLiteral("c_str == NULL"));
        const char* p = text;
        while (is_white_space(*p)) ++p;
        bool negative = false;
        if (*p == '+') {
            ++p;
        } else if (*p == '-') {
            negative = true;
            ++p;
        }
        bool digits = false;
        uint64_t value = 0;
        while (is_digit(*p)) {
            value = value * 10u + static_cast<uint64_t>(*p++ - '0');
            digits = true;
        }
        while (is_white_space(*p)) ++p;
        // An empty text, a lone sign and "12a" all end here.
        if (!digits || *p != 0) return NaN;
        // Negated while unsigned: for "-5" the result is 2^64 - 5, which becomes -5 as int64_t.
        return static_cast<int64_t>(negative ? 0u - value : value);
    }
};

}  // namespace vek
