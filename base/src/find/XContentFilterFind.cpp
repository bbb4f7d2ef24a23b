// Evaluation of a compiled content expression over a line-indexed file, by scope.
#include "vek/XContentFilter.h"

#include "vek/ByteOrderMark.h"
#include "vek/XContentPrefilter.h"
#include "vek/XDelimiter.h"
#include "vek/XLineInfo.h"
#include "vek/XLineReaderDA.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/MappedReadGuard_inline.h"

#include "PlatformFile.h"
#include "RegexCompiled.h"

#include <QFile>

#include <QRegularExpressionMatchIterator>
#include <QStringMatcher>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace vek {
namespace find {

// A paragraph or sentence: its text and, per UTF-16 unit, the byte offset in the file's
// bytes from the piece's start (one more entry for the end).
struct FindPiece {
    const QString* text = nullptr;
    const qint32* offs = nullptr;
    qint64 pos = 0;
    qint32 lenBytes = 0;
    bool ascii = false;  // the text is all ASCII
};

// The screening with what it was built from.
struct FindScreenCache {
    std::vector<XSymbol> symbols;
    QString pattern;
    int options = 0;
    bool regExMode = false;
    bool fileScope = false;
    XContentPrefilter screen;
    // File scope: the screening of any one term, NOT terms too (each term's hits are gathered).
    XContentPrefilter anyTerm;
};

// The line numbers of file offsets, for log lines: the line feeds before an offset are counted
// on from the last one asked for (from the start again for one before it), in the bytes at hand
// and, where a file is given in parts, by the parts' own count in those no longer at hand.
class FindLineNumbers {
public:
    using Count = std::function<std::uint64_t(std::uint64_t from, std::uint64_t to)>;

    // The bytes at hand: the file's from the offset at.
    void bytesAt(const char* fileBytes, std::uint64_t n, std::uint64_t at) {
        bytes = fileBytes;
        size = n;
        base = at;
    }
    void setEarlier(Count count) { earlier = std::move(count); }

    // The line number of the line at pos (0 for the first line), a file offset in the bytes at
    // hand.
    unsigned int at(std::uint64_t pos) {
        if (pos < counted) counted = lines = 0;
        if (counted < base) {
            lines += earlier ? earlier(counted, base) : 0;
            counted = base;
        }
        const std::uint64_t from = counted - base;
        const std::uint64_t to = pos - base;
        std::uint64_t feeds = 0;
        if (to > from && !guardedRead(bytes, size, [&] {
                feeds = static_cast<std::uint64_t>(std::count(bytes + from, bytes + to, '\n'));
            }))
            feeds = 0;
        lines += feeds;
        counted = pos;
        return static_cast<unsigned int>(lines);
    }

private:
    const char* bytes = nullptr;
    std::uint64_t size = 0;
    std::uint64_t base = 0;     // the file offset of bytes[0]
    std::uint64_t counted = 0;  // line feeds counted up to this file offset
    std::uint64_t lines = 0;    // ... this many
    Count earlier;
};

// The marks of a file's first MiB tell how many it will give: room for them is taken once
// (fresh memory costs more than the search), up to the mark limit.
class FindMarkEstimate {
public:
    FindMarkEstimate() = default;
    FindMarkEstimate(std::uint64_t fileSize, qint64 maxMarks)
        : size(fileSize), most(maxMarks), done(fileSize <= 2 * sample) {}

    // Whether the marks before the file offset at are to be counted now.
    bool due(std::uint64_t at) const { return !done && at >= sample; }

