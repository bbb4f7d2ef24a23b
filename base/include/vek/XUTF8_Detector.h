#pragma once
// UTF-8 statistics of a byte buffer (ASCII bytes, well-formed 2-, 3- and 4-byte sequences,
// line feeds, byte order mark) with the dominant kind; and the UTF-8 form of one character.
#include "vek/BaseExport.h"

#include <QChar>
#include <QString>

#include <cstdint>

namespace vek {

class VEK_BASE_EXPORT XUTF8_Detector {
public:
    struct UTF_TYPE {
        enum Utf {
            UTF_NOT_DETECTED = 0,
            ASCII_ENCODED = 1,
            BYTE2_ENCODED = 2,
            BYTE3_ENCODED = 3,
            BYTE4_ENCODED = 4
        };
    };

    // Replaces the counts of an earlier analysis. n 0 reads p as a NUL-terminated text;
    // otherwise only the bytes before the first NUL byte among the first n count.
    void analyze(const unsigned char* p, std::uint64_t n);
    void analyze(const char* p, std::uint64_t n) {
        analyze(reinterpret_cast<const unsigned char*>(p), n);
    }

    unsigned int countAscii() const { return nAscii; }
    unsigned int count2ByteEncodings() const { return nByte2; }
    unsigned int count3ByteEncodings() const { return nByte3; }
    unsigned int count4ByteEncodings() const { return nByte4; }
    unsigned int countLineFeeds() const { return nLineFeeds; }
    unsigned int countBytes() const { return nBytes; }
    unsigned int count_detected_characters() const { return nAscii + nByte2 + nByte3 + nByte4; }
    unsigned int count_un_detected_bytes() const { return nBytes - count_detected_characters(); }

    bool isAsciiType() const { return nAscii > 0; }
    bool is2BytesType() const { return nByte2 > 0; }
    bool is3BytesType() const { return nByte3 > 0; }
    bool is4BytesType() const { return nByte4 > 0; }
    bool is_urf8_bom() const { return hasBOM; }
    bool isValid() const { return true; }

    // Ties go to the shorter sequence length.
    UTF_TYPE::Utf getTheMostSignifcantType() const;
    // Bytes per character of the dominant kind, 1 to 4 (1 when nothing was detected).
    int get_factor_for_gui() const;

    QString toString() const;
    static QString utfTypeToString(UTF_TYPE::Utf type);

    // b can begin a well-formed sequence: 00-7F, C2-DF, E0-EF, F0-F4.
    static bool matchFirstByteOfSequences(unsigned char b) {
        return b < 0x80 || (b >= 0xC2 && b <= 0xF4);
    }

private:
    unsigned int nAscii = 0;
    unsigned int nByte2 = 0;
    unsigned int nByte3 = 0;
    unsigned int nByte4 = 0;
    unsigned int nLineFeeds = 0;
    unsigned int nBytes = 0;
    bool hasBOM = false;
};

// One character with its UTF-8 bytes as hex text and as one big-endian number.
class VEK_BASE_EXPORT XUtf8_Info {
public:
    QChar ch;
    QString hex;            // "C3 A9 " for e with acute accent
    unsigned int code = 0;  // 0xC3A9 for the same

    void decode();
    QString toHTML() const;  // "&#233;"
    QString toString() const;
};

}  // namespace vek
