/*
 * Turns one row of bytes into an offset, a hex part and a character part, and paints them as a
 * single line of text. rowText() and paintRow() share the same helpers, so a width measured from
 * rowText() matches what is painted. The row under the mouse is also kept in hoverLine for
 * copying.
 */
#include "vek/plind/hexViewer/RowPainter.h"

#include "vek/plind/XTools.h"
#include "vek/plind/helper/XPainter.h"

#include <QFontMetrics>

#include <cstdio>

namespace vek {
namespace hexViewer {

namespace {

// Offset text of the last row of a mapping cut at 2,000,000,000 bytes: row 124,999,999 starts at
// 1,999,999,984, which is 773593F0 in hex. The leading zero is there because 125,000,000 rows have
// nine digits, which makes the offset nine wide.
const QString limitOffset = QStringLiteral("0773.593F0");

struct RowParts {
    QString offset;
    QString hex;
    QString chars;
};

int decimalDigits(quint64 n) {
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// The offset width depends on the row count and not on the row, so all offsets of one file line
// up. Row 1 of 3 gives 0000.0010.
RowParts rowParts(const QByteArray& bytes, quint64 row, quint64 rowCount) {
    RowParts parts;
    const int width = qMax(8, decimalDigits(rowCount));
    // The offset is a 32-bit value: mappings end at 2,000,000,000 bytes.
    const quint32 offset = quint32(row * 16u);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*X", width, offset);
    parts.offset = QString::fromLatin1(buffer);
    parts.offset.insert(4, QLatin1Char('.'));
    static const char digits[] = "0123456789ABCDEF";
    parts.hex.reserve(48);
    for (int i = 0; i < 16; ++i) {
        if (i < bytes.size()) {
            const unsigned char b = static_cast<unsigned char>(bytes.at(i));
            // High half first: the byte 0x4A becomes 4A and a space.
            parts.hex += QLatin1Char(digits[b >> 4]);
            parts.hex += QLatin1Char(digits[b & 0xF]);
            parts.hex += QLatin1Char(' ');
        } else {
            // Missing bytes of a short last row still take three characters, which keeps the
            // character part in its column.
            parts.hex += QStringLiteral("   ");
        }
    }
    parts.chars.reserve(bytes.size());
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        // Control bytes such as a line feed become dots, so each byte takes one character and
        // cannot break the line.
        parts.chars += (b >= 0x20 && b <= 0x7F) ? QChar(b) : QChar(QLatin1Char('.'));
    }
    return parts;
}

// The limit row shows a notice in place of its bytes.
QString fullLine(const RowParts& parts) {
    if (parts.offset.startsWith(limitOffset)) {
        return parts.offset + QStringLiteral("  LIMIT OF HEXVIEWER - 2GB reached");
    }
    return parts.offset + QStringLiteral("  ") + parts.hex + QLatin1Char(' ') + parts.chars;
}

// A negative scroll counts as 0, and one past the end gives an empty string.
QString cutAt(const QString& line, int hScroll) {
    const int h = qMax(0, hScroll);
    return h < line.size() ? line.mid(h) : QString();
}

}  // namespace

QString RowPainter::rowText(const QByteArray& rowBytes, quint64 row, quint64 rowCount,
                            int hScroll) {
    return cutAt(fullLine(rowParts(rowBytes, row, rowCount)), hScroll);
}

// Expects the offset from its first character; a line already cut by horizontal scrolling would
// not match.
bool RowPainter::isLimitRow(const QString& text) { return text.startsWith(limitOffset); }

// Later fills cover earlier ones, so the order matters: row background, offset strip, character
// strip, hover colour and the text last. If getAt() fails, the row still shows its offset, with
// blanks for the bytes.
void RowPainter::paintRow(XPainter& painter, const QRect& rect, quint64 row, const QPoint& mouse,
                          int hScroll) {
    if (model == nullptr) return;
    const RowParts parts = rowParts(model->getAt(row), row, model->size());
    const QString line = cutAt(fullLine(parts), hScroll);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect, colors.rowBackground);
    const QFontMetrics metrics = painter.fontMetrics();
    const int offsetWidth = XTools::width_str_pixel(metrics, parts.offset);
    painter.fillRect(QRect(rect.left(), rect.top(), offsetWidth, rect.height()),
                     colors.offsetBackground);
    const int charsLeft = XTools::width_str_pixel(
        metrics, parts.offset + QStringLiteral("  ") + parts.hex + QLatin1Char(' '));
    if (charsLeft < rect.width()) {
        painter.fillRect(
            QRect(rect.left() + charsLeft, rect.top(), rect.width() - charsLeft, rect.height()),
            colors.asciiBackground);
    }
    painter.setPen(colors.text);
    if (rect.contains(mouse)) {
        painter.setPen(colors.hoverText);
        painter.fillRect(rect, colors.hoverBackground);
        hoverLine = line;
    }
    painter.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, line);
    painter.restore();
    if (gridLines) {
        painter.drawXLine(rect.left(), rect.bottom(), rect.right(), rect.bottom(), 1,
                          QColor(Qt::lightGray), Qt::SolidLine);
    }
    // Drawn after the grid line, so the thicker red line stays on top.
    if (isLimitRow(parts.offset)) {
        painter.drawXLine(rect.left(), rect.bottom(), rect.right(), rect.bottom(), 3,
                          QColor(Qt::red), Qt::SolidLine);
    }
}

}  // namespace hexViewer
}  // namespace vek
