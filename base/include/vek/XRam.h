#pragma once
// A mark: a range of UTF-8 bytes of a text file with a colour, an active flag and a category.
// Every hit of a search travels as one.
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

struct XLineInfo;

namespace find {

struct VEK_BASE_EXPORT XRam {
    static constexpr quint32 COLOR_BG_DEFAULT = 0xff73d216;  // opaque green

    enum Category : qint32 {
        SEARCH_RESULT = 10,      // a hit of a term or a regular expression
        SEARCH_RESULT_NOT = 11,  // a paragraph or sentence that passed by a missing negated term
        CHAR = 20,
        WORD = 30,
        LINE = 40,
        SENTENCE = 45,
        PARAGRAPH = 50,
    };

    qint32 start = -1;  // first marked byte
    qint32 end = -1;    // for hits the byte after the last marked byte
    quint32 color = COLOR_BG_DEFAULT;
    bool active = false;
    qint32 category = SEARCH_RESULT;

    bool isValid() const { return start >= 0 && end > 0; }
    explicit operator bool() const { return isValid(); }
    void setInvalid() {
        start = -1;
        end = -1;
    }
    void reset() { setInvalid(); }

    qint32 len() const { return end - start; }
    bool isInRange(qint32 pos) const { return start <= pos && pos <= end; }
    bool contains_range(qint32 a, qint32 b) const { return isInRange(a) && isInRange(b); }
    // True when the mark and the entry's bytes (both ends included) overlap.
    bool intersects(const XLineInfo& entry) const;

    // Range and colour; the active flag and the category stay.
    void set_mark_contents(const XRam& other) {
        start = other.start;
        end = other.end;
        color = other.color;
    }

    // Only the range counts.
    bool isEquals(const XRam& other) const { return start == other.start && end == other.end; }
    bool operator==(const XRam& other) const { return isEquals(other); }
    bool operator!=(const XRam& other) const { return !isEquals(other); }

    bool is_category(qint32 c) const { return category == c; }
    bool is_search_result() const { return category == SEARCH_RESULT; }
    bool is_search_result_NOT() const { return category == SEARCH_RESULT_NOT; }
    bool is_category_char() const { return category == CHAR; }
    bool is_category_word() const { return category == WORD; }
    bool is_category_line() const { return category == LINE; }
    bool is_category_sentence() const { return category == SENTENCE; }
    bool is_category_paragraph() const { return category == PARAGRAPH; }

    QString asShortForm() const;  // "{ 10/15=6 }", "{ NOT - 10/15=6 }", "{}"
    QString toString() const;
};

}  // namespace find
}  // namespace vek
