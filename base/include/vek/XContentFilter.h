#pragma once
// The content expression of a search: terms with options, AND ("&"), OR ("|"), NOT ("~") and
// brackets, or one regular expression; plus the scope within which the terms must meet.
// Walking the symbols moves the read position, so every evaluating thread needs its own copy.
#include "vek/BaseExport.h"
#include "vek/XRamLayer.h"
#include "vek/XSymbol.h"

#include <QRegularExpression>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <cstdint>
#include <vector>

namespace vek {

class XLineReaderDA;
struct XLineInfo;

namespace find {

struct FindPiece;
struct FindRun;
struct FindScreenCache;
class XContentPrefilter;

class VEK_BASE_EXPORT XContentFilter {
public:
    enum Scope : qint32 { File = 0, Paragraph = 1, Sentence = 2 };

    std::vector<XSymbol> arSymbol;  // the compiled expression
    QString pattern;                // the source text given to createSymbols
    QRegularExpression regEx;       // regular-expression mode
    Scope scope = Paragraph;        // set by the caller; createSymbols leaves it
    // Read position in arSymbol; a read-only filter is walked too.
    mutable qint32 indexSymbol = 0;
    bool regExMode = false;

    // Compiles text; false (with a log line) for a forbidden option, two terms in a row,
    // unbalanced brackets or a regular expression that does not compile. What was compiled
    // so far stays.
    bool createSymbols(const QString& text, bool regExMode);
    // Two terms without operator or bracket between them, and unbalanced brackets, fail.
    bool checkSyntaxExt();
    // Empties pattern and symbols and rewinds; regular expression, scope and mode stay.
    void clear();

    bool isValid() const;
    explicit operator bool() const { return isValid(); }
    bool hasContents() const;
    bool isEmpty() const { return arSymbol.empty(); }
    int size() const { return static_cast<int>(arSymbol.size()); }
    bool is_reg_ex() const { return regExMode; }

    static QString scope_to_string(int scope);  // "File", "Paragraph", "Sentence", "unknown"
    QString scope_as_string() const { return scope_to_string(scope); }
    QString toString() const;
    void show(unsigned indent) const;

    // Guards of an evaluation; tests may lower them.
    static constexpr qint32 MAX_MARKS = 1000000;  // per layer
    // Longer paragraphs are skipped (logged); those that may hold hits are counted in the
    // result's tooLong.
    static constexpr qint64 MAX_PARAGRAPH_BYTES = 256LL << 20;
    static constexpr qint32 MAX_NESTING = 256;  // bracket depth
    // A file searched by find_file is read a window of this many bytes at a time (4 KiB at
    // least): small enough to be searched while the processor's cache still holds it, large
    // enough that a window's setup does not count.
    static constexpr qint64 READ_WINDOW_BYTES = 4LL << 20;
    struct Limits {
        qint32 maxMarks = MAX_MARKS;
        qint64 maxParagraphBytes = MAX_PARAGRAPH_BYTES;
        qint32 maxNesting = MAX_NESTING;
        qint64 readWindowBytes = READ_WINDOW_BYTES;
    };
    Limits limits;
    // Skips files and paragraphs whose bytes hold nothing the expression needs, where that
    // cannot change the marks (see XContentPrefilter).
    bool prefilter = true;
    // A large file's next window is read on a free pool thread while the last one is searched.
    bool readAhead = true;

    // Whether a file with these bytes may give marks: false only when the screening is on and
    // active and finds nothing, so the line index and the evaluation can be spared. The read
    // is guarded (a mapped file that shrinks answers true; the evaluation reports it).
    bool may_match(const char* bytes, std::uint64_t size) const;
    // The same for a file, read in blocks into buffer (kept by the caller for its next file).
    // A file that cannot be read answers true, so that opening it reports why.
    bool may_match_file(const QString& path, std::vector<char>& buffer) const;
    // The same; *whole is the file's size when buffer holds all of it from its start (a file
    // read in one block), else 0, so a file that may match need not be opened again.
    bool may_match_file(const QString& path, std::vector<char>& buffer, std::uint64_t* whole) const;

