/*
 * Judges whether a file is text from its first 1024 bytes at most. The path must name an existing,
 * non-empty regular file, which is then mapped read-only and scanned inside guardedRead; failing
 * any of these steps gives false.
 */
#include "vek/IsTextFile.h"

#include "vek/XFileMapper.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/MappedReadGuard_inline.h"

#include <QFileInfo>

#include <cstring>

namespace vek {

namespace {

bool looksLikeText(const unsigned char* p, std::uint64_t n) {
    // The test n > 8 guarantees the 9 bytes that the longer comparison reads.
    if (n > 8 && (std::memcmp(p, "<!xml", 5) == 0 || std::memcmp(p, "<!DOCTYPE", 9) == 0))
        return true;
    for (std::uint64_t i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        // One control byte other than backspace, tab, line feed or carriage return settles the
        // answer. Bytes from 0x80 up pass, so UTF-8 counts as text, while "A" in UTF-16 fails on
        // its zero byte.
        if (b < 0x20 && b != 0x08 && b != 0x09 && b != 0x0A && b != 0x0D) return false;
    }
    return true;
}

}  // namespace

bool is_text_file(const QFileInfo& info) {
    const QString path = info.absoluteFilePath();
    if (!info.exists()) {
        logDebugF("file_tools::is_text_file, <<<$>>> does not exist", path);
        return false;
    }
    if (!info.isFile()) {
        logDebugF("file_tools::is_text_file, <<<$>>> ist not a file", path);
        return false;
    }
    if (info.size() == 0) {
        logDebugF("file_tools::is_text_file, <<<$>>> file length == 0", path);
        return false;
    }
    XFileMapper mapper(path);
    const char* p = mapper.mapReadOnly() ? mapper.mem() : nullptr;
    if (p == nullptr) {
        logDebugF("file_tools::is_text_file, <<<$>>> cannot open", path);
        return false;
    }
    const std::uint64_t size = mapper.mappedLength();
    const std::uint64_t n = size < 1024 ? size : 1024;
    bool text = false;
    if (!guardedRead(p, size,
                     [&] { text = looksLikeText(reinterpret_cast<const unsigned char*>(p), n); })) {
        logErrorF("file_tools::is_text_file, <<<$>>> cannot be read any more (file shrunk?)", path);
        return false;
    }
    return text;
}

bool is_text_file(const QString& path) { return is_text_file(QFileInfo(path)); }

}  // namespace vek
