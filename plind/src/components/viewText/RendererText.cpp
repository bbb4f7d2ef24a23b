#include "vek/plind/viewText/RendererText.h"

#include "vek/ExitHandling.h"
#include "vek/XDelimiter.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XListView.h"
#include "vek/plind/XTools.h"
#include "vek/plind/viewText/XTextViewModel.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace vek {
namespace viewText {

namespace {

find::XRam markOf(qint32 category, const QColor& colour) {
    find::XRam m;
    m.category = category;
    m.color = colour.rgba();
    return m;
}

XStringRef runAround(const QString& text, int i, const QString& delimiters) {
    if (i < 0 || i >= text.size() || delimiters.contains(text[i]))
        return XStringRef::createInvalidStringRef();
    int start = i;
    while (start > 0 && !delimiters.contains(text[start - 1])) --start;
    int end = i;
    while (end < text.size() && !delimiters.contains(text[end])) ++end;
    return XStringRef(text, static_cast<uint32_t>(start), static_cast<uint32_t>(end - start));
}

}  // namespace

// ---- MouseOverMark ----

MouseOverMark::MouseOverMark() {
    const bool dark = KernelGUI::isVekStyleDark();
    markChar = markOf(find::XRam::CHAR, dark ? QColor(100, 0, 0) : QColor("#f1a072"));
    markWord = markOf(find::XRam::WORD, dark ? QColor(Qt::green).darker(200) : QColor("#83f172"));
    markLine = markOf(find::XRam::LINE, QColor(Qt::cyan));
    markSentence = markOf(find::XRam::SENTENCE, dark ? QColor(Qt::green) : QColor("#C1FCB9"));
    markParagraph =
        markOf(find::XRam::PARAGRAPH, dark ? QColor(100, 100, 100) : QColor(200, 200, 200));
}

QString MouseOverMark::toString() const {
    return QStringLiteral("{ CHAR:") + markChar.asShortForm() + QStringLiteral(", WORD:") +
           markWord.asShortForm() + QStringLiteral(", LINE:") + markLine.asShortForm() +
           QStringLiteral(", SENT:") + markSentence.asShortForm() + QStringLiteral(", PARA:") +
           markParagraph.asShortForm() + QStringLiteral(" }");
}

// ---- XLinesMetric ----

int XLinesMetric::indexFromString(const QString& text, const QFont& font, int x) {
    if (text.isEmpty() || x < 0) return -1;
    const QFontMetrics fm(font);
    const int len = text.size();
    const auto w = [&](int n) { return fm.horizontalAdvance(text, n); };
    const auto inside = [&](int i) { return i >= 0 && i < len - 1 && w(i) <= x && x <= w(i + 1); };
    int lo = 0;
    int hi = len;
    int i = lo + (hi - lo) / 2;
    while (lo != hi) {
        if (inside(i)) return i;
        if (hi - lo == 1) {
            if (inside(i + 1)) return i + 1;
            break;
        }
        if (i < 0 || i >= len) {
            logErrorF("::isSmaller, index problem");
            lo = i;
        } else if (x < w(i)) {
            hi = i;
        } else {
            lo = i;
        }
        i = lo + (hi - lo) / 2;
    }
    if (lo == hi && inside(i)) return i;
    // Beside the last character, within about one more character: still the last one.
    if (x <= w(-1) + fm.horizontalAdvance(QLatin1Char('X'))) return len - 1;
    return -1;
}

XStringRef XLinesMetric::getWordAt(const QString& text, int i) {
    static const QString delimiters = XDelimiter::sDelimAscii + XDelimiter::sDelimChinese;
    return runAround(text, i, delimiters);
}

XStringRef XLinesMetric::getSentenceAt(const QString& text, int i) {
    static const QString delimiters = XDelimiter::sDelimAscii_Sentence + XDelimiter::sDelimChinese;
    return runAround(text, i, delimiters);
}

QString XLinesMetric::wordUnderIndex(const QString& text, int i) {
    static const QString delimiters = QStringLiteral(" ;:.{}");
    const XStringRef ref = runAround(text, i, delimiters);
    return ref.isValid() ? ref.toString() : QString();
}

// ---- RendererText ----

RendererText::RendererText() {
    const bool dark = KernelGUI::isVekStyleDark();
    colorBackground = dark ? QColor("#232629") : QColor(Qt::white);
    colorText = dark ? QColor(Qt::white) : QColor(Qt::black);
    colorLineMark = dark ? QColor(30, 30, 30) : QColor(255, 240, 240);
}

RendererText::~RendererText() = default;

void RendererText::setListView(XListView* view) {
    listView = view;
    scrollBarVert = view != nullptr ? view->verticalScrollBar() : nullptr;
    scrollBarHorz = view != nullptr ? view->horizontalScrollBar() : nullptr;
    if (scrollBarVert == nullptr)
        nullPointerHandling("plind/src/components/viewText/RendererText", 298,
                            "scrollBarVert == NULL");
    if (scrollBarHorz == nullptr)
        nullPointerHandling("plind/src/components/viewText/RendererText", 301,
                            "scrollBarHorz == NULL");
}

unsigned int RendererText::longestLine() const {
    return model != nullptr ? model->longestLine() : 0;
}

void RendererText::paint(QPainter* painter, const QStyleOptionViewItem&,
                         const QModelIndex& index) const {
    if (listView == nullptr || model == nullptr) return;
    const QWidget* viewport = listView->viewport();
    painter->setClipRect(0, 0, viewport->width(), viewport->height());
    painter->setFont(listView->font());
    const int row = index.row();
    draw_row(painter, row, listView->visualRect(index), row == rowMouseOver);
}

QSize RendererText::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize own = QItemDelegate::sizeHint(option, index);
    if (listView == nullptr) return own;
    // The advance of the widest Latin letter per byte: the longest row of single-byte text
    // in the fixed-pitch font, no wider, so rows that fit show no horizontal scroll bar.
    const QFontMetricsF fm(listView->font());
    const qreal width = std::ceil(fm.horizontalAdvance(QLatin1Char('W')) * longestLine());
    return QSize(static_cast<int>(std::min<qreal>(width, 0x3FFFFFFF)), own.height());
}

