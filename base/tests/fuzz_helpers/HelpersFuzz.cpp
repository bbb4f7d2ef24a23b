// Fuzz target over the byte-array unframing, the number parsers, entity decoding and the texts
// read back from configuration: bad input gives the failure value, never a crash or an
// out-of-bounds read. The first byte picks the function, the rest is its input.
#include "vek/ArrayTools.h"
#include "vek/Entities.h"
#include "vek/QtConversions.h"
#include "vek/Res.h"
#include "vek/parsing/parser_inline.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
void check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t which = data[0] % 10;
    // An exact-size copy: reads past it are caught by the sanitizer.
    const QByteArray input(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
    const std::string text(input.constData(),
                           static_cast<size_t>(input.size()));  // zero-terminated
    switch (which) {
    case 0: {
        const QByteArray out = vek::ArrayTools::unFrameQByteArray(input);
        check(out.size() <= input.size());
        break;
    }
    case 1: {
        QByteArray out("prefix");
        const bool ok = vek::ArrayTools::unFrameQByteArray_MD5(input, out);
        check(ok || out == QByteArray("prefix"));
        break;
    }
    case 2: {
        QByteArray out;
        vek::ArrayTools::unStuffQData(input, out);
        check(out.size() <= input.size());
        // What is stuffed comes back.
        QByteArray stuffed, back;
        vek::ArrayTools::stuffToQByteArray(input, stuffed);
        vek::ArrayTools::unStuffQData(stuffed, back);
        check(back == input);
        break;
    }
    case 3: vek::FloatParser::stof(text.c_str()); break;
    case 4: vek::FloatParser::stof_legacy(text.c_str()); break;
    case 5: {
        // Every end within the text, the terminator included.
        const char* p = text.c_str();
        for (size_t n = 0; n <= text.size() && n < 64; ++n)
            vek::FloatParser::asciiToFloat(p, p + n);
        vek::FloatParser::asciiToFloat(p);
        break;
    }
    case 6: {
        const int64_t v = vek::IntegerParser::stoi(text.c_str());
        (void)v;
        break;
    }
    case 7: {
        const QString s = QString::fromUtf8(input);
        vek::decode_entities(s);
        check(vek::decode_entities(vek::encode_entities(s, QStringLiteral("<>"))).size() >= 0);
        break;
    }
    case 8: {
        const QByteArray bytes = vek::qt::fromString(QString::fromUtf8(input));
        check(vek::qt::fromString(vek::qt::asString(bytes)) == bytes);
        break;
    }
    case 9: {
        const vek::Res r(QString::fromUtf8(input));
        check(r.isValid() == (r.w != 0 && r.h != 0));
        break;
    }
    }
    return 0;
}
