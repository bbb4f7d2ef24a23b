// Fuzz target over the content expression: any bytes, read as UTF-8, compiled as terms and as
// a regular expression, walked to the end in every way the evaluation walks, copied and
// written out. Bad input must give false or the stand-by symbol, never a crash; the checks
// below abort (a finding) when a compiled filter breaks what the compiler promises. The same
// bytes are then searched as the text of a file, with the raw-byte screening on and off, and
// indexed both in chunks on the pool and in one pass.
#include "vek/XByteArray.h"
#include "vek/XContentFilter.h"
#include "vek/XFileFilter.h"
#include "vek/XFilter.h"
#include "vek/XLineInfo.h"
#include "vek/XLineReaderDA.h"
#include "vek/XRamLayer.h"
#include "vek/XSymbol.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

using vek::find::XContentFilter;
using vek::find::XSymbol;

namespace {

void check(bool ok, const char* what, const QString& input) {
    if (ok) return;
    std::fprintf(stderr, "find fuzz: %s broken for input <<<%s>>>\n", what,
                 input.toUtf8().constData());
    std::abort();
}

// What the syntax check lets through: no two terms in a row, brackets that balance.
bool passesCheck(const XContentFilter& f) {
    int depth = 0;
    bool lastWasTerm = false;
    for (const XSymbol& s : f.arSymbol) {
        if (s.isFind() && lastWasTerm) return false;
        lastWasTerm = s.isFind();
        if (s.isBracketOpen()) ++depth;
        if (s.isBracketClose()) --depth;
    }
    return depth == 0;
}

void walk(XContentFilter& f, const QString& input) {
    // Symbol by symbol, looking around each.
    f.seekHome();
    int steps = 0;
    while (f.has_more_symbols()) {
        f.current_symbol(0);
        f.current_symbol(1);
        f.current_symbol(-1);
        f.is_find(2);
        f.is_operator_ext(0);
        const XSymbol& s = f.next_symbol();
        check(s.isValid(), "symbol type", input);
        s.toString();
        check(++steps <= f.size(), "walk ends", input);
    }
    check(f.rest() == 0, "rest at the end", input);
    check(f.next_symbol().type == XSymbol::INVALID, "stand-by symbol", input);
    check(f.indexSymbol == f.size(), "read position past the end", input);

    // Skipping bracket levels, as the evaluation does after an OR or a failed AND.
    f.seekHome();
    steps = 0;
    for (;;) {
        const int before = f.indexSymbol;
        const bool atEnd = f.eat_symbols_to_close_bracket();
        check(atEnd == !f.has_more_symbols(), "skip result", input);
        if (atEnd) break;
        // Standing on ")" nothing is consumed: step over it like the evaluation does.
        if (f.indexSymbol == before) f.next_symbol();
        check(++steps <= f.size() + 1, "skipping ends", input);
    }

    // A copy starts where the original stands.
    f.indexSymbol = f.size() / 2;
    XContentFilter copy = f;
    check(copy.indexSymbol == f.indexSymbol, "copy keeps the read position", input);
    copy.next_symbol();
    copy.toString();
    copy.show(0);
    for (const XSymbol& s : copy.arSymbol) s.toString();
}

// A small file with wrapped lines, Cyrillic, a non-BMP character, a stray byte and an empty
// line, read with a short maximum line length so that lines wrap.
const QString& sampleFile() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.path() + QStringLiteral("/sample.txt");
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(
                "a b. a c! (x) | y ~z\n\xD0\xBC\xD0\xB8\xD1\x80 \xF0\x9F\x98\x80 \xE9 abcabc\n\n"
                "the quick brown fox jumps over the lazy dog aaaaaaaaaa\nlast");
        return p;
    }();
    return path;
}

std::vector<std::tuple<int, int, int>> marksOf(const vek::find::XRamLayer& layer) {
    std::vector<std::tuple<int, int, int>> out;
    for (const vek::find::XRam& m : layer) out.emplace_back(m.start, m.end, m.category);
    return out;
}

// The raw-byte screening may only skip what gives no marks: the same marks with it on and
// off, and a "no" from may_match only where there are none.
void evaluateOver(XContentFilter& f, vek::XLineReaderDA& reader, const QByteArray& bytes,
                  const QString& input) {
    const auto size = static_cast<qint32>(reader.getMemorySize());
    for (auto scope : {XContentFilter::File, XContentFilter::Paragraph, XContentFilter::Sentence}) {
        f.scope = scope;
        f.prefilter = true;
        const vek::find::XRamLayer layer = f.find(0, reader);
        for (const vek::find::XRam& m : layer) {
            check(m.start >= 0 && m.start <= m.end && m.end <= size, "mark inside the file", input);
        }
        f.prefilter = false;
        const vek::find::XRamLayer plain = f.find(0, reader);
        f.prefilter = true;
        check(marksOf(layer) == marksOf(plain), "same marks with and without screening", input);
        if (!bytes.isEmpty() && plain.size() > 0)
            check(f.may_match(bytes.constData(), static_cast<std::uint64_t>(bytes.size())),
                  "screening keeps files with marks", input);
    }
}

