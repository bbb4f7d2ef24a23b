// Fuzz target over the parsers that read outside text: command lines from texts and URLs,
// quoted parts, byte sizes typed by the user and the three variable replacements. Bad input
// must give false, 0 or the unchanged text, never a crash or a hang; the checks below abort
// (a finding) when a replacement or the tokenizer loses or changes text it must keep.
#include "vek/CommandLine.h"
#include "vek/Environment.h"
#include "vek/FormatHelpers.h"
#include "vek/Tokenizer.h"

#include <QMap>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what, const QString& input) {
    if (ok) return;
    std::fprintf(stderr, "text fuzz: %s broken for input <<<%s>>>\n", what,
                 input.toUtf8().constData());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool environmentReady = [] {
        vek::setEnv(QStringLiteral("DATA"), QStringLiteral("/srv/data"));
        vek::setEnv(QStringLiteral("A"), QStringLiteral("$(DATA)"));
        return true;
    }();
    (void)environmentReady;
    if (size > 4096) return 0;  // longer inputs find nothing new and only slow the search
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));

    vek::CommandLine fromText;
    if (fromText.fromString(text)) fromText.toString(vek::CommandLine::PROGRAM);
    vek::CommandLine fromUrl;
    if (fromUrl.fromURL(text)) fromUrl.toString(vek::CommandLine::PROGRAM);
    vek::CommandLine fromQuery;
    fromQuery.fromURL(QStringLiteral("vek://x?") + text);

    vek::Tokenizer::get_token_strings(text, QStringLiteral("\""));
    // With the delimiters kept, the tokens put together are the text again.
    const vek::Tokenizer tokens(text, QStringLiteral(" \t,;=\"&"), true);
    QString joined;
    while (tokens.hasMoreToken()) joined += tokens.nextToken();
    check(joined == text, "tokenizer round trip", text);

    vek::get_bytes_number(text);

    const QString env = vek::replaceEnv(text);
    if (!text.contains(QLatin1Char('$'))) check(env == text, "replaceEnv without references", text);

    // Unknown names are kept and unfinished references copied, so an empty map changes nothing.
    check(vek::replaceVariables(text, {}, false) == text, "replaceVariables keeping unknown names",
          text);
    const QMap<QString, QString> variables{{QStringLiteral("X"), QStringLiteral("${X}")},
                                           {QStringLiteral("Y"), QStringLiteral("y")}};
    vek::replaceVariables(text, variables, true);

    const QString viaFunction = vek::replace_variables(text, [](const QString& name) {
        return name == QLatin1String("A") ? QStringLiteral("$(A)") : name;
    });
    if (!text.isEmpty() && !text.contains(QLatin1String("$(")))
        check(viaFunction == text, "replace_variables without references", text);
    return 0;
}
