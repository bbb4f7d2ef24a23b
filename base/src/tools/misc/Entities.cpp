/*
 * Converts characters to decimal entities such as "&#228;" and back. Encoding covers code units
 * above 128 plus the characters in extra, so an ampersand stays as it is unless extra lists it.
 */
#include "vek/Entities.h"

#include <QRegularExpression>
#include <QSet>

namespace vek {

QString encode_char(QChar c) { return QStringLiteral("&#%1;").arg(c.unicode()); }

QString encode_entities(const QString& text, const QString& extra) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() > 128 || extra.contains(c))
            out += encode_char(c);
        else
            out += c;
    }
    return out;
}

QString decode_entities(const QString& text) {
    static const QRegularExpression entity(QStringLiteral("&#([0-9]+);"));
    QString result = text;
    QSet<QString> done;  // every occurrence of an entity is replaced at its first match
    QRegularExpressionMatchIterator it = entity.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString whole = m.captured(0);
        if (done.contains(whole)) continue;
        done.insert(whole);
        bool ok = false;
        const uint number = m.captured(1).toUInt(&ok);
        // Only the low 16 bits are kept: 65601 becomes 65, "A". A number too large for uint gives
        // the zero character.
        const QChar unit(static_cast<ushort>(ok ? (number & 0xFFFFu) : 0u));
        result.replace(whole, QString(unit));
    }
    return result;
}

}  // namespace vek