    void take(std::uint64_t at, XRamLayer& result) {
        done = true;
        const double share = static_cast<double>(size) / static_cast<double>(at);
        result.reserve(static_cast<std::size_t>(
            std::min(static_cast<double>(most) + 1, result.size() * share * 1.1)));
    }

private:
    static constexpr std::uint64_t sample = 1u << 20;
    std::uint64_t size = 0;
    qint64 most = 0;
    bool done = true;
};

// One evaluation of a file, carried from part to part where the file is given in parts.
struct FindRun {
    XLineReaderDA* reader = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    std::vector<QStringMatcher> matchers;  // by symbol index, FIND symbols only
    std::vector<XRamLayer> fileOperand;    // File scope: the hits of every term
    std::vector<qint64> operandHits;       // ... and their counts, past the limit too
    qint64 base = 0;                       // the file offset of the reader's first byte
    QString fileName;
    const XContentPrefilter* screen = nullptr;   // active screening, or null
    const XContentPrefilter* anyTerm = nullptr;  // File scope: active screening of any term
    std::shared_ptr<const RegexCompiled> forms;  // the thread's forms of the regular expression
    qint64 marks = 0;                            // marks already in the result
    bool stop = false;                           // the evaluation of this file ends
    bool failed = false;                         // ... with an empty result
    bool gaveUp = false;        // the engine stopped with an error on the last piece matched
    FindLineNumbers lines;      // of the lines logged
    FindMarkEstimate estimate;  // of the room the result takes
    // Where the log lines go; none: logged at once.
    std::function<void(unsigned int level, const QString& text)> log;
};

namespace {

// A log line of the evaluation, where the run sends them.
template <typename... Args>
void tell(const FindRun& run, unsigned int level, const char* format, Args&&... args) {
    const QString text = xprintF(format, std::forward<Args>(args)...);
    if (run.log)
        run.log(level, text);
    else
        Logger::logString(text, level, 0);
}

// A set cancel flag ends the file's evaluation with one INFO line.
bool cancelled(const FindRun& run) {
    if (run.cancel == nullptr || !run.cancel->load()) return false;
    tell(run, LOG_INFO, "XContentFilter::find, cancelled, file:$", run.fileName);
    return true;
}

// Whether a layer stands for a hit: it holds marks, or more hits than it had room for (a
// layer past the mark limit keeps its first marks, maybe none, and is capped).
bool holds(const XRamLayer& layer) { return layer.size() > 0 || layer.capped; }

// The marks a piece may still add to the result under the limit.
qint64 roomLeft(const FindRun& run, qint64 limit) { return std::max<qint64>(limit - run.marks, 0); }

// Keeps the first room marks of a layer; a layer cut is capped.
void capToRoom(XRamLayer& layer, qint64 room) {
    if (layer.size() <= room) return;
    layer.arMarkRam.resize(static_cast<std::size_t>(std::max<qint64>(room, 0)));
    layer.capped = true;
}

// One matcher per search term, built once per evaluation.
void buildMatchers(const std::vector<XSymbol>& symbols, FindRun& run) {
    run.matchers.resize(symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i)
        if (symbols[i].isFind())
            run.matchers[i] = QStringMatcher(
                symbols[i].text, symbols[i].ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

// Decodes UTF-8 into out from its unit at on (what is there before stays); an invalid byte
// becomes one U+FFFD and keeps its own offset, so offsets are always those of the bytes from
// p. offs only grows: entries past out.size() are left over from earlier texts. Whether every
// byte was ASCII.
bool decodeUtf8(const unsigned char* p, qint32 n, QString& out, std::vector<qint32>& offs,
                qint32 at = 0) {
    out.resize(at + n);
    if (offs.size() < static_cast<std::size_t>(at + n) + 1)
        offs.resize(static_cast<std::size_t>(at + n) + 1);
    QChar* d = out.data() + at;
    qint32* o = offs.data() + at;
    bool ascii = true;
    qint32 i = 0;
    qint32 u = 0;
    while (i < n) {
        // Text is mostly ASCII: eight such bytes at a time, one character each.
        while (i + 8 <= n) {
            std::uint64_t word = 0;
            std::memcpy(&word, p + i, sizeof word);
            if ((word & 0x8080808080808080ull) != 0) break;
            for (int k = 0; k < 8; ++k) {
                o[u + k] = i + k;
                d[u + k] = QChar(static_cast<ushort>(p[i + k]));
            }
            i += 8;
            u += 8;
        }
        if (i >= n) break;
        const unsigned c = p[i];
        if (c < 0x80) {
            o[u] = i;
            d[u++] = QChar(static_cast<ushort>(c));
            ++i;
            continue;
        }
        ascii = false;
        int len = 0;
        unsigned cp = 0;
        unsigned min = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        }
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            const unsigned b = p[i + k];
            if ((b & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        o[u] = i;
        if (!ok) {
            d[u++] = QChar(0xFFFD);
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            d[u++] = QChar(QChar::highSurrogate(cp));
            o[u] = i;
            d[u++] = QChar(QChar::lowSurrogate(cp));
        } else {
            d[u++] = QChar(static_cast<ushort>(cp));
        }
        i += len;
    }
    out.resize(at + u);
    o[u] = n;
    return ascii;
}

// The decoded text of a piece and its offsets, kept per thread from file to file: fresh
// buffers for every paragraph cost more in page faults than the decoding itself.
struct DecodeScratch {
    QString text;
    std::vector<qint32> offs;

    static DecodeScratch& local() {
        thread_local DecodeScratch scratch;
        return scratch;
    }
    // A very long paragraph's buffers are not kept after its file.
    void trim() {
        constexpr std::size_t keep = 1u << 20;
        if (offs.size() > keep) std::vector<qint32>().swap(offs);
        if (static_cast<std::size_t>(text.capacity()) > keep) text = QString();
    }
};

// The scratch of the calling thread for one file's evaluation.
class ScratchUse {
public:
    ScratchUse() : scratch(DecodeScratch::local()) {}
    ~ScratchUse() { scratch.trim(); }
    ScratchUse(const ScratchUse&) = delete;
    ScratchUse& operator=(const ScratchUse&) = delete;
    DecodeScratch& scratch;
};

// Offsets of a text given without file bytes: its own UTF-8 form.
void offsetsOfText(const QString& text, std::vector<qint32>& offs) {
    offs.resize(static_cast<std::size_t>(text.size()) + 1);
    qint32 b = 0;
    for (int i = 0; i < text.size(); ++i) {
        offs[i] = b;
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            offs[++i] = b;
            b += 4;
        } else {
            b += XLineInfo::countBytes(c);
        }
    }
    offs[text.size()] = b;
}

XRamLayer emptyLayer(XLineReaderDA* reader) {
    XRamLayer layer;
    layer.reader = reader;
    return layer;
}

XRam hitMark(qint64 start, qint64 end, qint32 category) {
    XRam mark;
    mark.start = static_cast<qint32>(start);
    mark.end = static_cast<qint32>(end);
    mark.category = category;
    return mark;
}

// Appends the hits of a term in a piece to out, at most room of them; past the room they are
// only counted, and the search ends at enough hits. The number of hits seen.
qint64 collectHits(const XSymbol& symbol, const QStringMatcher& matcher, const FindPiece& piece,
                   qint64 room, qint64 enough, XRamLayer& out) {
    const QString& text = *piece.text;
    const int termLength = symbol.text.size();
    // The carriage return of a CRLF line end stays in the content; for whole words it is the
    // end of the text, not a letter that joins the word.
    QString wordText;
    if (symbol.word && text.endsWith(QLatin1Char('\r'))) wordText = text.left(text.size() - 1);
    const QString& wordSpace = wordText.isNull() ? text : wordText;
    int from = 0;
    qint64 hits = 0;
    while (from <= text.size() && hits < enough) {
        const int pos = matcher.indexIn(text, from);
        if (pos < 0) break;
        from = pos + 1;  // hits may overlap
        if (symbol.word &&
            (termLength == 0 || pos + termLength > wordSpace.size() ||
             !XDelimiter::isWord(wordSpace, pos, pos + termLength - 1, XDelimiter::sDelimAll)))
            continue;
        if (hits++ < room)
            out.add_mark(hitMark(piece.pos + piece.offs[pos],
                                 piece.pos + piece.offs[pos + termLength], XRam::SEARCH_RESULT));
    }
    return hits;
}

// The paragraphs of a file, found in its bytes: each physical line up to its line feed (a CR
// before it stays, as when the index's pieces of the line are joined). With a screening only
// those come that may match or are too long to evaluate, found by jumping from one needle
// start to the next, so lines without one cost no call of their own and the search needs no
// line index. Every read is guarded; a fault is the reader's to log, and the paragraphs end.
class Paragraphs {
public:
    Paragraphs(XLineReaderDA& of, const XContentPrefilter* screening, qint64 limit)
        : reader(of),
          bytes(of.indexedBytes()),
          size(bytes != nullptr ? of.getMemorySize() : 0),
          longest(static_cast<std::uint64_t>(std::max<qint64>(limit, 0))) {
        if (screening != nullptr && screening->isActive()) {
            screen = screening;
            starts.emplace(*screening, bytes, size);
        }
    }

    // The next paragraph (not empty); false at the end or after a read fault.
    bool next(XLineInfo& paragraph) {
        while (pos < size) {
            std::uint64_t start = pos;
            std::uint64_t end = size;
            bool keep = true;  // not screened out
            const bool read = guardedRead(bytes, size, [&] {
                if (starts) start = screened();
                if (start >= size) return;
                const auto* lf = static_cast<const char*>(
                    std::memchr(bytes + start, '\n', static_cast<std::size_t>(size - start)));
                end = lf != nullptr ? static_cast<std::uint64_t>(lf - bytes) : size;
                // A line too long to evaluate comes unscreened, so that it is reported.
                if (screen != nullptr && end - start <= longest)
                    keep = screen->mayMatch(bytes + start, end - start);
            });
            if (!read) {
                reader.readFault("XContentFilter::find");
                pos = size = 0;
                return false;
            }
            if (start >= size) break;
            pos = end + 1;
            if (!keep || end == start) continue;
            paragraph = XLineInfo();
            paragraph.posMemory = start;
            paragraph.len = static_cast<unsigned int>(end - start);
            paragraph.lenWithLineEnd = paragraph.len + 1;
            paragraph.wrapIndex = -1;
            return true;
        }
        pos = size;
        return false;
    }

private:
    // From pos: the start of the first line that begins a needle, or of a line before it too
    // long to evaluate (taken unscreened, so it is reported); size when there is neither.
    std::uint64_t screened() {
        const std::uint64_t hit = starts->next(pos);
        std::uint64_t line = hit >= size ? size : pos;
        if (hit < size && hit > pos) {
            const void* lf = memrchr(bytes + pos, '\n', static_cast<std::size_t>(hit - pos));
            if (lf != nullptr)
                line = static_cast<std::uint64_t>(static_cast<const char*>(lf) - bytes) + 1;
        }
        // The lines skipped, [pos, line), are searched for one longer than the limit: the
        // last line feed within the limit's reach from a line start ends the lines that fit.
        for (std::uint64_t q = pos; line - q > longest;) {
            const void* lf =
                memrchr(bytes + q, '\n', static_cast<std::size_t>(std::min(longest + 1, line - q)));
            if (lf == nullptr) return q;
            if (static_cast<const char*>(lf) == bytes + q) {
                ++q;  // an empty line
                continue;
            }
            q = static_cast<std::uint64_t>(static_cast<const char*>(lf) - bytes) + 1;
        }
        return line;
    }

    XLineReaderDA& reader;
    const char* bytes;
    std::uint64_t size;
    std::uint64_t longest;
    const XContentPrefilter* screen = nullptr;
    std::optional<XContentPrefilter::Starts> starts;
    std::uint64_t pos = 0;  // the start of the first line not looked at
};

// Adds a piece's marks to the result; false when the evaluation of the file ends with it.
bool settle(FindRun& run, const XRamLayer& layer, XRamLayer& result) {
    if (run.stop) return false;
    if (holds(layer)) {
        result.add_ram_layer(layer);
        run.marks = result.size();
        // The piece had more marks than room: the file is listed with those kept, and no
        // later piece could add one.
        if (layer.capped) {
            result.capped = true;
            run.stop = true;
            return false;
        }
    }
    return true;
}

bool allAscii(const unsigned char* p, qint32 n) {
    qint32 i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p + i, sizeof word);
        if ((word & 0x8080808080808080ull) != 0) return false;
    }
    for (; i < n; ++i)
        if (p[i] >= 0x80) return false;
    return true;
}

// Follows a global match for whether the engine stopped with an error (a match limit, its
// stack) before the subject's end: the iterator is then invalid, as it is too after an empty
// match at the end (the engine is asked once past it), which is no error.
class MatchEnd {
public:
    void saw(const QRegularExpressionMatch& m) {
        emptyAt = m.capturedStart() == m.capturedEnd() ? m.capturedEnd() : -1;
    }
    bool gaveUp(const QRegularExpressionMatchIterator& it, int subjectSize) const {
        return !it.isValid() && emptyAt != subjectSize;
    }

private:
    int emptyAt = -1;  // the offset of the last match when it was empty
};

// Adds the matches of form in text to out, each from the byte offsetOf its first unit to that
// of its end, at most room of them: a match past the room caps out, it holds more than it keeps.
// Whether the engine stopped with an error before the text's end (out keeps the marks before).
// Unchecked text must be valid UTF-16.
template <typename OffsetOf>
bool matchText(const QRegularExpression& form, const QString& text, bool checked, qint64 room,
               const OffsetOf& offsetOf, XRamLayer& out) {
    QRegularExpressionMatchIterator it =
        form.globalMatch(text, 0, QRegularExpression::NormalMatch,
                         checked ? QRegularExpression::NoMatchOption
                                 : QRegularExpression::DontCheckSubjectStringMatchOption);
    MatchEnd ended;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        ended.saw(m);
        if (out.size() >= room) {
            out.capped = true;
            return false;
        }
        out.add_mark(
            hitMark(offsetOf(m.capturedStart()), offsetOf(m.capturedEnd()), XRam::SEARCH_RESULT));
    }
    return ended.gaveUp(it, text.size());
}

// Lines matched by a regular expression that keeps to them, joined by line feeds in one text:
// one call of the engine serves many short lines. Spans are added: a line (joined to the one
// before by a line feed of its own), or whole lines as they lie in the bytes, line feeds and
// empty lines included. A batch is all ASCII or not, so that ASCII text gets its faster form.
// Where the engine stops with an error (a match limit, its stack), the lines from the one it
// was in are matched one by one as the one-line walk matches them; a line it gives up on
// alone is told to gaveUp with its bytes [start, end).
class JoinedLines {
public:
    // Units a batch collects before it is matched.
    static constexpr qint32 batchUnits = 1 << 16;
    using GaveUp = std::function<void(qint64 start, qint64 end)>;

