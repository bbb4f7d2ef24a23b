/*
 * Fills a folder tree with reproducible text. generate picks each file's folder, name and size,
 * has appendLine add whole lines to a buffer until that size is reached, then writes the buffer
 * out. One Random passes through both, so adding, dropping or reordering a draw, or resizing
 * kLatin, changes what is written after it.
 */
#pragma once
// The find benchmarks' corpus: text files of random words (a few Cyrillic lines, rare very long
// lines, hidden files, a ".gitignore" per few folders) over 97 x 7 folders, with the four
// searched terms planted rarely. The same seed writes the same files.
#include "BenchRandom.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>

namespace bench {

// "stopped" and "nonstop" contain the planted "stop", so a plain substring search for it hits far
// more often than a whole-word one.
inline const char* const kLatin[] = {"the",   "search",  "finds",   "text",  "inside",  "files",
                                     "line",  "index",   "maps",    "every", "quickly", "and",
                                     "reads", "stopped", "nonstop", "walk",  "folders", "pattern",
                                     "match", "result",  "foo",     "bar",   "a",       "of",
                                     "to",    "in",      "is",      "for",   "with"};
// appendLine picks from this table and from kPlant with a literal 5, which must follow their
// sizes.
inline const char* const kCyr[] = {"\xD0\xBF\xD0\xBE\xD0\xB8\xD1\x81\xD0\xBA",
                                   "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB",
                                   "\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0", "\xD0\xB8",
                                   "\xD1\x82\xD0\xB5\xD0\xBA\xD1\x81\xD1\x82"};
// Planted rarely: the terms of the four searches.
inline const char* const kPlant[] = {"zqxjkv", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2",
                                     "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "stop",
                                     "fooobar7"};

// length is a minimum in bytes, newline excluded: the last word may run past it.
inline void appendLine(std::string& out, Random& rnd, std::size_t length) {
    const bool cyr = rnd.below(100) < 15;
    const std::size_t start = out.size();
    while (out.size() - start < length) {
        if (out.size() != start) out += (rnd.below(20) == 0) ? ", " : " ";
        if (rnd.below(40000) == 0)
            out += kPlant[rnd.below(5)];
        else if (cyr)
            out += kCyr[rnd.below(5)];
        else
            out += kLatin[rnd.below(static_cast<int>(sizeof(kLatin) / sizeof(kLatin[0])))];
    }
    out += '\n';
}

// files must be at least 1, since it divides bytes. Returns false at the first file that cannot be
// opened; earlier ones stay on disk.
inline bool generate(const QString& root, std::uint64_t bytes, int files, std::uint64_t& written) {
    Random rnd(20261214);
    written = 0;
    const std::uint64_t mean =
        std::max<std::uint64_t>(bytes / static_cast<std::uint64_t>(files), 64);
    std::string data;
    for (int i = 0; i < files; ++i) {
        // 97 and 7 share no factor, so files 0 to 678 each get their own folder and file 679
        // returns to d0/e0.
        const QString folder = root + QStringLiteral("/d%1/e%2").arg(i % 97).arg(i % 7);
        QDir().mkpath(folder);
        const int kind = rnd.below(100);
        QString name = QStringLiteral("f%1.txt").arg(i);
        if (kind < 3) name.prepend(QLatin1Char('.'));  // hidden
        if (kind == 3) name = QStringLiteral(".gitignore");
        // A mean of 1000 gives 500, 1000, 1500 or 2000, plus 0 to 63 bytes.
        const std::uint64_t size = mean * static_cast<std::uint64_t>(1 + rnd.below(4)) / 2 +
                                   static_cast<std::uint64_t>(rnd.below(64));
        data.clear();
        while (data.size() < size) {
            // A long line asks for 70000 to 79999 bytes, so it can carry a small file far past
            // size.
            const bool huge = rnd.below(5000) == 0;
            appendLine(data, rnd, huge ? 70000 + rnd.below(10000) : 10 + rnd.below(150));
        }
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly)) return false;
        if (name == QLatin1String(".gitignore")) data.insert(0, "*.txt\n");
        f.write(data.data(), static_cast<qint64>(data.size()));
        written += data.size();
    }
    return true;
}

}  // namespace bench