    // Evaluates the expression over a file open in a reader; the hits as one layer (id 0).
    // Marks are file byte offsets. A set cancel flag (polled per paragraph or unit) gives an
    // empty layer. At most limits.maxMarks marks are kept: a file with more is capped, its
    // count a lower bound, and is listed whenever the whole evaluation would list it (past the
    // limit the hits are only counted, as far as the expression's truth needs them). Moves
    // indexSymbol: one thread at a time per filter. Every scope is found in the bytes
    // themselves, so the reader needs no index: the File scope's units are the entries an index
    // with the reader's maximum line length would hold.
    XRamLayer find(quint32 id, XLineReaderDA& reader,
                   const std::atomic<bool>* cancel = nullptr) const;
    // One file as a search thread takes it, evaluated as find() over the file opened in a
    // reader with that maximum line length: the hits (id 0, without reader), the bytes searched
    // and the entries an index would hold. The bytes are read into buffer (kept by the caller
    // for its next file): whole when the file fits a window, else a window at a time, cut after
    // a line feed, never more than two windows in memory (the next one is read ahead where a
    // pool thread is free; see readAhead). Mapping each file costs more than reading it (the
    // unmap stops every thread of the process), but where windows cannot give find()'s marks
    // (a line longer than a window) or a read fails, the file is mapped and searched as
    // before. With whole above 0 the buffer holds the file already (see
    // may_match_file). A file that shrinks while it is read gives an empty layer (logged).
    // What became of the file: nothing was there to open (gone since it was listed); it is
    // there but could not be opened or read (refused, not a regular file, a failed read or
    // mapping); it is empty (searched: no hits); or it was read. The caller says what the first
    // two mean for its figures.
    enum class Opened { NOT_OPENED, NOT_READABLE, EMPTY, READ };
    struct FileSearch {
        XRamLayer layer;
        std::uint64_t bytes = 0;
        std::uint64_t entries = 0;
        Opened opened = Opened::NOT_OPENED;
    };
    // Called by find_file once the file is open and after each read, with the bytes read so
    // far: a test shrinks the file there.
    std::function<void(std::uint64_t bytesRead)> afterRead;
    FileSearch find_file(const QString& path, std::uint64_t maxLineLength,
                         std::vector<char>& buffer, std::uint64_t whole,
                         const std::atomic<bool>* cancel = nullptr) const;
    // Joins the wrapped pieces of the physical line starting at entry index; the index of its
    // last entry.
    static unsigned int accumulate_line_info(const XLineReaderDA& reader, unsigned int index,
                                             XLineInfo& paragraph);
    // Sentences end after ".", "!", "?" and the CJK sentence marks.
    static std::vector<XLineInfo> create_sentences_from_paragraph(const XLineInfo& entry,
                                                                  const QString& text);

    // Walking the symbols. Reads past the end log an ERROR and give a shared stand-by symbol
    // of type INVALID.
    void seekHome() const { indexSymbol = 0; }
    bool has_more_symbols() const { return indexSymbol < size(); }
    int rest() const { return size() - indexSymbol; }
    const XSymbol& next_symbol() const;
    const XSymbol& current_symbol(int offset = 0) const;
    bool is_find(int offset = 0) const { return current_symbol(offset).isFind(); }
    bool is_operator_ext(int offset = 0) const { return current_symbol(offset).isOperator(); }
    // Skips the rest of a bracket level up to and including its ")"; true when the read
    // position is then at the end.
    bool eat_symbols_to_close_bracket();

protected:
    // level counts the bracket nesting.
    XRamLayer find_in_paragraph(int level, const XLineInfo& entry, const QString& text) const;
    XRamLayer find_in_file(int level, XLineReaderDA& reader) const;
    XRamLayer rx_find(int level, XLineReaderDA& reader) const;
    XRamLayer rx_find_in_paragraph(int level, const XLineInfo& entry, const QString& text) const;
    XRamLayer rx_find_in_file(int level, XLineReaderDA& reader) const;