    JoinedLines(QString& scratchText, std::vector<qint32>& scratchOffs, GaveUp onGaveUp)
        : text(scratchText), offs(scratchOffs), gaveUp(std::move(onGaveUp)) {}

    bool full() const { return text.size() >= batchUnits; }
    // Whether a span of this kind may join the batch.
    bool takes(bool asciiSpan) const { return spans.empty() || asciiSpan == ascii; }

    // The n bytes at p, the first at pos in the file.
    void add(const unsigned char* p, qint32 n, qint64 pos, bool asciiSpan) {
        qint32 at = 0;
        if (spans.empty()) {
            ascii = asciiSpan;
        } else {
            at = text.size() + 1;
            text.resize(at);
            text[at - 1] = QLatin1Char('\n');  // its offset is the previous span's end
        }
        if (asciiSpan) {
            text.resize(at + n);
            QChar* d = text.data() + at;
            for (qint32 k = 0; k < n; ++k) d[k] = QChar(static_cast<ushort>(p[k]));
        } else {
            decodeUtf8(p, n, text, offs, at);
        }
        spans.push_back({at, text.size() - at, pos});
    }

    // Matches the batch and settles each line's marks in turn, as the line alone would give
    // them (an empty line gives none); the batch is then empty. False when the evaluation of
    // the file ends.
    bool match(const RegexCompiled& forms, FindRun& run, qint64 maxMarks, XRamLayer& result) {
        if (spans.empty()) return true;
        bool going = true;
        {
            const int size = text.size();
            int lineStart = 0;                                 // the line of the last match
            int lineEnd = text.indexOf(QLatin1Char('\n'), 0);  // its line feed
            if (lineEnd < 0) lineEnd = size;
            XRamLayer layer;
            qint64 room = roomLeft(run, maxMarks);
            // The text is decoded: valid UTF-16 by construction.
            QRegularExpressionMatchIterator it = forms.joined(ascii).globalMatch(
                text, 0, QRegularExpression::NormalMatch,
                QRegularExpression::DontCheckSubjectStringMatchOption);
            MatchEnd ended;
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                ended.saw(m);
                const int start = m.capturedStart();
                const int end = m.capturedEnd();
                // A match at a line's end (before its line feed) is the line's own.
                if (start > lineEnd) {
                    going = settle(run, layer, result);
                    if (!going) break;
                    layer = XRamLayer();
                    room = roomLeft(run, maxMarks);
                    lineStart = text.lastIndexOf(QLatin1Char('\n'), start - 1) + 1;
                    lineEnd = text.indexOf(QLatin1Char('\n'), start);
                    if (lineEnd < 0) lineEnd = size;
                }
                if (start == end && start == lineStart && start == lineEnd)
                    continue;  // an empty line
                // A match past the room settles the line: it holds more than it keeps.
                if (layer.size() >= room) {
                    layer.capped = true;
                    going = false;
                    break;
                }
                layer.add_mark(hitMark(fileOffset(start), fileOffset(end), XRam::SEARCH_RESULT));
            }
            if (going && ended.gaveUp(it, size))
                going = oneByOne(lineStart, forms.piece(ascii), run, maxMarks, result);
            else if (going || layer.capped)
                going = settle(run, layer, result) && going;
        }
        spans.clear();
        text.resize(0);
        return going;
    }

private:
    struct Span {
        qint32 at;     // its first unit in the text
        qint32 units;  // its length there
        qint64 pos;    // the file offset of its first byte
    };

    // The file offset of a unit of the text (or of its end).
    qint64 fileOffset(int unit) const {
        const auto after = std::upper_bound(spans.begin(), spans.end(), unit,
                                            [](int u, const Span& s) { return u < s.at; });
        const Span& span = *(after - 1);
        return ascii ? span.pos + unit - span.at : span.pos + offs[unit];
    }

