// Fuzz target over the argument records' key texts and the external processes' argument
// lines: bad text (unclosed quotes, lone "--", values without a key, stray "$") gives the
// logged errors and a partial result, never a crash. The checks abort (a finding) when a
// result breaks what the parsers promise. The first byte picks the parser.
#include "vek/XArgs.h"
#include "vek/XProcess.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what, const QString& input) {
    if (ok) return;
    std::fprintf(stderr, "args fuzz: %s broken for input <<<%s>>>\n", what,
                 input.toUtf8().constData());
    std::abort();
}

bool hasBlank(const QString& s) {
    return s.contains(QLatin1Char(' ')) || s.contains(QLatin1Char('\t'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096) return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    const QChar placeholder(0x03E7);

    if (data[0] % 2 == 0) {
        vek::XArgs args;
        args.fromString(text);
        const bool quoted = text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\''));
        for (const QString& key : args.keys()) {
            check(!key.isEmpty() && !hasBlank(key), "keys without blanks", text);
            const QString value = args[key];
            check(!value.contains(placeholder), "placeholder turned back", text);
            if (!quoted && !text.contains(placeholder))
                check(!hasBlank(value), "unquoted values", text);
        }
        check(static_cast<bool>(args) == (args.countAttributes() > 0), "operator bool", text);
        // Unknown names are written back and an unclosed reference ends the text, so an empty
        // record gives a beginning of the text.
        const vek::XArgs none;
        check(text.startsWith(none.replacedEnvironment(text)), "replacement keeps the text", text);
        if (!text.contains(QLatin1String("$(")))
            check(args.replacedEnvironment(text) == text, "no references", text);
    } else {
        static vek::XProcess process;
        process.setArgs(text);
        const QStringList got = process.arguments();
        if (!text.contains(QLatin1Char('"'))) {
            // One plain part: trimmed (line ends too), then split at blanks and tabs.
            const QStringList want = text.trimmed().split(
                QRegularExpression(QStringLiteral("[ \t]+")), Qt::SkipEmptyParts);
            check(got == want, "plain words", text);
        }
        int length = 0;
        for (const QString& a : got) length += a.size();
        check(length <= text.size(), "no text added", text);
    }
    return 0;
}
