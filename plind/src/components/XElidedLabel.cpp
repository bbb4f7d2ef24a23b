#include "vek/plind/XElidedLabel.h"

#include "vek/GuiThread.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XGrowable.h"
#include "vek/plind/XTools.h"
#include "vek/plind/helper/XPainter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>

namespace vek {

namespace {

// Length of the line that starts at pos: characters are taken while the line so far followed
// by one "X" fits the width; a line feed ends the line after itself. Captions repaint often,
// so the length is found by halving instead of one measurement per character.
int lineLength(const QFontMetrics& fm, const QString& text, int pos, int width) {
    const int feed = text.indexOf(QLatin1Char('\n'), pos);
    const int limit = feed >= 0 ? feed - pos + 1 : text.size() - pos;
    auto fits = [&](int n) {
        return XTools::width_str_pixel(fm, text.mid(pos, n) + QLatin1Char('X')) <= width;
    };
    // The first n in [0, limit) that does not fit ends the line there.
    int lo = 0;
    int hi = limit;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (fits(mid)) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

}  // namespace

XElidedLabel::XElidedLabel() : QFrame(), XEventPropagation<XElidedLabel>(this) {
    textOption.setWrapMode(QTextOption::WrapAnywhere);
    // Reading through the string access gives the full text.
    StringSetter<XElidedLabel>::widget = this;
    setGrowablePolicy(this);
}

XElidedLabel::~XElidedLabel() = default;

void XElidedLabel::setText(const QString& text) {
    fullText = text;
    update();
}

void XElidedLabel::set_string(const QString& text) {
    QPointer<XElidedLabel> guard(this);
    qt::run_in_Gui_Thread(
        [guard, text]() {
            if (guard) guard->setText(text);
        },
        0);
}

bool XElidedLabel::event(QEvent* event) {
    if (propagateEvent(event)) return true;
    return QFrame::event(event);
}

void XElidedLabel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    XPainter painter(this);
    const QFontMetrics fm = painter.fontMetrics();
    const int width = this->width();
    const int spacing = fm.lineSpacing();
    const QString text = fullText;
    int pos = 0;
    int y = spacing;
    while (pos < text.size()) {
        const int n = lineLength(fm, text, pos, width);
        if (n == 0) break;  // not even "X" fits
        QString line = text.mid(pos, n);
        if (line.endsWith(QLatin1Char('\n'))) line.chop(1);
        painter.drawText(0, y, line);
        pos += n;
        y += spacing;
    }
}

void XElidedLabel::paintEvent_old(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QFontMetrics fm = painter.fontMetrics();
    const int spacing = fm.lineSpacing();
    QTextLayout layout(fullText, painter.font());
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(textOption);
    layout.beginLayout();
    int y = 0;
    bool elidedNow = false;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            logDebugF("break 1");
            break;
        }
        line.setLineWidth(width());
        if (height() >= y + 2 * spacing) {
            line.draw(&painter, QPointF(0, y));
            y += spacing;
            continue;
        }
        logDebugF("break 2");
        const QString rest = fullText.mid(line.textStart());
        const QString elidedLine = fm.elidedText(rest, Qt::ElideRight, width());
        painter.drawText(QPoint(0, y + fm.ascent()), elidedLine);
        elidedNow = layout.createLine().isValid();
        break;
    }
    layout.endLayout();
    if (elidedNow != elided) {
        elided = elidedNow;
        listenerElisionChanged.fire();
    }
}

}  // namespace vek