    // Matches the lines of the text from the one at from each on its own, with the form a
    // line alone is matched with; false when the evaluation of the file ends.
    bool oneByOne(int from, const QRegularExpression& form, FindRun& run, qint64 maxMarks,
                  XRamLayer& result) {
        const int size = text.size();
        QString line;
        for (int start = from; start < size;) {
            int end = text.indexOf(QLatin1Char('\n'), start);
            if (end < 0) end = size;
            if (end > start) {
                line = text.mid(start, end - start);
                XRamLayer layer;
                const bool lost = matchText(
                    form, line, false, roomLeft(run, maxMarks),
                    [&](int unit) { return fileOffset(start + unit); }, layer);
                if (lost && gaveUp) gaveUp(fileOffset(start), fileOffset(end));
                if (!settle(run, layer, result)) return false;
            }
            start = end + 1;
        }
        return true;
    }

    QString& text;
    std::vector<qint32>& offs;  // per unit, the byte offset in its span
    GaveUp gaveUp;
    std::vector<Span> spans;
    bool ascii = true;
};

// A file's lines for a regular expression that keeps to them, where no screening picks
// lines: whole lines taken from the bytes about a batch at a time, decoded with the line
// feeds between them, so that a line costs no call of its own. Lines too long to evaluate
// are skipped and told to skipped (only a line longer than a batch may be), after the lines
// before them are matched: a file that ends at the mark limit before them does not count
// them. False when the evaluation found the file cancelled or unreadable (the result is then
// void); every read is guarded.
template <typename Skipped>
bool joinedRunsOfLines(XLineReaderDA& reader, FindRun& run, const RegexCompiled& forms,
                       const XContentFilter::Limits& limits, JoinedLines& joined,
                       const Skipped& skipped, XRamLayer& result) {
    const char* bytes = reader.indexedBytes();
    const std::uint64_t size = bytes != nullptr ? reader.getMemorySize() : 0;
    const auto longest = static_cast<std::uint64_t>(limits.maxParagraphBytes);
    constexpr std::uint64_t batchBytes = JoinedLines::batchUnits;
    const auto base = static_cast<std::uint64_t>(run.base);
    std::uint64_t pos = 0;
    while (pos < size) {
        if (cancelled(run)) return false;
        if (run.estimate.due(base + pos)) {
            if (!joined.match(forms, run, limits.maxMarks, result)) return true;
            run.estimate.take(base + pos, result);
        }
        std::uint64_t end = size;
        bool tooLong = false;
        const bool read = guardedRead(bytes, size, [&] {
            if (pos == 0) {
                XLineInfo first;
                first.len = static_cast<unsigned int>(std::min<std::uint64_t>(size, 3));
                pos = byteOrderMarkLength(first, bytes);
            }
            if (size - pos > batchBytes) {
                const void* lf = memrchr(bytes + pos, '\n', batchBytes);
                if (lf == nullptr) {  // one line longer than a batch
                    lf = std::memchr(bytes + pos, '\n', static_cast<std::size_t>(size - pos));
                    if (lf != nullptr)
                        end = static_cast<std::uint64_t>(static_cast<const char*>(lf) - bytes);
                    tooLong = end - pos > longest;
                } else {
                    end = static_cast<std::uint64_t>(static_cast<const char*>(lf) - bytes);
                }
            }
            if (tooLong) return;
            const auto* p = reinterpret_cast<const unsigned char*>(bytes + pos);
            const auto n = static_cast<qint32>(end - pos);
            const bool ascii = allAscii(p, n);
            if (!joined.takes(ascii) && !joined.match(forms, run, limits.maxMarks, result)) return;
            joined.add(p, n, static_cast<qint64>(base + pos), ascii);
        });
        if (!read) {
            reader.readFault("XContentFilter::find");
            return false;
        }
        if (run.stop) return true;
        if (tooLong) {
            if (!joined.match(forms, run, limits.maxMarks, result)) return true;
            skipped(pos, end);
        } else if (joined.full() && !joined.match(forms, run, limits.maxMarks, result))
            return true;
        pos = end + 1;
    }
    joined.match(forms, run, limits.maxMarks, result);
    return true;
}

// The units in which the File scope gathers its terms' hits, found in the bytes as the line
// index cuts its entries: a line without its line end (a CR before the line feed, or before the
// end, is no part of it), and a line longer than the index's longest entry in the pieces the
// index cuts it into. With a screening of the terms only units in which a needle starts come,
// found by jumping from one start to the next; the jumps go a window of lines at a time, and a
// set cancel flag ends the units between windows. Every read is guarded; a fault is the
// reader's to log, and the units end.
class FileUnits {
public:
    FileUnits(XLineReaderDA& of, const XContentPrefilter* anyTerm, const std::atomic<bool>* stop)
        : reader(of),
          bytes(of.indexedBytes()),
          size(bytes != nullptr ? of.getMemorySize() : 0),
          longest(of.maxLineLength()),
          screen(anyTerm),
          cancel(stop),
          windowEnd(anyTerm != nullptr ? 0 : size) {}

    // The next unit that is not empty; false at the end, after a cancel or after a read fault.
    bool next(XLineInfo& unit) {
        while (pos < size || piece < pieces.size()) {
            if (piece < pieces.size()) {
                if (takePiece(unit)) return true;
                continue;
            }
            if (pos >= windowEnd && !openWindow()) return false;
            std::uint64_t start = pos;
            std::uint64_t end = size;
            bool inWindow = true;
            bool cr = false;
            if (!guardedRead(bytes, size, [&] {
                    inWindow = nextLine(start, end);
                    cr = inWindow && end > start && bytes[end - 1] == '\r';
                }))
                return fault();
            if (!inWindow) {
                pos = windowEnd;
                continue;
            }
            if (end - start > longest) {
                cutIntoPieces(start, end);
                continue;
            }
            const std::uint64_t len = end - start - (cr ? 1 : 0);
            if (len == 0) continue;
            unit = entry(start, len);
            return true;
        }
        return false;
    }

    // A read fault ended the units.
    bool failed() const { return faulted; }

private:
    static XLineInfo entry(std::uint64_t start, std::uint64_t len) {
        XLineInfo unit;
        unit.posMemory = start;
        unit.len = unit.lenWithLineEnd = static_cast<unsigned int>(len);
        unit.wrapIndex = -1;
        return unit;
    }

    bool fault() {
        reader.readFault("XContentFilter::find");
        faulted = true;
        pos = size = windowEnd = 0;
        pieces.clear();
        return false;
    }

    // The next window of lines from pos, at least kWindow bytes up to a line end; false after a
    // cancel or a fault.
    bool openWindow() {
        if (cancel != nullptr && cancel->load()) return false;
        std::uint64_t end = size;
        if (size - pos > kWindow && !guardedRead(bytes, size, [&] {
                const void* lf = std::memchr(bytes + pos + kWindow, '\n',
                                             static_cast<std::size_t>(size - pos - kWindow));
                if (lf != nullptr)
                    end = static_cast<std::uint64_t>(static_cast<const char*>(lf) - bytes) + 1;
            }))
            return fault();
        windowStart = pos;
        windowEnd = end;
        starts.emplace(*screen, bytes + windowStart, windowEnd - windowStart);
        return true;
    }

    // The first needle start at or after from in the window; windowEnd when there is none.
    std::uint64_t startFrom(std::uint64_t from) {
        return windowStart + starts->next(from - windowStart);
    }