void RendererText::draw_row(QPainter* painter, int row, const QRect& rect,
                            bool mouseOverRow) const {
    if (model == nullptr) return;
    painter->setPen(colorText);
    painter->fillRect(rect, colorBackground);
    const QFontMetrics fm = painter->fontMetrics();
    const QString text = model->stringAtRow(row);
    const XLineInfo info = model->textEntry(model->lineInfoAt(static_cast<unsigned int>(row)));
    const int xScroll = listView != nullptr ? listView->translate_With_Scrollbars(0) : 0;

    if (mouseOverRow && layerMouseOver.contains_mark(find::XRam::LINE)) {
        const int viewportWidth =
            listView != nullptr ? listView->viewport()->width() : rect.width();
        const int scrollWidth = scrollBarHorz != nullptr ? scrollBarHorz->maximum() : 0;
        painter->fillRect(
            QRect(rect.left(), rect.top(), scrollWidth + viewportWidth, rect.height()),
            colorLineMark);
    }
    draw_row_layers(painter, rect, text, info, xScroll, layerMisc);
    for (const find::XRamLayer& layer : layersSearch.layers())
        draw_row_layers(painter, rect, text, info, xScroll, layer);
    draw_row_layers(painter, rect, text, info, xScroll, layerMouseOver);
    draw_row_layers(painter, rect, text, info, xScroll, layerSelection);

    QTextOption option;
    option.setTabStopDistance(fm.horizontalAdvance(QLatin1Char('\t')));
    option.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    painter->setPen(colorText);
    painter->drawText(QRectF(rect), text, option);
    painter->setPen(Qt::black);
}

void RendererText::draw_mark(QPainter* painter, const QRect& rect, const QString& text,
                             const XLineInfo& info, int xScroll, const find::XRam& m) const {
    if (m.category == find::XRam::LINE || !m.isValid() || !m.intersects(info)) return;
    const qint64 P = static_cast<qint64>(info.posMemory);
    const qint64 E = P + info.len;
    const qint64 S = m.start;
    const qint64 F = m.end;
    const QFontMetrics fm = painter->fontMetrics();
    const auto w = [&](int n) { return XTools::width_str_pixel(fm, text, n); };
    const auto chars = [](const QString& s, qint64 bytes) {
        const int n = XLineInfo::get_UTF8_Chars_CountFromBytes(s, static_cast<unsigned int>(bytes));
        return n < 0 ? 0 : n;
    };
    const QColor colour = QColor::fromRgba(m.color);
    const bool startsIn = P <= S && S <= E;
    const bool endsIn = P <= F && F <= E;
    if (startsIn && endsIn) {
        const int c0 = chars(text, S - P);
        const int n = chars(text.mid(c0), F - S);
        const int x0 = w(c0);
        const int x1 = w(c0 + n);
        painter->fillRect(QRect(x0 - xScroll, rect.top(), x1 - x0, rect.height()), colour);
        if (m.active) {
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRect(x0 - xScroll, rect.top(), x1 - x0 - 1, rect.height() - 1));
        }
    } else if (startsIn && F > E) {
        const int x0 = w(chars(text, S - P));
        const int x1 = w(text.size());
        painter->fillRect(QRect(x0 - xScroll, rect.top(), x1 - x0, rect.height()), colour);
    } else if (S < P && endsIn) {
        const int x0 = w(0);
        const int x1 = w(chars(text, F - P));
        painter->fillRect(QRect(x0 - xScroll, rect.top(), x1 - x0, rect.height()), colour);
    } else if (S <= P && E <= F) {
        painter->fillRect(QRect(-xScroll, rect.top(), w(-1), rect.height()), colour);
    }
}

