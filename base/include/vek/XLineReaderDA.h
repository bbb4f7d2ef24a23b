#pragma once
// The line index: maps a file read-only (or takes a memory block), scans it once and keeps one
// entry per line, or per piece of a line longer than the maximum line length; any entry is
// then turned into text, and byte positions are mapped back to entries.
//
// All reads of the mapped bytes are guarded: when the file shrinks underneath, the call logs
// an ERROR line naming the file, empties the index, unmaps and answers false or empty.
#include "vek/BaseExport.h"
#include "vek/XDirectLineAccess.h"
#include "vek/XFileMapper.h"
#include "vek/XLineInfo.h"
#include "vek/XLineReader.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class QFileInfo;

namespace vek {

class AbstractMemory;
class XUTF8_Detector;

class VEK_BASE_EXPORT XLineReaderDA : public XDirectLineAccess {
public:
    // Progress of an index build: the bytes scanned so far (up to the memory size). Called on
    // the building thread between chunks of the scan, never while mapped bytes are read;
    // false cancels the build, which empties the index and makes the call answer false.
    using ProgressHook = std::function<bool(std::uint64_t bytesDone)>;

    XLineReaderDA();
    // The memory is not owned and must outlive the reader.
    XLineReaderDA(const AbstractMemory& memory, std::uint64_t maxLineLength, bool buildIndex);
    XLineReaderDA(const XLineReaderDA&) = delete;
    XLineReaderDA& operator=(const XLineReaderDA&) = delete;
    virtual ~XLineReaderDA();

    // Opens once per reader; only regular, non-empty files. True when mapped (and indexed).
    // Without an index the binary guess is made all the same (it reads the first bytes only).
    bool openFile(const QString& path, std::uint64_t maxLineLength, bool buildIndex,
                  const ProgressHook& progress = {});
    bool openFile(const QFileInfo& info, std::uint64_t maxLineLength, bool buildIndex,
                  const ProgressHook& progress = {});
    // The bytes of the file at path, already read into memory (not owned, must outlive the
    // reader): indexed as openFile would index the mapped file, without mapping it again.
    bool openFileBytes(const QString& path, const AbstractMemory& memory,
                       std::uint64_t maxLineLength, bool buildIndex);
    // Reads the given block from now on; builds no index (re_load does).
    void setMemory(const AbstractMemory& memory, std::uint64_t maxLineLength);
    // Rebuilds the index from the start with a new maximum; false when the memory is gone,
    // cannot be read any more or the build was cancelled (the index is then empty).
    bool re_load(std::uint64_t maxLineLength, const ProgressHook& progress = {});

    // The entries of bytes[0, size) as an index built with the given maximum would hold them,
    // without touching any reader: for a pool thread while a view reads lines of the same
    // bytes (which must stay mapped meanwhile, see holdBytes). headBytes above 0 stops after
    // the entry that starts at or beyond it, so the entries are the first ones of the full
    // index. The hook works as for openFile. Done, or why not (out is then empty).
    enum class Scanned { Done, Fault, Cancelled };
    static Scanned indexBytes(const char* bytes, std::uint64_t size, std::uint64_t maxLineLength,
                              std::uint64_t headBytes, const ProgressHook& progress,
                              std::vector<XLineInfo>& out, bool& wrappedExtended);
    // The first headBytes of the memory indexed (see indexBytes); false on a read fault
    // (handled as by re_load). The rest can be built elsewhere and adopted.
    bool indexHead(std::uint64_t maxLineLength, std::uint64_t headBytes);
    // Takes entries built by indexBytes over this reader's bytes with the given maximum.
    void adoptIndex(std::vector<XLineInfo>&& entries, std::uint64_t maxLineLength,
                    bool wrappedExtended);
    // While held, a read fault drops the entries but leaves the bytes mapped: another thread
    // reads them. The reader unmaps at the latest when it goes.
    void holdBytes() { bytesHeld.fetch_add(1); }
    void releaseBytes() { bytesHeld.fetch_sub(1); }

    // Bytes per chunk when a large memory is indexed in parallel on the pool (memories of at
    // least four chunks); 0 for the default of 8 MiB. The entries are the same either way.
    void setParallelChunkSize(std::uint64_t bytes);
    // Counting uses the processor's 32-byte compares where it has them; tests turn them off
    // to check the 16-byte steps on the same machine.
    static void setWideCount(bool on);