    // From pos: the line that holds the window's next needle start (without a screening, the
    // line at pos), from its start to its line feed or the end of the bytes; pos goes past it.
    // False when no needle starts in the rest of the window.
    bool nextLine(std::uint64_t& start, std::uint64_t& end) {
        std::uint64_t at = pos;
        if (screen != nullptr) {
            at = startFrom(pos);
            if (at >= windowEnd) return false;
            if (at > pos) {
                const void* lf = memrchr(bytes + pos, '\n', static_cast<std::size_t>(at - pos));
                if (lf != nullptr)
                    start = static_cast<std::uint64_t>(static_cast<const char*>(lf) - bytes) + 1;
            }
        }
        const void* lf = std::memchr(bytes + at, '\n', static_cast<std::size_t>(size - at));
        end =
            lf != nullptr ? static_cast<std::uint64_t>(static_cast<const char*>(lf) - bytes) : size;
        pos = lf != nullptr ? end + 1 : size;
        return true;
    }

    // The pieces of a line too long for one entry, as the index cuts them.
    void cutIntoPieces(std::uint64_t start, std::uint64_t end) {
        bool extended = false;
        const std::uint64_t through = end < size ? end + 1 : size;  // with its line feed
        if (XLineReaderDA::indexBytes(bytes + start, through - start, longest, 0, {}, pieces,
                                      extended) != XLineReaderDA::Scanned::Done) {
            fault();
            return;
        }
        for (XLineInfo& p : pieces) p.posMemory += start;
        piece = 0;
    }

    bool takePiece(XLineInfo& unit) {
        const std::uint64_t start = pieces[piece].posMemory;
        const std::uint64_t len = pieces[piece].len;
        if (++piece == pieces.size()) {
            pieces.clear();
            piece = 0;
        }
        if (len == 0) return false;
        if (screen != nullptr) {
            std::uint64_t at = windowEnd;
            if (!guardedRead(bytes, size, [&] { at = startFrom(start); })) return fault();
            if (at >= start + len) return false;
        }
        unit = entry(start, len);
        return true;
    }

    static constexpr std::uint64_t kWindow = 16u << 20;

    XLineReaderDA& reader;
    const char* bytes;
    std::uint64_t size;
    std::uint64_t longest;
    const XContentPrefilter* screen;
    const std::atomic<bool>* cancel;
    std::optional<XContentPrefilter::Starts> starts;
    std::uint64_t windowStart = 0;
    std::uint64_t windowEnd;
    std::uint64_t pos = 0;          // the start of the first line not looked at
    std::vector<XLineInfo> pieces;  // of the long line being walked
    std::size_t piece = 0;          // the next of them
    bool faulted = false;
};

}  // namespace

unsigned int XContentFilter::accumulate_line_info(const XLineReaderDA& reader, unsigned int index,
                                                  XLineInfo& paragraph) {
    const XLineInfo& first = reader.lineInfoAt(index);
    const std::size_t count = reader.lineInfos().size();
    unsigned int last = index;
    std::uint64_t end = first.posMemory + first.lenWithLineEnd;
    for (std::size_t j = static_cast<std::size_t>(index) + 1; j < count; ++j) {
        const XLineInfo& next = reader.lineInfoAt(static_cast<unsigned int>(j));
        if (next.lineNumber > first.lineNumber) {
            end = next.posMemory;
            break;
        }
        last = static_cast<unsigned int>(j);
        end = next.posMemory + next.lenWithLineEnd;
    }
    paragraph = XLineInfo();
    paragraph.posMemory = first.posMemory;
    paragraph.lineNumber = first.lineNumber;
    paragraph.wrapIndex = -1;
    paragraph.lenWithLineEnd = static_cast<unsigned int>(end - first.posMemory);
    paragraph.len = paragraph.lenWithLineEnd > 0 ? paragraph.lenWithLineEnd - 1 : 0;
    return last;
}

std::vector<XLineInfo> XContentFilter::create_sentences_from_paragraph(const XLineInfo& entry,
                                                                       const QString& text) {
    std::vector<XLineInfo> out;
    std::uint64_t pos = entry.posMemory;
    int a = 0;
    auto append = [&](int from, int to) {  // characters from..to-1
        XLineInfo s;
        s.posMemory = pos;
        const int bytes = XLineInfo::countBytes(text.mid(from, to - from));
        s.len = s.lenWithLineEnd = static_cast<unsigned int>(bytes);
        s.lineNumber = 0;
        s.wrapIndex = -1;
        out.push_back(s);
        pos += static_cast<std::uint64_t>(bytes);
    };
    for (int i = 0; i < text.size(); ++i) {
        if (!XDelimiter::isSentenceEnd(text.at(i))) continue;
        append(a, i + 1);
        a = i + 1;
    }
    if (a < text.size()) append(a, text.size());
    return out;
}

XRamLayer XContentFilter::termInPiece(const XSymbol& symbol, int symbolIndex, FindRun& run,
                                      const FindPiece& piece) const {
    // Past the room left under the mark limit the hits are counted until the term's minimum
    // and one hit more than the room are seen: the piece's truth then is what it would be
    // without the limit.
    const qint64 room = roomLeft(run, limits.maxMarks);
    XRamLayer operand;
    const qint64 hits =
        collectHits(symbol, run.matchers[static_cast<std::size_t>(symbolIndex)], piece, room,
                    std::max<qint64>(room + 1, symbol.countMinimum), operand);
    if (symbol.countMinimum > 0 && hits < symbol.countMinimum)
        operand.clear();
    else
        operand.capped = hits > operand.size();
    return operand;
}

void XContentFilter::skipLevel() const {
    if (!has_more_symbols()) {
        // An operator that ends the expression: reading past it logs the ERROR.
        if (indexSymbol > 0 && arSymbol[static_cast<std::size_t>(indexSymbol - 1)].isOperator())
            current_symbol(0);
        return;
    }
    // Inner brackets are counted: stopping at their ")" would let the enclosing level go on
    // with the symbols meant for this one.
    int depth = 0;
    while (has_more_symbols()) {
        const XSymbol& s = next_symbol();
        if (s.isBracketOpen()) {
            ++depth;
        } else if (s.isBracketClose()) {
            if (depth == 0) return;
            --depth;
        }
    }
}

XRamLayer XContentFilter::walk(int level, FindRun& run, const FindPiece* piece) const {
    const qint64 room = roomLeft(run, limits.maxMarks);
    XRamLayer acc;
    if (piece == nullptr && run.reader != nullptr) acc.binaryFile = run.reader->binaryFile;
    bool andPending = false;
    bool notPending = false;
    bool first = true;
    bool closed = false;  // the level's ")" is read
    bool left = false;    // the level's result is settled before its end
    while (!closed && !left && has_more_symbols() && !run.stop) {
        const int index = indexSymbol;
        const XSymbol& symbol = next_symbol();
        XRamLayer operand;
        switch (symbol.type) {
        case XSymbol::BRACKET_OPEN:
            if (level + 1 > limits.maxNesting) {
                tell(run, LOG_ERROR, "XContentFilter::find, brackets nested deeper than $, file:$",
                     limits.maxNesting, run.fileName);
                run.stop = true;
                run.failed = true;
                continue;
            }
            operand = walk(level + 1, run, piece);
            break;
        case XSymbol::BRACKET_CLOSE: closed = true; continue;
        case XSymbol::FIND:
            if (piece != nullptr)
                operand = termInPiece(symbol, index, run, *piece);
            else
                operand = run.fileOperand[static_cast<std::size_t>(index)];
            break;
        case XSymbol::OR:
            first = false;
            andPending = false;
            if (holds(acc)) {
                left = true;
                continue;
            }
            first = true;
            continue;
        case XSymbol::AND:
            first = false;
            andPending = true;
            if (!holds(acc)) left = true;
            continue;
        case XSymbol::NOT:
            first = false;
            notPending = true;
            continue;
        default: closed = true; continue;
        }
        if (run.stop) continue;
        const bool found = holds(operand);
        if (notPending) {
            if (found && andPending) {
                acc.clear();
                left = true;
                continue;
            }
            if (!found && piece != nullptr) {
                if (acc.size() < room)
                    acc.add_mark(
                        hitMark(piece->pos, piece->pos + piece->lenBytes, XRam::SEARCH_RESULT_NOT));
                else
                    acc.capped = true;
            }
        } else if (found) {
            if (acc.size() == 0)
                acc.arMarkRam = std::move(operand.arMarkRam);
            else
                acc.merge_ramLayer(operand);
            acc.capped = acc.capped || operand.capped;
            capToRoom(acc, room);
        } else if (!first && andPending) {
            acc.clear();
            left = true;
            continue;
        }
        first = false;
        andPending = false;
        notPending = false;
    }
    if (run.stop) return XRamLayer();
    // Every way out before the end reads the rest of the level through its ")": the level
    // around a bracket goes on after it, never in its middle.
    if (left) skipLevel();
    return acc;
}

