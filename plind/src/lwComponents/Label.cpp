/*
 * Shows one line of text on a filled background with margins and an optional border. The preferred
 * size and the drawing both measure the text with font(), so what is drawn fits the room that was
 * asked for.
 */
#include "vek/plind/lwComponents/Label.h"

#include "vek/plind/helper/XPainter.h"

namespace vek {
namespace LW {

Label::Label(const QString& text) : text_(text) {
    margins = QMargins(6, 4, 6, 4);
    wBorder = 0;
}

Label::~Label() = default;

QString Label::describe(const QString& kind) const {
    // The arg() call with several strings replaces all markers in one pass, so a "%1" inside the
    // name or text is left alone.
    if (hasName()) return QStringLiteral("%1@%2, size:%3").arg(kind, getName(), sizeText());
    if (!text_.isEmpty()) return QStringLiteral("%1 '%2', size:%3").arg(kind, text_, sizeText());
    return kind;
}

QString Label::toString() const { return describe(QStringLiteral("Label")); }

QString Label::type() const { return QStringLiteral("Label"); }

// Text of 50x12 with the default margins asks for 62x20.
QSize Label::prefSize() {
    const QRect r = bounding_rect_text();
    return QSize(r.width() + margins.left() + margins.right(),
                 r.height() + margins.top() + margins.bottom());
}

void Label::drawWith(XPainter& painter, const QColor& fill, const QColor& text) {
    painter.save();
    painter.setFont(font());
    painter.fillRect(rect, fill);
    if (wBorder > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.drawXRect(rect, wBorder, colorBorder, Qt::SolidLine);
    }
    // The fill and border use rect in the parent's coordinates; from here on, positions count from
    // the label's own corner.
    painter.translate(rect.topLeft());
    painter.setPen(text);
    const QRect textRect = bounding_rect_text();
    painter.drawText(QRect(margins.left(), margins.top(), textRect.width(), textRect.height()), 0,
                     text_);
    painter.restore();
}

void Label::draw(XPainter& painter) { drawWith(painter, colorBackground, colorText); }

// Neither setArgs() lays out or repaints, so after a change of text or margins the caller must do
// so.
Label* Label::setArgs(const QString& text, const QColor& textColour, const QColor& background) {
    text_ = text;
    colorText = textColour;
    colorBackground = background;
    return this;
}

Label* Label::setArgs(const QString& text, const QMargins& m) {
    text_ = text;
    margins = m;
    return this;
}

}  // namespace LW
}  // namespace vek
