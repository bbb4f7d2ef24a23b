/*
 * Reads a width and height from text such as "1920x1080" and writes them back in the same form.
 */
#include "vek/Res.h"

#include "vek/Tokenizer.h"
#include "vek/inline/Logger_inline.h"

#include <QString>

namespace vek {

namespace {
// An unsigned decimal number, or false.
bool readPart(const QString& part, uint32_t& value) {
    bool ok = false;
    const uint v = part.toUInt(&ok, 10);
    if (ok) value = v;
    return ok;
}
}  // namespace

// Upper and lower case x both separate. "1920x" yields a single token and returns early; a part
// that does not parse leaves its field as it was.
Res::Res(const QString& text) {
    const Tokenizer tokens(text, QStringLiteral("xX"));
    if (tokens.size() != 2) {
        logWarningF("Res::Res, s: '$', so w=0,h=0", text);
        return;
    }
    const QString width = tokens.tokenAt(0), height = tokens.tokenAt(1);
    if (!readPart(width, w)) logWarningF("Res::Res, w: '$'", width);
    if (!readPart(height, h)) logWarningF("Res::Res, h: '$'", height);
}

QString Res::toString() const { return xprintF("$x$", w, h); }

}  // namespace vek