bool XContentFilter::evaluatePiece(FindRun& run, const FindPiece& piece, XRamLayer& result) const {
    XRamLayer layer;
    if (regExMode) {
        rxInPiece(run, piece, layer);
    } else {
        indexSymbol = 0;
        layer = walk(0, run, &piece);
        indexSymbol = 0;
    }
    return settle(run, layer, result);
}

void XContentFilter::rxInPiece(FindRun& run, const FindPiece& piece, XRamLayer& out) const {
    if (run.forms == nullptr) run.forms = RegexCompiled::forThread(regEx);
    // ASCII text needs no check for valid UTF-16.
    if (matchText(
            run.forms->piece(piece.ascii), *piece.text, !piece.ascii,
            roomLeft(run, limits.maxMarks), [&](int unit) { return piece.pos + piece.offs[unit]; },
            out))
        run.gaveUp = true;
}

XRamLayer XContentFilter::find(quint32 id, XLineReaderDA& reader,
                               const std::atomic<bool>* cancel) const {
    const bool fileTerms = !regExMode && scope == File;
    XRamLayer result;
    if (reader.getMemorySize() > static_cast<std::uint64_t>(std::numeric_limits<qint32>::max())) {
        // Marks are 32-bit byte offsets.
        logWarningF(
            "XContentFilter::find, file too large for marks, not searched, file:$, "
            "size:$",
            reader.getFile(), static_cast<qint64>(reader.getMemorySize()));
    } else {
        // The whole file as its one part.
        bool given = false;
        Parts whole;
        whole.size = reader.getMemorySize();
        whole.next = [&](qint64& base) -> XLineReaderDA* {
            if (given) return nullptr;
            given = true;
            base = 0;
            return &reader;
        };
        result = findInParts(whole, cancel);
    }
    result.id = id;
    result.reader = fileTerms ? nullptr : &reader;
    return result;
}

namespace {

// Every term of an expression as alternatives, for the screening of the File scope's units:
// a unit that holds none of its terms adds no hit to any.
XContentFilter anyTermOf(const XContentFilter& filter) {
    XContentFilter any;
    any.scope = XContentFilter::File;
    any.limits = filter.limits;
    for (const XSymbol& s : filter.arSymbol) {
        if (!s.isFind()) continue;
        if (!any.arSymbol.empty()) any.arSymbol.emplace_back(XSymbol::OR);
        any.arSymbol.push_back(s);
    }
    return any;
}

}  // namespace

const XContentPrefilter& XContentFilter::screening() const {
    const FindScreenCache* c = screenCache.get();
    const int options = static_cast<int>(regEx.patternOptions());
    bool same = c != nullptr && c->regExMode == regExMode && c->fileScope == (scope == File) &&
                c->options == options && c->pattern == regEx.pattern() &&
                c->symbols.size() == arSymbol.size();
    for (std::size_t i = 0; same && i < arSymbol.size(); ++i) {
        const XSymbol& a = arSymbol[i];
        const XSymbol& b = c->symbols[i];
        same = a.type == b.type && a.ignoreCase == b.ignoreCase && a.word == b.word &&
               a.text == b.text;
    }
    if (!same) {
        auto fresh = std::make_shared<FindScreenCache>();
        fresh->symbols = arSymbol;
        fresh->pattern = regEx.pattern();
        fresh->options = options;
        fresh->regExMode = regExMode;
        fresh->fileScope = scope == File;
        fresh->screen = XContentPrefilter(*this);
        if (scope == File && !regExMode) fresh->anyTerm = XContentPrefilter(anyTermOf(*this));
        screenCache = std::move(fresh);
    }
    return screenCache->screen;
}

bool XContentFilter::may_match(const char* bytes, std::uint64_t size) const {
    if (!prefilter || bytes == nullptr) return true;
    const XContentPrefilter& screen = screening();
    if (!screen.isActive()) return true;
    bool any = true;
    if (!guardedRead(bytes, size, [&] { any = screen.mayMatch(bytes, size); })) return true;
    return any;
}

bool XContentFilter::may_match_file(const QString& path, std::vector<char>& buffer) const {
    return may_match_file(path, buffer, nullptr);
}

bool XContentFilter::may_match_file(const QString& path, std::vector<char>& buffer,
                                    std::uint64_t* whole) const {
    if (whole != nullptr) *whole = 0;
    if (!prefilter) return true;
    const XContentPrefilter& screen = screening();
    if (!screen.isActive()) return true;
    int err = 0;
    qint64 size = 0;
    const int fd = platform::openRegularFileForReading(QFile::encodeName(path), &size, &err);
    if (fd < 0) return true;
    // Too large for marks: not read through; the evaluation reports it.
    if (size > static_cast<qint64>(std::numeric_limits<qint32>::max())) {
        platform::closeDescriptor(fd);
        return true;
    }
    if (!screen.canMatch()) {
        platform::closeDescriptor(fd);
        return false;
    }
    constexpr std::size_t block = 1u << 20;
    const auto overlap = static_cast<std::size_t>(screen.overlap());
    XContentPrefilter::Blocks blocks(screen);
    if (buffer.size() < block + overlap) buffer.resize(block + overlap);
    // The tail of one block is kept before the next, so nothing is missed at the seam.
    std::size_t kept = 0;
    bool any = false;
    qint64 done = 0;
    for (;;) {
        const qint64 n = platform::readDescriptor(fd, buffer.data() + kept, block, &err);
        if (n < 0) {
            any = true;
            break;
        }
        if (n == 0) break;
        done += n;
        const std::size_t total = kept + static_cast<std::size_t>(n);
        if (blocks.feed(buffer.data(), total)) {
            // A short first read up to the size seen at opening is the whole file.
            if (whole != nullptr && done == n && done >= size &&
                static_cast<std::size_t>(n) < block)
                *whole = static_cast<std::uint64_t>(n);
            any = true;
            break;
        }
        // A file that has not grown since it was opened ends here (saves one read).
        if (done >= size && static_cast<std::size_t>(n) < block) break;
        kept = std::min(total, overlap);
        std::memmove(buffer.data(), buffer.data() + (total - kept), kept);
    }
    platform::closeDescriptor(fd);
    return any;
}