    // The number of entries an index of the whole memory would hold, counted without keeping
    // any, and the binary guess an index build makes: for a single pass over the bytes that
    // needs no index. False on a read fault, handled as by re_load (count 0).
    bool countEntries(std::uint64_t& count);
    // A guarded read of indexedBytes() by a caller failed: logged and handled as a fault of
    // the reader's own (the index is dropped and the bytes let go).
    void readFault(const char* where) { memoryFault(where); }

    // Entries from the current read position to the end, not stored.
    std::vector<XLineInfo> createLineInfos(bool wrapAtDelimiters);
    // The same with wrapping, stored; the number of entries.
    unsigned int create_internal_line_infos();
    void seekHome();
    // Unmaps; the entries stay, their text is gone.
    void closeFile();
    bool isOpen() const;

    std::uint64_t countLines() override { return arLines.size(); }
    const std::vector<XLineInfo>& lineInfos() const { return arLines; }
    std::vector<XLineInfo>::const_iterator begin() const { return arLines.begin(); }
    std::vector<XLineInfo>::const_iterator end() const { return arLines.end(); }
    // Beyond the last entry a shared default entry.
    const XLineInfo& lineInfoAt(unsigned int index) const;
    // The first entry whose [posMemory, posMemory + len] holds pos; a default entry if none.
    XLineInfo lineInfoAtRamPos(int pos) override;
    QString lineAtRamPos(int pos) override;

    // Text of an entry of the index; a binary file shows control and non-ASCII bytes as ".".
    QString lineAt(unsigned int index) override;
    // Text of any byte range described by an entry, always as UTF-8.
    QString lineAt(const XLineInfo& info) override;
    QString paragraphAt(unsigned int index) override { return lineAt(index); }
    // The entry's bytes, NUL-terminated, valid until the next call that copies a line.
    const char* cStringAt(const XLineInfo& info);
    QString midString(unsigned int posStart, unsigned int posEnd) override;

    std::uint64_t longestLine() override;
    std::uint64_t countAllBytes() override;
    const char* getMemory() const;
    // The bytes the index describes, of a mapped file or of a memory block; null without any.
    // Reads of a mapped file must be guarded.
    const char* indexedBytes() const;
    std::uint64_t getMemorySize() const { return lineReader.getMemorySize(); }
    // The longest entry an index of these bytes holds: longer lines are cut into pieces.
    std::uint64_t maxLineLength() const { return lineReader.maxLineLength(); }
    XUTF8_Detector detect_UTF8(std::uint64_t n);
    bool isWrappedUTF8Extended() const { return wrappedUtf8Extended; }
    bool isBinaryFile() const { return binaryFile; }
    // The physical line of the entry at index; -1 beyond the entries.
    int file_to_screen(unsigned int index) const;
    QString getFile() const { return fileName; }
    QString toString(bool detailed) override;

protected:
    void check_if_binary_file();
    // One entry from the current read position; false at the end. The count is not used.
    bool nextLineStruct(XLineInfo& info, bool wrapAtDelimiters, unsigned int count);

private:
    // Scans from the read position to the end into out; false on a read fault (handled:
    // logged, index dropped) or when the hook cancelled (out emptied).
    bool scanEntries(bool wrapAtDelimiters, const ProgressHook& progress,
                     std::vector<XLineInfo>& out);
    const char* copyOut(const XLineInfo& info, bool intoLineBuffer, const char* who);
    const char* checkedLineBytes(const XLineInfo& info, bool showEntry);
    bool entryInMemory(const XLineInfo& info, const char* caller, const char* tag, bool showEntry);
    // A read of the mapped bytes failed: log, drop the index, unmap.
    void memoryFault(const char* where);
    // Unmaps unless another thread holds the bytes.
    void unmapUnlessHeld();
    // Called after a read through lineReader, which forgets its memory when a read fails.
    void checkReaderFault(bool hadMemory);

    QString fileName;
    XFileMapper fileMapper;
    XLineReader lineReader;
    std::vector<XLineInfo> arLines;
    std::atomic<std::uint64_t> longestLineCache{0};
    std::atomic<bool> openedFromFile{false};
    std::atomic<int> bytesHeld{0};

public:
    // True when the first 1,024 bytes look binary; the find engine reads it directly.
    std::atomic<bool> binaryFile{false};

private:
    std::uint64_t parallelChunk = 0;
    unsigned int lineCounter = 0;
    unsigned int wrapCounter = 0;
    bool wrappedUtf8Extended = false;
    std::vector<char> copyBuffer;  // for entries longer than the line buffer
};

}  // namespace vek
