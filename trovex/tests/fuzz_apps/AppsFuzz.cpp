// Fuzz target over the program records: the input is read as a plain and as a compressed
// value tree with the "app" supporter; whatever loads becomes the program tree, and every
// record's getters and the array's text are asked. The same bytes as text go through the
// "$OUTPUT" parser and the argument splitter, whose words never hold a blank outside quotes.
#include "gui/apps/XApp.h"
#include "gui/apps/XAppRunner.h"
#include "gui/apps/XType_App.h"

#include "vek/XTreeArray.h"
#include "vek/XVal.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "apps fuzz: %s\n", what);
    std::abort();
}

void askEverything(vek::XTree&& tree) {
    trovex::XApp::set_program_tree(std::move(tree));
    for (const trovex::XApp* app : trovex::XApp::programs()) {
        for (bool expand : {false, true}) {
            (void)app->name(expand);
            (void)app->title(expand);
            (void)app->path(expand);
            (void)app->iconPath(expand);
            (void)app->workingDir(expand);
            (void)app->arguments(expand);
            (void)app->enviro(expand);
            (void)app->toolTip(expand);
        }
        (void)app->isEnabled();
        (void)app->isFlagTerminal();
        (void)app->isFlagTermWinOpen();
        (void)app->isFlagShowOutput();
        (void)app->hasArguments();
        const trovex::XApp copy = *app;
        check(copy.name(false) == app->name(false), "a copy keeps the name");
    }
    const vek::XTree& t = trovex::XApp::program_tree();
    if (t.containsKey(QStringLiteral("programs"))) {
        const vek::XVal& value = t.getVal(QStringLiteral("programs"));
        if (value.isArray()) {
            if (const auto* array = value.as<vek::XTreeArray>())
                (void)trovex::XType_App::instance().arrayAsString(*array);
        }
    }
    (void)trovex::XApp::copy_programs();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 200000) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const trovex::XType_App& supporter = trovex::XType_App::instance();

    vek::XTree plain;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (plain.readFromDevice(&buffer, supporter)) askEverything(std::move(plain));

    vek::XTree compressed;
    if (compressed.read_from_compressed_bytes(bytes, supporter))
        askEverything(std::move(compressed));
    trovex::XApp::set_program_tree(vek::XTree());

    const QString text = QString::fromUtf8(bytes);
    const QString target = trovex::XAppRunner::output_target(text);
    check(target == target.trimmed(), "the output target is trimmed");
    check(!target.contains(QLatin1Char('\n')), "the output target is one line");
    check(!target.contains(QLatin1Char('"')) && !target.contains(QLatin1Char('\'')),
          "the output target has no quotes");
    for (const QString& word : trovex::XApp::split_words(text)) {
        // A blank or tab inside a word comes only from a quoted part.
        if (word.contains(QLatin1Char(' ')) || word.contains(QLatin1Char('\t')))
            check(text.contains(QLatin1Char('"')), "blank in a word without quotes");
        (void)trovex::XApp::expand(word);
    }
    return 0;
}