bool XContentFilter::evaluateSentences(FindRun& run, const XLineInfo& paragraph,
                                       const QString& text, const std::vector<qint32>& offs,
                                       bool ascii, XRamLayer& result) const {
    // Sentences as substrings of the decoded paragraph.
    QString sentence;
    std::vector<qint32> sentenceOffs;
    int a = 0;
    for (int c = 0; c <= text.size(); ++c) {
        const bool atEnd = c == text.size();
        if (!atEnd && !XDelimiter::isSentenceEnd(text.at(c))) continue;
        const int to = atEnd ? c : c + 1;
        if (to <= a) break;
        // The sentence's characters in place, not copied: nothing here changes them.
        sentence.setRawData(text.constData() + a, to - a);
        sentenceOffs.resize(static_cast<std::size_t>(to - a) + 1);
        for (int k = a; k <= to; ++k) sentenceOffs[k - a] = offs[k] - offs[a];
        FindPiece piece{&sentence, sentenceOffs.data(),
                        run.base + static_cast<qint64>(paragraph.posMemory) + offs[a],
                        offs[to] - offs[a], ascii};
        if (!evaluatePiece(run, piece, result)) return false;
        a = to;
    }
    return true;
}

bool XContentFilter::mayHoldMarks(const XLineReaderDA& reader, const XLineInfo& paragraph) const {
    // The screening judges the bytes whether or not it is used to skip paragraphs: the count
    // of what was left out must not depend on that.
    const XContentPrefilter& screen = screening();
    const char* bytes = reader.indexedBytes();
    if (!screen.isActive() || bytes == nullptr) return true;
    bool may = true;
    guardedRead(bytes, reader.getMemorySize(),
                [&] { may = screen.mayMatch(bytes + paragraph.posMemory, paragraph.len); });
    return may;
}

bool XContentFilter::findRun(XLineReaderDA& reader, FindRun& run, XRamLayer& result) const {
    if (!regExMode && scope != Paragraph && scope != Sentence) return true;
    const ScratchUse use;
    QString& text = use.scratch.text;
    std::vector<qint32>& offs = use.scratch.offs;
    indexSymbol = 0;
    // A regular expression that keeps to lines matches many paragraphs in one call; without
    // a screening, and where no line that fits a batch is too long, they are taken from the
    // bytes in runs.
    if (regExMode && run.forms == nullptr) run.forms = RegexCompiled::forThread(regEx);
    const RegexCompiled* forms = run.forms.get();
    // Lines left out, too long to evaluate or given up by the engine, are logged with their
    // numbers in the file and counted where their bytes may give marks. Their offsets here are
    // the reader's.
    const auto base = static_cast<std::uint64_t>(run.base);
    const auto leftOut = [&](std::uint64_t start, std::uint64_t end, bool gaveUp) {
        if (gaveUp)
            tell(run, LOG_WARN,
                 "XContentFilter::find, paragraph the regular expression gave up on skipped, "
                 "file:$, line:$",
                 run.fileName, run.lines.at(base + start) + 1);
        else
            tell(run, LOG_WARN,
                 "XContentFilter::find, paragraph longer than $ bytes skipped, file:$, line:$",
                 limits.maxParagraphBytes, run.fileName, run.lines.at(base + start) + 1);
        XLineInfo line;
        line.posMemory = start;
        line.len = static_cast<unsigned int>(end - start);
        if (!mayHoldMarks(reader, line)) return;
        ++result.tooLong;
        if (gaveUp) ++result.gaveUp;
    };
    std::optional<JoinedLines> joined;
    if (forms != nullptr && scope != Sentence && forms->joinsPieces())
        joined.emplace(text, offs, [&](qint64 start, qint64 end) {
            leftOut(static_cast<std::uint64_t>(start) - base,
                    static_cast<std::uint64_t>(end) - base, true);
        });
    if (joined && run.screen == nullptr && limits.maxParagraphBytes >= JoinedLines::batchUnits) {
        const auto tooLong = [&](std::uint64_t start, std::uint64_t end) {
            leftOut(start, end, false);
        };
        return joinedRunsOfLines(reader, run, *forms, limits, *joined, tooLong, result) &&
               !run.failed && reader.indexedBytes() != nullptr;
    }
    Paragraphs paragraphs(reader, run.screen, limits.maxParagraphBytes);
    XLineInfo paragraph;
    while (paragraphs.next(paragraph)) {
        if (cancelled(run)) return false;
        const std::uint64_t at = base + paragraph.posMemory;
        if (run.estimate.due(at)) {
            if (joined && !joined->match(*forms, run, limits.maxMarks, result)) break;
            run.estimate.take(at, result);
        }
        if (static_cast<qint64>(paragraph.len) > limits.maxParagraphBytes) {
            // Counted after the lines before it: a file that ends at the mark limit before it
            // does not count it.
            if (joined && !joined->match(*forms, run, limits.maxMarks, result)) break;
            leftOut(paragraph.posMemory, paragraph.posMemory + paragraph.len, false);
            continue;
        }
        const char* bytes = reader.cStringAt(paragraph);
        if (reader.indexedBytes() == nullptr) return false;  // the file shrank; logged
        skipByteOrderMark(bytes, paragraph);
        if (paragraph.len == 0) continue;
        const auto* data = reinterpret_cast<const unsigned char*>(bytes);
        const auto length = static_cast<qint32>(paragraph.len);
        if (joined) {
            const bool ascii = allAscii(data, length);
            if (!joined->takes(ascii) && !joined->match(*forms, run, limits.maxMarks, result))
                break;
            joined->add(data, length, static_cast<qint64>(base + paragraph.posMemory), ascii);
            if (joined->full() && !joined->match(*forms, run, limits.maxMarks, result)) break;
            continue;
        }
        const bool ascii = decodeUtf8(data, length, text, offs);
        FindPiece piece{&text, offs.data(), static_cast<qint64>(base + paragraph.posMemory), length,
                        ascii};
        run.gaveUp = false;
        const bool going = scope == Sentence
                               ? evaluateSentences(run, paragraph, text, offs, ascii, result)
                               : evaluatePiece(run, piece, result);
        if (run.gaveUp) leftOut(paragraph.posMemory, paragraph.posMemory + paragraph.len, true);
        if (!going) break;
    }
    if (joined && !run.stop) joined->match(*forms, run, limits.maxMarks, result);
    return !run.failed && reader.indexedBytes() != nullptr;
}

void XContentFilter::fileOperands(XLineReaderDA& reader, FindRun& run) const {
    startOperands(run);
    gatherOperands(reader, run);
    if (!run.stop) endOperands(run);
}

void XContentFilter::startOperands(FindRun& run) const {
    run.fileOperand.assign(arSymbol.size(), XRamLayer());
    run.operandHits.assign(arSymbol.size(), 0);
}

bool XContentFilter::operandSettled(const FindRun& run, std::size_t s) const {
    // A term is settled when its minimum is met, or without one when it has more hits than
    // the mark limit keeps: its operand does not change any more.
    const qint64 least = arSymbol[s].countMinimum;
    return least > 0 ? run.operandHits[s] >= least : run.fileOperand[s].capped;
}