void evaluate(XContentFilter& f, const QString& input) {
    vek::XLineReaderDA reader;
    if (!reader.openFile(sampleFile(), 16, true)) return;
    QFile file(sampleFile());
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    evaluateOver(f, reader, bytes, input);
}

// The input as the text of a file, searched with fixed expressions that reach every branch
// of the screening (case-blind forms of other lengths, whole words, regular expressions).
void evaluateText(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const vek::XByteArray block(bytes);
    const QString label = QStringLiteral("text input");
    static const std::pair<const char*, bool> expressions[] = {{"ab", false},
                                                               {"stop{w}", false},
                                                               {"sk{i}", false},
                                                               {"st{w,i} | ab", false},
                                                               {"\xD0\xBF\xD1\x80{i}", false},
                                                               {"a+b[0-9]", true},
                                                               {"x\\.y?z", true}};
    for (const auto& e : expressions) {
        XContentFilter f;
        if (!f.createSymbols(QString::fromUtf8(e.first), e.second)) continue;
        for (unsigned maxLine : {8u, 65536u}) {
            vek::XLineReaderDA reader(block, maxLine, true);
            evaluateOver(f, reader, bytes, label + QLatin1String(e.first));
        }
    }
}

bool sameEntries(const std::vector<vek::XLineInfo>& a, const std::vector<vek::XLineInfo>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].posMemory != b[i].posMemory || a[i].len != b[i].len ||
            a[i].lenWithLineEnd != b[i].lenWithLineEnd || a[i].lineNumber != b[i].lineNumber ||
            a[i].wrapIndex != b[i].wrapIndex || a[i].endsLine != b[i].endsLine)
            return false;
    }
    return true;
}

// The input as the text of a file, indexed in chunks on the pool with chunk sizes that split
// it anywhere: the entries equal those of the one-pass build.
void compareChunkedIndex(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const vek::XByteArray block(bytes);
    const QString label = QStringLiteral("index input");
    for (unsigned maxLine : {3u, 8u, 65536u}) {
        vek::XLineReaderDA onePass;
        onePass.setParallelChunkSize(std::uint64_t(1) << 62);
        onePass.setMemory(block, maxLine);
        check(onePass.re_load(maxLine), "one-pass index built", label);
        for (std::uint64_t chunk : {1u, 5u, 64u}) {
            vek::XLineReaderDA chunked;
            chunked.setParallelChunkSize(chunk);
            chunked.setMemory(block, maxLine);
            check(chunked.re_load(maxLine), "chunked index built", label);
            check(sameEntries(chunked.lineInfos(), onePass.lineInfos()),
                  "chunked index equals the one-pass index", label);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;  // longer inputs find nothing new and only slow the search
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));

    XContentFilter terms;
    const bool compiled = terms.createSymbols(text, false);
    check(terms.indexSymbol == 0, "read position after compiling", text);
    check(terms.pattern == text, "pattern kept", text);
    check(!terms.is_reg_ex(), "term mode", text);
    if (compiled) check(passesCheck(terms), "syntax check", text);
    for (const XSymbol& s : terms.arSymbol) {
        check(s.isValid(), "compiled symbol type", text);
        check(s.countMinimum >= 0, "count minimum", text);
        check(s.isFind() || s.text.isEmpty(), "operator text", text);
    }
    walk(terms, text);
    if (compiled) evaluate(terms, text);

    XContentFilter rx;
    const bool rxCompiled = rx.createSymbols(text, true);
    check(rxCompiled == rx.isValid(), "regular expression validity", text);
    check(rx.isEmpty(), "no symbols in regular-expression mode", text);
    check(rx.hasContents() == !text.isEmpty(), "regular-expression contents", text);
    walk(rx, text);
    if (rxCompiled) evaluate(rx, text);

    vek::find::XFilter request;
    request.contentFilter = terms;
    request.fileFilter.setPattern(text, false);
    request.fileFilter.setPattern(text, true);
    for (const QString& p : request.fileFilter.arPattern) {
        check(!p.isEmpty(), "pattern not empty", text);
        check(!p.contains(QLatin1Char(' ')) && !p.contains(QLatin1Char(',')) &&
                  !p.contains(QLatin1Char(';')),
              "pattern split", text);
    }
    request.toString();

    if (size > 0) {
        evaluateText(data, size);
        compareChunkedIndex(data, size);
    }
    return 0;
}
