/*
 * Counts how often each character or word occurs in one file and logs the symbols from most to
 * least frequent with their share of the total. stat() checks the arguments, opens the line reader
 * and passes it to countChars() or countWords(). Both fill a map in one pass over the lines, turn
 * it round with rank(), log the first "show" entries and finish with logSummary(). The reader is
 * opened and closed by stat() alone; the counters merely read from it.
 */
#include "StatContext.h"

#include "vek/ArrayTools.h"
#include "vek/FileTools.h"
#include "vek/FormatHelpers.h"
#include "vek/Kernel.h"
#include "vek/VekTime.h"
#include "vek/XDelimiter.h"
#include "vek/XLineInfo.h"
#include "vek/XLineReaderDA.h"
#include "vek/XTokenizer.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/TestGuiContext.h"
#include "vek/plind/XTools.h"

#include <QChar>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>

namespace testTrovex {

namespace {

// 0x100000 is 1,048,576, used when no --lineLenMax is given.
constexpr unsigned int kLineLenDefault = 0x100000;
// Stays below 2,147,483,647, the largest signed 32-bit value.
constexpr unsigned int kLineLenLimit = 2000000000u;

vek::TestGuiContextAdder registerStat(
    [](vek::KernelGUI& kernel) { return testTrovex::stat(kernel); }, QStringLiteral("stat"),
    QString());

// Logs the help text and returns 6, so that the caller can return the result directly as exit
// code.
int showUsage() {
    vek::logErrorF(QStringLiteral("Argument Problems"));
    static const char* const lines[] = {
        "scheme of stat command",
        "--file /tmp/bla.txt --show 10 --treat ( QChar | Word ) [--lineLenMax 1000 "
        "--filterDelimiter true --wordLen 2 --logTrailler false --delim \",;:.+-\"]",
        "",
        "examples:",
        "stat --file /tmp/bla.txt --show 10 --treat QChar --filterDelimiter false --logTrailler "
        "false",
        "stat --file /tmp/bla.txt --show 10 --treat Word --wordLen 3 --logTrailler true",
        "stat --file /tmp/bla.txt --show 10 --treat Word --wordLen 3 --logTrailler false "
        "--delim \",;:.+-\"",
        "",
        "optional parameter",
        "--lineLenMax value",
        "example: --lineLenMax 1000000",
        "",
        "--show 10",
        "example: --show 20",
        "example: --show all",
        "",
        "--filterDelimiter flag",
        "example: --filterDelimiter true",
        "example: --filterDelimiter false",
        "filterDelimiter works together with QChar only",
        "",
        "--wordLen 2",
        "example: --wordLen 3",
        "wordLen works together with Word only",
    };
    for (const char* line : lines) vek::logInfoF(QString::fromUtf8(line));
    return 6;
}

QString share(std::uint32_t count, std::uint32_t total) {
    // The factor 100.0 comes first and makes the whole calculation floating point: 1 of 8 gives
    // 12.5, where integers would give 0. The callers ask for a share just for ranked entries, so
    // total is at least 1.
    return vek::formatPercent(100.0 * count / total, 3);
}

// Descending count; equal counts keep the table's key order (a multimap inserts after equals).
template <typename Key>
std::multimap<std::uint32_t, Key, std::greater<std::uint32_t>> rank(
    const std::map<Key, std::uint32_t>& table) {
    // Turns key-to-count into count-to-key. A multimap is needed because several keys may have the
    // same count: a=2, b=5, c=2 becomes 5 b, 2 a, 2 c.
    std::multimap<std::uint32_t, Key, std::greater<std::uint32_t>> ranking;
    for (const auto& entry : table) ranking.emplace_hint(ranking.end(), entry.second, entry.first);
    return ranking;
}

void logSummary(std::uint64_t lines, std::uint32_t total, std::size_t unique,
                std::uint64_t micros) {
    vek::logEmptyLine();
    vek::logInfoF(QStringLiteral("read %1 lines, found %2 symbols, %3 are unique ( in %4 sec)")
                      .arg(vek::format1000(static_cast<qint64>(lines)),
                           vek::format1000(static_cast<qint64>(total)),
                           vek::format1000(static_cast<qint64>(unique)),
                           vek::formatMicrosecond_as_Sec(micros)));
}

// Counts QChar values, which are UTF-16 units: a character outside the basic plane, such as most
// emoji, is counted as two symbols.
void countChars(vek::XLineReaderDA& reader, unsigned int show, const QString& delimiters,
                bool skipDelimiters) {
    const std::uint64_t start = vek::getMicroseconds();
    std::map<QChar, std::uint32_t> table;
    std::uint32_t total = 0;
    const std::uint64_t lines = reader.countLines();
    for (std::uint64_t i = 0; i < lines; ++i) {
        const QString text = reader.lineAt(static_cast<unsigned int>(i));
        for (const QChar c : text) {
            // Skipped delimiters enter neither the table nor the total, so the percentages refer
            // to the counted characters alone.
            if (skipDelimiters && delimiters.contains(c)) continue;
            ++table[c];
            ++total;
        }
    }
    vek::logEmptyLine();
    const auto ranking = rank(table);
    // Read after ranking but before the entries are logged, so slow output does not distort the
    // time. countWords() stops its clock before ranking.
    const std::uint64_t micros = vek::getMicroseconds() - start;
    unsigned int n = 0;
    for (const auto& entry : ranking) {
        ++n;
        // One arg() call with several strings replaces the markers in a single pass, so a counted
        // '%' is not taken for a marker. The last % has no number after it and stays as the
        // percent sign.
        const QString sym =
            QStringLiteral("'%1', counter:%2, %3 %")
                .arg(QString(entry.second), vek::format1000(static_cast<qint64>(entry.first)),
                     share(entry.first, total));
        const QString bytes =
            vek::ArrayTools::qByteArrayToString(vek::XLineInfo::get_UTF8_Bytes(entry.second), 5, 5,
                                                false, true, false, 0, 0, QStringLiteral(","));
        vek::logInfoF(QStringLiteral("%1 - sym { %2 } UTF8-Sequence - %3")
                          .arg(QString::number(n), sym, bytes));
        // Tested after the entry was logged: with show 10 the loop ends after the tenth, with 0 it
        // runs through the whole ranking.
        if (show != 0 && n >= show) break;
    }
    // Total and number of unique symbols cover the whole table, not just the entries logged above.
    logSummary(lines, total, table.size(), micros);
}

// Counts the pieces between delimiters, case-sensitively, so "Word" and "word" are two entries.
void countWords(vek::XLineReaderDA& reader, unsigned int show, unsigned int wordLen,
                const QString& delimiters) {
    const std::uint64_t start = vek::getMicroseconds();
    std::map<QString, std::uint32_t> table;
    std::uint32_t total = 0;
    const std::uint64_t lines = reader.countLines();
    for (std::uint64_t i = 0; i < lines; ++i) {
        // Needs to be a named variable: the tokens are QStringRef objects that point into a string
        // instead of holding their own text.
        const QString text = reader.lineAt(static_cast<unsigned int>(i));
        const vek::XTokenizer tokens(text, delimiters, false, false);
        for (const QStringRef& word : tokens) {
            // Keeps empty pieces out even when wordLen is 0, which the length test below would let
            // through.
            if (word.isEmpty()) continue;
            // wordLen is the shortest length that counts: with 3, "ab" is dropped and "abc" is
            // counted.
            if (word.size() < static_cast<std::int32_t>(wordLen)) continue;
            // toString() makes a real copy, since the key must outlive the line it was found in.
            ++table[word.toString()];
            ++total;
        }
    }
    const std::uint64_t micros = vek::getMicroseconds() - start;
    const auto ranking = rank(table);
    unsigned int n = 0;
    for (const auto& entry : ranking) {
        ++n;
        vek::logInfoF(QStringLiteral("%1 - sym {'%2', counter:%3, %4 %}")
                          .arg(QString::number(n), entry.second,
                               vek::format1000(static_cast<qint64>(entry.first)),
                               share(entry.first, total)));
        if (show != 0 && n >= show) break;
    }
    logSummary(lines, total, table.size(), micros);
}

}  // namespace

// Returns 0 after a count, 6 for missing keys or too large a line length, 4 for a file that does
// not exist, and 1 when the file cannot be opened or --treat has another value.
int stat(vek::Kernel& kernel) {
    vek::XTools::hideVekShowState();
    vek::Logger::setLogLevelSimple(vek::SIMPLE_LOG_INFO);

    kernel.addMustHaveKeys(QStringLiteral("file,treat"));
    kernel.addOptionalKeys(QStringLiteral("lineLenMax,filterDelimiter,wordLen,show"));
    if (!kernel.checkKeys()) return showUsage();

    const QString path = kernel.getStringExt(QStringLiteral("file"), QString());
    // Any entry counts as existing (a pipe or a folder is refused by the line index below).
    if (!vek::fileExists(path) && !QFileInfo::exists(path)) {
        vek::logErrorF(QStringLiteral("File '") + path + QStringLiteral("' does not exist"));
        return 4;
    }
    unsigned int lineLenMax = kLineLenDefault;
    if (kernel.hasKey(QStringLiteral("lineLenMax")))
        lineLenMax = kernel.getUInt(QStringLiteral("lineLenMax"), 0);
    // The limit itself is accepted: 2,000,000,000 passes, 2,000,000,001 is refused.
    if (lineLenMax > kLineLenLimit) {
        vek::logErrorF(QStringLiteral("lineLenMax is too big, max is %1 and we have here %2")
                           .arg(vek::format1000(kLineLenLimit), vek::format1000(lineLenMax)));
        return 6;
    }
    // 0, the value when the key is absent, means no limit on the logged entries.
    const unsigned int show = kernel.getUInt(QStringLiteral("show"), 0);
    const unsigned int wordLen = kernel.getUInt(QStringLiteral("wordLen"), 2);
    // A given set replaces the default delimiters instead of adding to them.
    const QString delimiters = kernel.hasKey(QStringLiteral("delim"))
                                   ? kernel.getString(QStringLiteral("delim"), QString())
                                   : vek::XDelimiter::sDelimAll;
    const bool isWord = kernel.isString(QStringLiteral("treat"), QStringLiteral("Word"));
    // Left out unless switched off explicitly; only the character count reads it.
    const bool skipDelimiters = kernel.isBool(QStringLiteral("filterDelimiter"), true);

    vek::logEmptyLine();
    vek::logInfoF(QStringLiteral("will read: ") + path);
    vek::logInfoF(QStringLiteral("max line length: ") + vek::format1000(lineLenMax));
    vek::logInfoF(QStringLiteral("show: ") +
                  (show == 0 ? QStringLiteral("all") : vek::format1000(show)));
    if (isWord) vek::logInfoF(QStringLiteral("wordLen '%1'").arg(wordLen));
    vek::logInfoF(QStringLiteral("delim '") + delimiters + QStringLiteral("'"));
    vek::logEmptyLine();

    vek::XLineReaderDA reader;
    // A failed open returns here and never reaches closeFile() below.
    if (!reader.openFile(path, lineLenMax, true)) {
        vek::logErrorF(QStringLiteral("problems with '") + path + QStringLiteral("'"));
        return 1;
    }
    int result = 0;
    if (isWord) {
        countWords(reader, show, wordLen, delimiters);
    } else if (kernel.isString(QStringLiteral("treat"), QStringLiteral("QChar"))) {
        countChars(reader, show, delimiters, skipDelimiters);
    } else {
        // An unknown mode is noticed after the file was opened, so the error is kept in result and
        // the reader is still closed.
        vek::logErrorF(QStringLiteral("--treat must be QChar or Word"));
        result = 1;
    }
    reader.closeFile();
    return result;
}

}  // namespace testTrovex