const RendererText::MarkIndex& RendererText::indexOf(const find::XRamLayer& layer) const {
    const std::vector<find::XRam>& marks = layer.arMarkRam;
    quint64 signature = 0;
    if (!marks.empty()) {
        signature = (static_cast<quint64>(static_cast<quint32>(marks.front().start)) << 32) ^
                    (static_cast<quint64>(static_cast<quint32>(marks.back().start)) << 16) ^
                    static_cast<quint32>(marks.back().end);
    }
    MarkIndex& index = markIndexes[&layer];
    if (index.data == marks.data() && index.size == marks.size() && index.signature == signature)
        return index;
    index.data = marks.data();
    index.size = marks.size();
    index.signature = signature;
    index.byStart.resize(marks.size());
    for (std::size_t i = 0; i < marks.size(); ++i) index.byStart[i] = static_cast<int>(i);
    std::stable_sort(index.byStart.begin(), index.byStart.end(),
                     [&marks](int a, int b) { return marks[a].start < marks[b].start; });
    index.starts.resize(marks.size());
    index.maxEndUpTo.resize(marks.size());
    qint64 maxEnd = std::numeric_limits<qint64>::min();
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const find::XRam& m = marks[static_cast<std::size_t>(index.byStart[i])];
        index.starts[i] = m.start;
        maxEnd = std::max<qint64>(maxEnd, m.end);
        index.maxEndUpTo[i] = maxEnd;
    }
    return index;
}

void RendererText::draw_row_layers(QPainter* painter, const QRect& rect, const QString& text,
                                   const XLineInfo& info, int xScroll,
                                   const find::XRamLayer& layer) const {
    if (layer.arMarkRam.empty() || !info.isValid()) return;
    if (static_cast<int>(layer.arMarkRam.size()) <= markIndexThreshold) {
        for (const find::XRam& m : layer.arMarkRam)
            draw_mark(painter, rect, text, info, xScroll, m);
        return;
    }
    // Only marks with start <= row end and end >= row start can meet the row; they are
    // painted in the layer's own order, as the plain walk would.
    const MarkIndex& index = indexOf(layer);
    const qint64 first = static_cast<qint64>(info.posMemory);
    const qint64 last = first + info.len;
    const auto upper = std::upper_bound(index.starts.begin(), index.starts.end(), last);
    std::vector<int> hits;
    for (auto j = static_cast<std::ptrdiff_t>(upper - index.starts.begin()) - 1; j >= 0; --j) {
        if (index.maxEndUpTo[static_cast<std::size_t>(j)] < first) break;
        const int k = index.byStart[static_cast<std::size_t>(j)];
        if (layer.arMarkRam[static_cast<std::size_t>(k)].end >= first) hits.push_back(k);
    }
    std::sort(hits.begin(), hits.end());
    for (int k : hits)
        draw_mark(painter, rect, text, info, xScroll, layer.arMarkRam[static_cast<std::size_t>(k)]);
}

void RendererText::showInfo(unsigned int indent) const {
    logDebugF(indent, "Renderer");
    logDebugF(indent + 4, "Mouse over");
    layerMouseOver.showInfo(indent + 8, false);
    logDebugF(indent + 4, "Selection");
    layerSelection.showInfo(indent + 8, false);
    logDebugF(indent + 4, "Search layers:$", layersSearch.size());
    for (const find::XRamLayer& layer : layersSearch.layers()) layer.showInfo(indent + 8, false);
    logDebugF(indent + 4, "Misc");
    layerMisc.showInfo(indent + 8, false);
}

}  // namespace viewText
}  // namespace vek