    // Quoted terms ("a b") lose their quotes, from the read position on; rewinds afterwards.
    void remove_Char34_from_FindString();

private:
    // The screening of the expression as it stands, built once and rebuilt when it changed.
    const XContentPrefilter& screening() const;
    mutable std::shared_ptr<const FindScreenCache> screenCache;

    // Skips the rest of the current bracket level, inner brackets included, and its ")".
    void skipLevel() const;
    // The paragraphs (or sentences) of the part of a file in reader, from run.base, evaluated
    // into result; false when the evaluation found the file cancelled, unreadable or failed (the
    // result is then void).
    bool findRun(XLineReaderDA& reader, FindRun& run, XRamLayer& result) const;
    // Whether the part's bytes may give marks under the screening of the whole expression.
    bool mayMatchPart(const FindRun& run, const XLineReaderDA& reader) const;
    // Whether a paragraph's bytes may give marks (for one too long to evaluate).
    bool mayHoldMarks(const XLineReaderDA& reader, const XLineInfo& paragraph) const;
    // Evaluates each sentence of a decoded paragraph (all ASCII or not); false when the
    // evaluation stopped.
    bool evaluateSentences(FindRun& run, const XLineInfo& paragraph, const QString& text,
                           const std::vector<qint32>& offs, bool ascii, XRamLayer& result) const;
    XRamLayer walk(int level, FindRun& run, const FindPiece* piece) const;
    XRamLayer termInPiece(const XSymbol& symbol, int symbolIndex, FindRun& run,
                          const FindPiece& piece) const;
    void rxInPiece(FindRun& run, const FindPiece& piece, XRamLayer& out) const;
    bool evaluatePiece(FindRun& run, const FindPiece& piece, XRamLayer& result) const;
    void fileOperands(XLineReaderDA& reader, FindRun& run) const;
    // The File scope's operands in steps: a reader at a time (the file's parts in order), false
    // once they are settled or the run stopped.
    void startOperands(FindRun& run) const;
    bool operandSettled(const FindRun& run, std::size_t symbol) const;
    bool gatherOperands(XLineReaderDA& reader, FindRun& run) const;
    void endOperands(FindRun& run) const;
    // A file given in parts, in order.
    struct Parts {
        // Opens the next part in a reader and sets base to the file offset of its first byte;
        // null at the end.
        std::function<XLineReaderDA*(qint64& base)> next;
        // The line feeds of the file's bytes [from, to), before the part at hand: for the line
        // numbers of log lines. Not needed where the first part is the whole file.
        std::function<std::uint64_t(std::uint64_t from, std::uint64_t to)> lineFeeds;
        // Where the evaluation's log lines go (a caller holds them until it knows the parts
        // give the file); none: logged at once.
        std::function<void(unsigned int level, const QString& text)> log;
        std::uint64_t size = 0;  // the file's
    };
    // The file given in parts evaluated as one run over them, the mark limit, the lines left
    // out and the log lines (with their numbers in the file) carried from part to part: find()
    // over the whole file, as its one part, and over a file read a window at a time give the
    // same. The layer holds no reader.
    XRamLayer findInParts(const Parts& parts, const std::atomic<bool>* cancel) const;
    // find_file's plain road: the file mapped (or the bytes given) and searched at once.
    FileSearch findWhole(const QString& path, std::uint64_t maxLineLength, const char* bytes,
                         std::uint64_t size, const std::atomic<bool>* cancel) const;
    // find_file's window road; false when it cannot give find()'s marks and the plain road
    // must take the file.
    bool findInWindows(int fd, std::uint64_t size, const QString& path, std::uint64_t maxLineLength,
                       std::vector<char>& buffer, const std::atomic<bool>* cancel,
                       FileSearch& out) const;
};

}  // namespace find
}  // namespace vek
