// Fuzz target over search_machines.txt and the help browser's page text: the input is read as
// the file's lines, each entry makes the address of a phrase cut from the input, and the same
// bytes go through the dark style-sheet swap. Nothing may crash; an address the desktop would
// be asked to open is http or https with a host, and the phrase never adds query parameters,
// a fragment, or changes scheme or host. The checks abort (a finding) when that breaks.
#include "vek/plind/XBrowser.h"
#include "vek/plind/XSearchMachines.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what, const QString& detail) {
    if (ok) return;
    std::fprintf(stderr, "search machines fuzz: %s <<<%s>>>\n", what, detail.toUtf8().constData());
    std::abort();
}

// The phrase: the input's last line, at most 200 bytes.
QString phraseOf(const QByteArray& bytes) {
    const int newline = bytes.lastIndexOf('\n');
    return QString::fromUtf8(bytes.mid(newline + 1, 200));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 200000) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QString phrase = phraseOf(bytes);

    const vek::XSearchMachines machines =
        vek::XSearchMachines::parse_lines(vek::XSearchMachines::split_lines(bytes));
    for (const vek::XSearchMachine& machine : machines) {
        check(!machine.title.isEmpty(), "entry without title", machine.url);
        check(!machine.url.contains(QLatin1Char('#')), "comment read as entry", machine.url);
        if (machine.is_separator()) check(machine.url.isEmpty(), "separator with url", machine.url);
        const QUrl url = machine.createURL(phrase);
        const QUrl plain = machine.createURL(QStringLiteral("q"));
        if (vek::XSearchMachine::isOpenable(url)) {
            check(url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"),
                  "opened a scheme other than http(s)", url.toString());
            check(!url.host().isEmpty(), "opened an address without host", url.toString());
        }
        // Where the phrase goes after the host, it cannot change what the address points to.
        const int dollar = machine.url.indexOf(QLatin1Char('$'));
        const int query = machine.url.indexOf(QLatin1Char('?'));
        if (dollar < 0 || query < 0 || dollar < query) continue;
        check(url.scheme() == plain.scheme(), "phrase changed the scheme", url.toString());
        check(url.host() == plain.host(), "phrase changed the host", url.toString());
        check(url.path() == plain.path(), "phrase changed the path", url.toString());
        check(url.fragment() == plain.fragment(), "phrase added a fragment", url.toString());
        check(QUrlQuery(url).queryItems().size() == QUrlQuery(plain).queryItems().size(),
              "phrase added query parameters", url.toString());
    }

    const QString page = QString::fromUtf8(bytes);
    const QString swapped = vek::XBrowser::replaceStyleSheet(page);
    if (!page.contains(QLatin1String("<link"))) {
        check(swapped == page, "page without links changed", page.left(200));
    }
    return 0;
}
