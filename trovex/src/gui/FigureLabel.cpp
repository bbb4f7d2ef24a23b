#include "gui/FigureLabel.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace trovex {

namespace {

const QString kEllipsis = QString(QChar(0x2026));

}  // namespace

FigureLabel::FigureLabel(const QString& text) : vek::XLabel(text, QString()) {
    // Paths and patterns may look like markup; the label shows them as they are.
    setTextFormat(Qt::PlainText);
}

QSize FigureLabel::minimumSizeHint() const {
    QSize size = vek::XLabel::minimumSizeHint();
    // Room for the ellipsis alone; the height stays that of one line of text. The contents
    // margins hold the frame.
    const QMargins around = contentsMargins();
    const int least =
        fontMetrics().horizontalAdvance(kEllipsis) + 2 * margin() + around.left() + around.right();
    size.setWidth(std::min(size.width(), least));
    return size;
}

QString FigureLabel::shownText() const {
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    return fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
}

bool FigureLabel::event(QEvent* event) {
    // What the ellipsis hides is read in the tooltip, above the label's own; a whole text
    // needs none.
    if (event->type() == QEvent::ToolTip && shownText() != text()) {
        const QString own = toolTip();
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           own.isEmpty() ? text() : text() + QLatin1Char('\n') + own, this);
        return true;
    }
    return vek::XLabel::event(event);
}

void FigureLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area,
                          static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shownText(), foregroundRole());
}

}  // namespace trovex
