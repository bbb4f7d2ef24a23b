/*
 * Paints the filtered log messages as rows and maps points back to row numbers. paintEvent() works
 * out the visible rows from the scroll position, copies them and the selection from the model in
 * one locked step, and calls RendererLine::drawLine() row by row, which picks the colours and
 * draws markers and text. During that pass the row painter reads the copy set by setFrame();
 * outside it, it asks the model. The look comes from the window's configuration, or from a default
 * one when there is no window.
 */
#include "vek/plind/RendererModelLogMessages.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/LogMessage.h"
#include "vek/plind/ModelLogMessageGui.h"
#include "vek/plind/XLogWindow.h"
#include "vek/plind/XScrollPane.h"
#include "vek/plind/helper/XPainter.h"

#include <QPaintEvent>
#include <QTextStream>

#include <algorithm>

namespace vek {

namespace {

const Config_XLogWindow& lookOf(const XLogWindow* window) {
    if (window != nullptr) return window->getConfig();
    // Made on the first call without a window and kept for the rest of the run, so the returned
    // reference stays valid.
    static const Config_XLogWindow standard;
    return standard;
}

}  // namespace

// ---- one row ----

RendererLine::RendererLine(ModelLogMessageGui* m, XLogWindow* w) : model(m), window(w) {}

const Config_XLogWindow& RendererLine::config() const { return lookOf(window); }

void RendererLine::writeTrailer(QTextStream& stream, const LogMessage* message, const char* format,
                                unsigned int afterComma) {
    if (message == nullptr) return;
    const auto fraction = VekTime::FORMAT_SECOND(std::min(afterComma, 2u));
    stream << '[' << formatFillZero(6, message->getSequenceNumber()) << "] ["
           << logLevelToString(message->getLogLevel()) << "] ["
           << message->getTimeStamp().getTheTimeString(format, fraction) << "] ["
           << formatFillZero(6, message->isMainThread() ? 0 : qint64(message->getThreadID()))
           << "] ";
}

QString RendererLine::trailer(const LogMessage* message, const char* format,
                              unsigned int afterComma) {
    QString text;
    QTextStream stream(&text);
    writeTrailer(stream, message, format, afterComma);
    stream.flush();
    return text;
}

QString RendererLine::rowText(const LogMessage* message, const Config_XLogWindow& look, int h) {
    if (message == nullptr) return QString();
    QString text = trailer(message, look.timeFormat, look.afterComma);
    text += QString(int(message->getSpace()), QLatin1Char(' '));
    const QString body = message->toString();
    // Horizontal scrolling cuts characters from the message alone, so the bracketed columns stay
    // in place. With h = 2, "abcdef" shows as "cdef"; the min() makes a larger h end in an empty
    // text.
    text += h > 0 ? body.mid(std::min(h, int(body.size()))) : body;
    return text;
}

void RendererLine::drawLine(XPainter& painter, const QRect& /*paintRect*/, const QRect& rowRect,
                            const QPoint& mouse, bool /*notFirst*/, int row, int h) {
    const Config_XLogWindow& look = config();
    // A row found in the frame needs no lock on the model. With frameFirst = 40, row 42 is index 2
    // of the copied rows; a row beyond the copy, as when the list shrank after it was counted, is
    // asked from the model.
    const int inFrame = row - frameFirst;
    const bool framed = frameRows != nullptr && inFrame >= 0 && inFrame < int(frameRows->size());
    const LogMessage* message = framed ? (*frameRows)[std::size_t(inFrame)] : model->at(row);
    std::vector<LogMessage*> asked;
    if (frameSelection == nullptr) asked = model->getSelected();
    const std::vector<LogMessage*>& selected = frameSelection != nullptr ? *frameSelection : asked;
    const bool isSelected = message != nullptr &&
                            std::find(selected.begin(), selected.end(), message) != selected.end();

    QColor fg;
    QColor bg;
    look.mapLogMessageToColors(message, fg, bg);
    if (rowRect.contains(mouse)) {
        fg = look.colors[Config_XLogWindow::SLOT_MOUSE_FG];
        bg = look.colors[Config_XLogWindow::SLOT_MOUSE_BG];
    }
    // Tested after the mouse, so a selected row keeps its selection colours under the pointer.
    if (isSelected) {
        fg = Qt::white;
        bg = look.colors[Config_XLogWindow::SLOT_SELECTED];
    }
    pen.setColor(fg);
    painter.setPen(pen);
    painter.fillRect(rowRect, bg);
    if (message == nullptr) return;

    // Drawn before the text, which starts at x + 14 and so runs over the right end of the 18-pixel
    // marker.
    if (!message->isMainThread()) {
        painter.setPen(look.colors[Config_XLogWindow::SLOT_MARKER_PEN]);
        painter.fillRect(QRect(rowRect.x() + 1, rowRect.y() + 1, 18, rowRect.height() - 1),
                         look.colors[Config_XLogWindow::SLOT_MARKER]);
    }
    if (message->hasAttachment())
        painter.fillRect(QRect(rowRect.x() + 3, rowRect.y() + 3, 12, rowRect.height() - 7),
                         Qt::black);

    painter.save();
    painter.setAntiAlias(true);
    const QString text = rowText(message, look, h);
    // The marker may have left its own pen in the painter, so the row's colour is set again.
    pen.setColor(fg);
    painter.setPen(pen);
    painter.drawString(rowRect.x() + 14, rowRect.y() + int(look.textOffset), text);
    painter.restore();
    painter.drawXLine(rowRect.left(), rowRect.top(), rowRect.right(), rowRect.top(), 0.5, Qt::gray,
                      Qt::SolidLine);
}

// ---- the view ----

RendererModelLogMessages::RendererModelLogMessages(ModelLogMessageGui* m, XLogWindow* w)
    : model(m), window(w) {
    rendererLine = new RendererLine(m, w);
    rendererLine->lineHeight = int(lookOf(w).lineHeight);
    setFocusPolicy(Qt::WheelFocus);
}

RendererModelLogMessages::~RendererModelLogMessages() {
    if (model != nullptr && model->getView() == this) model->setView(nullptr);
    delete rendererLine;
}

int RendererModelLogMessages::getRows() const { return model->countFiltered(); }

// One more than the full rows that fit, so that a row cut off at the bottom is painted too: with
// 190 pixels inside the margins and a step of 18 this is 10 + 1 = 11. The step is at least 1 to
// avoid a division by zero.
unsigned int RendererModelLogMessages::getLinesPerClientRect() const {
    const int step = std::max(1, rendererLine->lineHeight + rendererLine->lineSpacing);
    const int inner = height() - rendererLine->marginBottom - rendererLine->marginTop;
    return unsigned(std::max(0, inner / step + 1));
}

// Not limited to existing rows: far enough below the last message the result is countFiltered() or
// more, so callers check it before use.
int RendererModelLogMessages::rowAt(const QPoint& point) const {
    const int step = std::max(1, rendererLine->lineHeight);
    // In the view's own coordinates: row 0 begins at the top margin.
    return getPosV() + (point.y() - rendererLine->marginTop) / step;
}

void RendererModelLogMessages::repaintView() {
    XScrollPane* pane = getScrollPane();
    if (pane == nullptr) return;
    pane->updateScrollDimension();
    pane->scrollToPos(SCROLL_LAST_PAGE);
}

void RendererModelLogMessages::applyConfig(const Config_XLogWindow& config) {
    rendererLine->lineHeight = int(config.lineHeight);
    // With no stored family the line height still applies, but font and font height stay those of
    // the view.
    if (config.fontFamily.isEmpty()) return;
    QFont font(config.fontFamily, int(config.fontHeight));
    // The stored family may be missing here: a monospaced one takes its place.
    font.setStyleHint(QFont::Monospace);
    setFont(font);
}

void RendererModelLogMessages::scrollRelative(int rows) {
    if (XScrollPane* pane = getScrollPane()) pane->scrollRelative(rows);
}

void RendererModelLogMessages::paintEvent(QPaintEvent* /*event*/) {
    if (rendererLine == nullptr)
        nullPointerHandling("plind/src/tools/log/RendererModelLogMessages", 86,
                            QStringLiteral("rendererLine == NULL"));
    XScrollPane* pane = getScrollPane();
    if (pane == nullptr)
        nullPointerHandling("plind/src/tools/log/RendererModelLogMessages", 87,
                            QStringLiteral("scrollPane == NULL"));
    const Config_XLogWindow& look = lookOf(window);
    const RendererLine& line = *rendererLine;
    XPainter painter(this);
    // The whole view: a partial update is clipped by the toolkit anyway.
    const QRect area(0, 0, width() - 1, height() - 1);
    painter.setPen(look.colors[Config_XLogWindow::SLOT_VIEW_PEN]);
    painter.fillRect(area, look.colors[Config_XLogWindow::SLOT_VIEW]);
    // Set after the background fill, so the background reaches the edges while the rows stay
    // inside the margins.
    painter.setClipRect(QRect(line.marginLeft, line.marginTop,
                              area.width() - line.marginRight - line.marginLeft + 1,
                              area.height() - line.marginBottom - line.marginTop));

    const int rows = getRows();
    const int lines = int(getLinesPerClientRect());
    const int first = std::max(0, pane->getPosV());
    // With 100 rows, first = 95 and 11 lines, last is 100 and five rows are drawn. An empty list
    // gives last = 0 and lastVisible = -1.
    const int last = std::min(rows, first + lines);
    firstVisible = first;
    lastVisible = last - 1;
    const QPoint mouse = getCurrentMousePos();
    const int h = pane->getPosH();
    std::vector<LogMessage*> rowsShown;
    std::vector<LogMessage*> selection;
    model->snapshot(first, last - first, rowsShown, selection);
    rendererLine->setFrame(first, &rowsShown, &selection);
    int y = line.marginTop;
    for (int i = first; i < last; ++i) {
        const QRect rowRect(line.marginLeft, y, area.width() - line.marginRight - line.marginLeft,
                            line.lineHeight);
        rendererLine->drawLine(painter, area, rowRect, mouse, i > 0, i, h);
        y += line.lineHeight + line.lineSpacing;
    }
    // rowsShown and selection are locals, so the row painter must let go of them before they
    // vanish.
    rendererLine->setFrame(0, nullptr, nullptr);
}

}  // namespace vek