bool XContentFilter::gatherOperands(XLineReaderDA& reader, FindRun& run) const {
    std::vector<qint64>& hits = run.operandHits;
    for (XRamLayer& layer : run.fileOperand) layer.reader = &reader;
    const ScratchUse use;
    QString& text = use.scratch.text;
    std::vector<qint32>& offs = use.scratch.offs;
    // Every term's hits are gathered, those of NOT terms too.
    FileUnits units(reader, run.anyTerm, run.cancel);
    const char* memory = reader.indexedBytes();
    const std::uint64_t size = reader.getMemorySize();
    XLineInfo unit;
    bool open = true;  // a term whose operand may still change
    while (units.next(unit)) {
        if (cancelled(run)) {
            run.stop = true;
            return false;
        }
        const bool read = guardedRead(memory, size, [&] {
            const char* bytes = memory + unit.posMemory;
            skipByteOrderMark(bytes, unit);
            decodeUtf8(reinterpret_cast<const unsigned char*>(bytes), static_cast<qint32>(unit.len),
                       text, offs);
        });
        if (!read) {
            reader.readFault("XContentFilter::find");
            run.stop = true;
            return false;
        }
        if (unit.len == 0) continue;
        const FindPiece piece{&text, offs.data(), run.base + static_cast<qint64>(unit.posMemory),
                              static_cast<qint32>(unit.len)};
        open = false;
        for (std::size_t s = 0; s < arSymbol.size(); ++s) {
            const XSymbol& symbol = arSymbol[s];
            if (!symbol.isFind() || operandSettled(run, s)) continue;
            // The operand keeps at most the limit's marks (or the minimum's, the search of
            // the term then ends); past the limit the hits are counted until the minimum is
            // met and the operand is known to hold more than it keeps.
            XRamLayer& operand = run.fileOperand[s];
            const qint64 least = symbol.countMinimum;
            const qint64 keep = least > 0 ? std::min<qint64>(least, limits.maxMarks)
                                          : static_cast<qint64>(limits.maxMarks);
            const qint64 room = std::max<qint64>(keep - operand.size(), 0);
            const qint64 enough = least > 0 ? least - hits[s] : room + 1;
            hits[s] += collectHits(symbol, run.matchers[s], piece, room, enough, operand);
            if (hits[s] > operand.size()) operand.capped = true;
            open = open || !operandSettled(run, s);
        }
        if (!open) break;
    }
    if (units.failed() || cancelled(run)) {
        run.stop = true;
        return false;
    }
    return open;
}

void XContentFilter::endOperands(FindRun& run) const {
    run.marks = 0;
    for (std::size_t s = 0; s < arSymbol.size(); ++s) {
        const XSymbol& symbol = arSymbol[s];
        if (symbol.isFind() && symbol.countMinimum > 0 && run.operandHits[s] < symbol.countMinimum)
            run.fileOperand[s].clear();
    }
}

bool XContentFilter::mayMatchPart(const FindRun& run, const XLineReaderDA& reader) const {
    const char* memory = reader.indexedBytes();
    const std::uint64_t size = reader.getMemorySize();
    // Without bytes the paragraphs are screened one by one; a fault (file shrank) lets the walk
    // find and report it.
    if (run.screen == nullptr || memory == nullptr || size == 0) return true;
    bool any = true;
    if (!guardedRead(memory, size, [&] { any = run.screen->mayMatch(memory, size); })) return true;
    return any;
}

XRamLayer XContentFilter::findInParts(const Parts& parts, const std::atomic<bool>* cancel) const {
    FindRun run;
    run.cancel = cancel;
    run.log = parts.log;
    run.lines.setEarlier(parts.lineFeeds);
    run.estimate = FindMarkEstimate(parts.size, limits.maxMarks);
    buildMatchers(arSymbol, run);
    if (prefilter) {
        const XContentPrefilter& screen = screening();
        if (screen.isActive()) run.screen = &screen;
        if (screenCache->anyTerm.isActive()) run.anyTerm = &screenCache->anyTerm;
    }
    // The File scope gathers each term's hits over the whole file before the expression is
    // walked; the other scopes evaluate each paragraph or sentence into the result as it comes.
    const bool fileTerms = !regExMode && scope == File;
    if (fileTerms) {
        indexSymbol = 0;
        startOperands(run);
    }
    XRamLayer result;
    bool binary = false;
    bool first = true;
    bool screenedOut = false;  // File scope: the whole file cannot match
    bool open = true;          // File scope: a term's hits may still change its operand
    while (open && !run.stop && !run.failed) {
        XLineReaderDA* reader = parts.next(run.base);
        if (reader == nullptr) break;
        if (first) {
            binary = reader->binaryFile;
            run.fileName = reader->getFile();
            first = false;
        }
        run.reader = reader;
        run.lines.bytesAt(reader->indexedBytes(), reader->getMemorySize(),
                          static_cast<std::uint64_t>(run.base));
        // The screening of the whole expression judges a part in Paragraph and Sentence scope;
        // in File scope the terms may meet in different parts, so only the whole file.
        const bool wholeFile = run.base == 0 && reader->getMemorySize() == parts.size;
        if ((!fileTerms || wholeFile) && !mayMatchPart(run, *reader)) {
            screenedOut = fileTerms;
            continue;
        }
        if (fileTerms)
            open = gatherOperands(*reader, run);
        else if (!findRun(*reader, run, result))
            run.failed = true;  // cancelled, unreadable or failed: the result is void
    }
    // The parts' readers are gone or going.
    run.reader = nullptr;
    if (fileTerms) {
        for (XRamLayer& operand : run.fileOperand) operand.reader = nullptr;
        if (!run.stop && !screenedOut) {
            endOperands(run);
            result = walk(0, run, nullptr);
        }
        indexSymbol = 0;
        if (run.stop) result.clear();
    } else if (run.failed) {
        result = XRamLayer();
    }
    result.reader = nullptr;
    result.binaryFile = binary;
    result.capped = result.capped && result.isValid();
    if (result.capped)
        tell(run, LOG_WARN,
             "XContentFilter::find, more than $ marks, the count is a lower bound, file:$",
             limits.maxMarks, run.fileName);
    return result;
}

XRamLayer XContentFilter::find_in_paragraph(int level, const XLineInfo& entry,
                                            const QString& text) const {
    FindRun run;
    buildMatchers(arSymbol, run);
    std::vector<qint32> offs;
    offsetsOfText(text, offs);
    const FindPiece piece{&text, offs.data(), static_cast<qint64>(entry.posMemory),
                          static_cast<qint32>(entry.len)};
    return walk(level, run, &piece);
}

XRamLayer XContentFilter::find_in_file(int level, XLineReaderDA& reader) const {
    FindRun run;
    run.reader = &reader;
    run.fileName = reader.getFile();
    buildMatchers(arSymbol, run);
    fileOperands(reader, run);
    if (run.stop) return XRamLayer();
    return walk(level, run, nullptr);
}

XRamLayer XContentFilter::rx_find(int, XLineReaderDA& reader) const {
    FindRun run;
    run.reader = &reader;
    run.fileName = reader.getFile();
    run.lines.bytesAt(reader.indexedBytes(), reader.getMemorySize(), 0);
    run.estimate = FindMarkEstimate(reader.getMemorySize(), limits.maxMarks);
    XRamLayer result = emptyLayer(&reader);
    if (!findRun(reader, run, result)) result = emptyLayer(&reader);
    result.binaryFile = reader.binaryFile;
    return result;
}

XRamLayer XContentFilter::rx_find_in_paragraph(int, const XLineInfo& entry,
                                               const QString& text) const {
    FindRun run;
    std::vector<qint32> offs;
    offsetsOfText(text, offs);
    const FindPiece piece{&text, offs.data(), static_cast<qint64>(entry.posMemory),
                          static_cast<qint32>(entry.len)};
    XRamLayer out;
    rxInPiece(run, piece, out);
    return out;
}

XRamLayer XContentFilter::rx_find_in_file(int, XLineReaderDA&) const {
    logDebugF("XContentFilter::find_in_file, actually not supported!");
    return XRamLayer();
}

}  // namespace find
}  // namespace vek
