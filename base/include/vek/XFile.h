#pragma once
// Writes UTF-8 text lines to a file; makes random temporary file names and random numbered
// lines (test data). Lines end in a line feed.
#include "vek/BaseExport.h"

#include <QString>

#include <cstdint>

namespace vek {

namespace platform {
struct FileStream;
}

class VEK_BASE_EXPORT XFile {
public:
    enum MODE : std::int32_t {
        // Creates or truncates the file.
        WRITE = 2,
        // Creates the file, readable by its owner only; fails when anything is in its place,
        // a symbolic link included. For files in shared folders such as the temporary one.
        WRITE_NEW = 3
    };

    // Opens the file with WRITE or WRITE_NEW; any other mode opens nothing. A failure leaves
    // the object without a file (is_valid false) and an ERROR line.
    XFile(const QString& path, MODE mode);
    XFile(const XFile&) = delete;
    XFile& operator=(const XFile&) = delete;
    virtual ~XFile();

    bool is_valid() const { return fp != nullptr; }
    explicit operator bool() const { return is_valid(); }

    // The text's UTF-8 bytes up to a first zero character, with a line feed when asked;
    // true when the stream reports no error. Without a file the process ends (test
    // is_valid first).
    bool write(const QString& text, bool lineEnd);
    // A zero-terminated text; a null text or a missing file ends the process.
    bool write_cstring(const char* pData);
    // Lines 1 to lines: "%06d_" when numbered, then that many random capital letters (a
    // generator seeded from the clock). Returns true.
    bool write_random_line(unsigned letters, unsigned lines, bool numbered);

    // The temporary folder, "/", that many unpredictable capital letters and ".txt" when
    // asked. Open it with WRITE_NEW and draw another name when that fails.
    static QString createTmpFileName(unsigned letters, bool suffix);

private:
    bool writeBytes(const char* bytes, std::size_t count);

    platform::FileStream* fp = nullptr;
    QString path_;
};

}  // namespace vek
