// Fuzz target over the statistics counts: the input is written to a real file and counted as
// characters and as words of every length 1 to 20. The counts of the rows must add up to the
// total, every row must count at least once and be distinct, the rows must be ordered, no row
// may hold a delimiter, and the page must be whole. Nothing may crash. The counts read lines
// of up to 64 KiB (the program's 100 MiB line buffer is zeroed per file, too slow for many
// inputs a second); the page is built once per input as the program builds it.
#include "gui/panPreview/Stats.h"

#include "vek/XDelimiter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

constexpr quint64 kLine = 0x10000;

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "stats fuzz: %s\n", what);
    std::abort();
}

QString scratchFile() {
    static const QString path = QDir::temp().filePath(
        QStringLiteral("stats_fuzz_%1.txt").arg(QCoreApplication::applicationPid()));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 200000) return 0;
    const QString path = scratchFile();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const QFileInfo file(path);
    const std::atomic<bool> running{true};
    for (unsigned int len = 1; len <= 20; ++len) {
        const trovex::StatCount c =
            len == 1 ? trovex::private_Stats::count_chars(file, 0, running, kLine)
                     : trovex::private_Stats::count_words(file, len, 0, running, kLine);
        check(!c.stopped, "stopped while the flag stayed set");
        check(c.opened == (size > 0), "an empty file opens, or a written one does not");
        quint64 sum = 0;
        std::set<QString> seen;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const trovex::StatRow& r = c.rows[i];
            check(r.count > 0, "a row counted nothing");
            check(seen.insert(r.text).second, "a row twice");
            check(len == 1 ? r.text.size() == 1 : r.text.size() >= static_cast<int>(len),
                  "a row of the wrong length");
            for (QChar ch : r.text)
                check(!vek::XDelimiter::sDelimAll.contains(ch), "a delimiter was counted");
            if (i > 0) check(c.rows[i - 1].count >= r.count, "rows out of order");
            sum += r.count;
        }
        check(sum == c.total, "the counts do not add up to the total");
        check(c.unique == c.rows.size(), "unique differs from the rows");
        const QString page = trovex::private_Stats::statistics_page(c, len == 1, file);
        check(page.endsWith(QStringLiteral("</html>\n")), "the page is not whole");
    }
    return 0;
}
