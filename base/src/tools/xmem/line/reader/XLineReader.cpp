/*
 * Hands out the lines of a memory block, such as a mapped file, one at a time as zero-terminated
 * text in a single reused buffer. setMemory binds block and buffer, nextLine copies a line and
 * moves pCur, and seekHome rewinds. The block is borrowed and must outlive its use here; only the
 * line buffer is owned. Reads of the block run under guardedRead, and when one fails, memoryFault
 * drops the block, so nextLine returns null until setMemory binds another. all_lines_from_file
 * does the whole sequence for one file.
 */
#include "vek/XLineReader.h"

#include "vek/AbstractMemory.h"
#include "vek/ExitHandling.h"
#include "vek/QtConversions.h"
#include "vek/XFileMapper.h"
#include "vek/XUTF8_Detector.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/MappedReadGuard_inline.h"

#include <QFileInfo>

#include <cstring>
#include <new>

namespace vek {

namespace {

const char* const kSource = "tools/xmem/line/reader/XLineReader";

// A line buffer of sz + 1 bytes; null when it cannot be had.
char* allocLine(std::uint64_t sz) {
    // The bound keeps sz + 1 from wrapping or exceeding what ptrdiff_t can express.
    if (sz >= static_cast<std::uint64_t>(PTRDIFF_MAX)) return nullptr;
    return new (std::nothrow) char[sz + 1];
}

// The step of nextLine on raw pointers; reads [cur, end) and writes line. Returns the new
// read position, or null at the end.
const char* readLine(const char* cur, const char* end, char* line, std::uint64_t max) {
    if (cur >= end) return nullptr;
    const auto rest = static_cast<std::size_t>(end - cur);
    const auto* lf = static_cast<const char*>(std::memchr(cur, '\n', rest));
    if (lf == nullptr) {
        // Without a line feed up to max bytes are taken, so the terminator can land at line[max],
        // the extra byte that allocLine adds.
        const std::size_t n = rest < max ? rest : static_cast<std::size_t>(max);
        std::memcpy(line, cur, n);
        line[n] = '\0';
        return cur + n;
    }
    const auto d = static_cast<std::uint64_t>(lf - cur);
    // A line that is too long comes out in pieces of max - 1 bytes: with max 4, abcdef has d == 6
    // and gives abc, then the next call finds d == 3 and gives def.
    if (d >= max) {
        const auto n = static_cast<std::size_t>(max - 1);
        std::memcpy(line, cur, n);
        line[n] = '\0';
        return cur + n;
    }
    std::memcpy(line, cur, static_cast<std::size_t>(d));
    line[d] = '\0';
    // A carriage return is dropped only in front of a line feed; a last line without a line feed
    // keeps it.
    if (d > 0 && cur[d - 1] == '\r') line[d - 1] = '\0';
    // Stepping over the line feed means a text that ends in one yields no extra empty line.
    return lf + 1;
}

}  // namespace

XLineReader::XLineReader() = default;

XLineReader::XLineReader(const AbstractMemory& source, std::uint64_t maxLineLength) {
    setMemory(&source, maxLineLength);
}

XLineReader::~XLineReader() { delete[] pLine; }

void XLineReader::setMemory(const AbstractMemory* mem, std::uint64_t sz) {
    if (mem == nullptr) nullPointerHandling(kSource, __LINE__, QStringLiteral("mem == NULL"));
    if (sz < 2) {
        // A maximum of 1 would never advance, 0 would copy without end.
        logErrorF("XLineReader::setMemory, maxLineLength below 2, sz == $", sz);
        releaseMemory();
        return;
    }
    char* line = allocLine(sz);
    if (line == nullptr) nullPointerHandling(kSource, __LINE__, QStringLiteral("pLine == NULL"));
    // The old buffer goes only after the new one has been obtained.
    delete[] pLine;
    pLine = line;
    maxLength = sz;
    memory = mem;
    pMem = mem->mem();
    if (pMem == nullptr) nullPointerHandling(kSource, __LINE__, QStringLiteral("pMem == NULL"));
    pCur = pMem;
    pEnd = pMem + mem->length();
}

// On failure the old buffer and limit stay in use. A successful change frees the old buffer, so a
// pointer from an earlier nextLine becomes invalid, while the read position stays and the new
// limit applies from the next line on.
bool XLineReader::setMaxLineLength(std::uint64_t sz) {
    if (sz < 2) {
        logErrorF("XLineReader::setMaxLineLength, sz == $", sz);
        return false;
    }
    if (sz == maxLength) return true;
    char* line = allocLine(sz);
    if (line == nullptr) {
        logErrorF("XLineReader::setMaxLineLength, MEMORY PROBLEM, pLine == nullptr");
        return false;
    }
    delete[] pLine;
    pLine = line;
    maxLength = sz;
    return true;
}

// The returned pointer is the shared line buffer: the next successful call overwrites it, so a
// caller that keeps lines must copy them.
const char* XLineReader::nextLine() const {
    if (memory == nullptr || pCur >= pEnd) return nullptr;
    const char* next = nullptr;
    const char* cur = pCur;
    const char* end = pEnd;
    char* line = pLine;
    const std::uint64_t max = maxLength;
    if (!guardedRead(pMem, getMemorySize(), [&] { next = readLine(cur, end, line, max); })) {
        memoryFault("XLineReader::nextLine");
        return nullptr;
    }
    // The position moves only after a completed read.
    pCur = next;
    return pLine;
}

void XLineReader::seekHome() {
    if (memory == nullptr) {
        logErrorF("XLineReader::seekHome, memory == nullptr");
        return;
    }
    pCur = pMem;
}

// Positions are byte offsets, with posEnd exclusive and capped at the block size: 8 to 20 in a
// block of 10 bytes copies 2. A cut inside a multi-byte character decodes to replacement
// characters. The read position is not touched.
QString XLineReader::midString(unsigned int posStart, unsigned int posEnd) const {
    if (memory == nullptr) {
        logErrorF("XLineReader::midString, memory == nullptr");
        return QString();
    }
    if (posEnd <= posStart) {
        logErrorF("XLineReader::midString, posEnd <= posStart, $ <= $", posEnd, posStart);
        return QString();
    }
    const std::uint64_t size = getMemorySize();
    const std::uint64_t end = posEnd < size ? posEnd : size;
    if (posStart >= end) return QString();
    // The size goes into a QByteArray as an int, so anything larger must be refused before the
    // cast.
    if (end - posStart > 0x7FFFFFFF) {
        logErrorF("XLineReader::midString, range too long for a text, $ bytes", end - posStart);
        return QString();
    }
    QByteArray copy(static_cast<int>(end - posStart), Qt::Uninitialized);
    char* target = copy.data();
    const char* source = pMem + posStart;
    const auto n = static_cast<std::size_t>(end - posStart);
    if (!guardedRead(pMem, size, [&] { std::memcpy(target, source, n); })) {
        memoryFault("XLineReader::midString");
        return QString();
    }
    return QString::fromUtf8(copy);
}

XUTF8_Detector XLineReader::detect_UTF8(std::uint64_t n) const {
    XUTF8_Detector detector;
    if (memory == nullptr) {
        logErrorF("XLineReader::detect_UTF8, memory == nullptr");
        return detector;
    }
    const std::uint64_t size = getMemorySize();
    if (n > size) n = size;
    // Nothing to look at: analyze would take 0 as "read up to a NUL byte" and run past.
    if (n == 0) return detector;
    const char* p = pMem;
    if (!guardedRead(pMem, size, [&] { detector.analyze(p, n); })) {
        memoryFault("XLineReader::detect_UTF8");
        // A fresh detector, because the interrupted one may be partly filled.
        return XUTF8_Detector();
    }
    return detector;
}

// Forgets the block without freeing it, and keeps the line buffer for a later setMemory.
void XLineReader::releaseMemory() const {
    memory = nullptr;
    pMem = pCur = pEnd = nullptr;
}

QString XLineReader::memoryName() const {
    const auto* mapper = dynamic_cast<const XFileMapper*>(memory);
    return mapper != nullptr ? mapper->fileName() : QStringLiteral("memory block");
}

void XLineReader::memoryFault(const char* where) const {
    // Log first: memoryName looks at memory, which releaseMemory sets to null.
    logErrorF("$, <<<$>>> cannot be read any more (file shrunk?), reading stops", where,
              memoryName());
    releaseMemory();
}

// Bit 1 of flags skips lines that start with #, bit 2 skips empty lines, and 3 does both. The #
// must be the very first character. A line holding just CR LF counts as empty, since readLine has
// removed the carriage return.
std::vector<QString> XLineReader::all_lines_from_file(const QFileInfo& file, unsigned int flags,
                                                      std::uint64_t maxLineLength) {
    std::vector<QString> lines;
    if (maxLineLength < 2) {
        logErrorF("XLineReader::all_lines_from_file, maxLineLength below 2, sz == $",
                  maxLineLength);
        return lines;
    }
    XFileMapper mapper(file);
    // A null block has to be caught here, because setMemory would pass it to nullPointerHandling.
    if (!mapper.mapReadOnly() || mapper.mem() == nullptr) {
        logDebugF("XLineReader::all_lines_from_file, problems with '$'", qt::toString(file));
        return lines;
    }
    XLineReader reader(mapper, maxLineLength);
    while (const char* line = reader.nextLine()) {
        if ((flags & 2) != 0 && line[0] == '\0') continue;
        if ((flags & 1) != 0 && line[0] == '#') continue;
        lines.push_back(QString::fromUtf8(line));
    }
    // A read that failed part way gives nothing rather than a cut list.
    if (reader.memory == nullptr) lines.clear();
    // The collected lines are copies, so they outlive the mapping; the reader must not read after
    // this point.
    mapper.unMap();
    return lines;
}

std::vector<QString> XLineReader::all_lines_from_file(const QString& path, unsigned int flags,
                                                      std::uint64_t maxLineLength) {
    return all_lines_from_file(QFileInfo(path), flags, maxLineLength);
}

}  // namespace vek
