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
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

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

QTextOption XLinesMetric::rowOption(const QFontMetrics& fm) {
    QTextOption option;
    option.setTabStopDistance(fm.horizontalAdvance(QLatin1Char('\t')));
    option.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    return option;
}

int XLinesMetric::advance(const QString& text, const QFont& font, int n, QPaintDevice* device) {
    if (n < 0 || n > text.size()) n = text.size();
    // The font's measure, like the drawing, ends a text at U+009C.
    const int stop = text.indexOf(QChar(0x9c));
    if (stop >= 0) n = std::min(n, stop);
    const QFontMetrics fm = device != nullptr ? QFontMetrics(font, device) : QFontMetrics(font);
    // The font's measure puts its own tab stops: only a text without tabs is measured by it.
    if (!QStringRef(&text, 0, n).contains(QLatin1Char('\t'))) return fm.horizontalAdvance(text, n);
    QTextLayout layout(text.left(n), font, device);
    layout.setTextOption(rowOption(fm));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(0x7FFFFF);
    layout.endLayout();
    return line.isValid() ? qRound(line.horizontalAdvance()) : 0;
}

int XLinesMetric::indexFromString(const QString& text, const QFont& font, int x) {
    if (text.isEmpty() || x < 0) return -1;
    const QFontMetrics fm(font);
    const int len = text.size();
    const auto w = [&](int n) { return advance(text, font, n); };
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

// One row as its marks see it: characters per number of the row's UTF-8 bytes, and pixels per
// number of characters. Built on the first mark that meets the row and shared by all its
// layers and its text, so a row costs one encoding and one layout however many marks it
// holds. The layout covers the row only up to a little past the painted part: a row of a
// long line is many screens wide. Each answer equals what the decoder and the painter's font
// metrics give for the whole row; where a shortcut cannot promise that (a cut sequence, text
// running right to left), the answer is worked out the long way.
class RendererText::RowMeasure {
public:
    RowMeasure(QPainter* painter, const QString& text) : painter_(painter), text_(text) {}

    const QString& text() const { return text_; }

    // Characters in the first `bytes` bytes of the row (a cut sequence is one character).
    int chars(qint64 bytes) {
        encode();
        const int fast = unitsAt(bytes);
        return fast >= 0 ? fast : slowChars(text_, bytes);
    }
    // Characters in `bytes` bytes from character `from` on.
    int charsFrom(int from, qint64 bytes) {
        encode();
        if (from >= 0 && from < static_cast<int>(byteOf_.size()) && byteOf_[from] >= 0) {
            const int end = unitsAt(byteOf_[from] + bytes);
            if (end >= 0) return end - from;
        }
        return slowChars(text_.mid(from), bytes);
    }
    // The advance of the first n characters (-1: the whole row). Past the laid out part the
    // answer is where that part ends, which lies beyond the painted part: a mark reaching
    // there paints the same pixels either way.
    int x(int n) {
        if (n < 0 || n > text_.size()) n = text_.size();
        if (n == 0) return 0;
        if (laidOut_) return qRound(line_.cursorToX(std::min(n, exactUpTo_)));
        // The long way measures the whole row each time: ask once per count.
        const auto known = advances_.find(n);
        if (known != advances_.end()) return known->second;
        const int advance = XLinesMetric::advance(text_, painter_->font(), n, painter_->device());
        advances_.emplace(n, advance);
        return advance;
    }
    // False when the characters [c0, c1] surely lie outside the painted part of the row.
    bool maybeVisible(int c0, int c1, int xScroll) {
        window(xScroll);
        return c1 > left_ && c0 < right_;
    }
    // The part of the row to draw so that what is painted looks as if all of it were drawn:
    // the characters [from, to) and where the first of them starts. False where the part
    // cannot promise that.
    bool paintedPart(int xScroll, int& from, int& to, qreal& xFrom) {
        window(xScroll);
        if (!laidOut_) return false;
        // A few characters beyond each edge, and never inside a pair or before a combining
        // mark, so that what meets the edges is shaped as in the whole row.
        const auto apart = [this](int i) {
            return i <= 0 || i >= text_.size() ||
                   (!text_[i].isLowSurrogate() && !text_[i].isMark() &&
                    text_[i].unicode() != 0x200D && !text_[i - 1].isHighSurrogate());
        };
        from = std::max(0, left_ - kMargin / 2);
        while (!apart(from)) --from;
        to = std::min(text_.size(), right_ + kMargin / 2);
        while (!apart(to)) ++to;
        // Tab stops count from where the drawing starts: a part holding a tab starts where
        // the row's tab before it ends, on a stop of the whole row, or with the row.
        if (from > 0 && QStringRef(&text_, from, to - from).contains(QLatin1Char('\t'))) {
            from = text_.lastIndexOf(QLatin1Char('\t'), from - 1) + 1;
            if (!apart(from)) return false;
        }
        if (to > exactUpTo_ && exactUpTo_ < text_.size()) return false;
        xFrom = line_.cursorToX(from);
        return true;
    }

    // The bytes a mark must reach into to be seen, as offsets in the row: it ends after
    // `from` and starts before `to`. False where that is not known.
    bool seenBytes(int xScroll, qint64& from, qint64& to) {
        encode();
        window(xScroll);
        if (byteOf_.empty()) return false;
        from = std::numeric_limits<qint64>::min();
        to = std::numeric_limits<qint64>::max();
        if (left_ >= 0) {
            if (byteOf_[left_] < 0) return false;
            // A mark starting inside a character's bytes is measured from the next
            // character on, so it may reach up to three bytes further.
            from = byteOf_[left_] - 3;
        }
        if (right_ <= text_.size()) {
            if (byteOf_[right_] < 0) return false;
            to = byteOf_[right_];
        }
        return true;
    }

private:
    // Characters laid out past the last one whose advance is used, so that the shaping of
    // the used ones does not depend on where the layout stops.
    static constexpr int kMargin = 16;

    static int slowChars(const QString& s, qint64 bytes) {
        const int n = XLineInfo::get_UTF8_Chars_CountFromBytes(s, static_cast<unsigned int>(bytes));
        return n < 0 ? 0 : n;
    }
    int unitsAt(qint64 bytes) const {
        if (bytes < 0 || bytes >= static_cast<qint64>(unitsAt_.size())) return -1;
        return unitsAt_[static_cast<std::size_t>(bytes)];
    }
    void encode() {
        if (encoded_) return;
        encoded_ = true;
        const QByteArray utf8 = text_.toUtf8();
        unitsAt_.assign(static_cast<std::size_t>(utf8.size()) + 1, -1);
        byteOf_.assign(static_cast<std::size_t>(text_.size()) + 1, -1);
        int units = 0;
        int i = 0;
        while (i < utf8.size()) {
            unitsAt_[static_cast<std::size_t>(i)] = units;
            if (units < static_cast<int>(byteOf_.size())) byteOf_[units] = i;
            const auto lead = static_cast<unsigned char>(utf8[i]);
            const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            units += length == 4 ? 2 : 1;
            i += length;
        }
        if (i != utf8.size() || units != text_.size()) {
            // Not the shape the decoder reads back one to one: take the long way throughout.
            unitsAt_.clear();
            byteOf_.clear();
            return;
        }
        unitsAt_[static_cast<std::size_t>(i)] = units;
        byteOf_[static_cast<std::size_t>(units)] = i;
    }
    // Whether the row can be laid out for its advances: the metrics stop a text at U+009C,
    // and text running right to left is placed apart from the order of its characters.
    bool layoutFits() const {
        for (const QChar c : text_) {
            switch (c.direction()) {
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirRLI: return false;
            default:
                if (c.unicode() == 0x9c) return false;
            }
        }
        return true;
    }
    // Lays out the first `chars` characters (and the margin after them).
    bool layOut(int chars) {
        const int length = std::min(text_.size(), chars + kMargin);
        layout_.reset(new QTextLayout(text_.left(length), painter_->font(), painter_->device()));
        // Measured as drawn: with the drawing's tab stops.
        QTextOption option = XLinesMetric::rowOption(painter_->fontMetrics());
        option.setTextDirection(Qt::LeftToRight);
        layout_->setTextOption(option);
        layout_->beginLayout();
        line_ = layout_->createLine();
        if (line_.isValid()) line_.setLineWidth(0x7FFFFF);
        layout_->endLayout();
        if (!line_.isValid() || line_.textLength() != length) return false;
        exactUpTo_ = length == text_.size() ? length : length - kMargin;
        return true;
    }
    // The characters at the edges of the painted part: left_ the last that ends before it,
    // right_ the first that starts after it. The advance grows with the count of characters,
    // so both are found by halving.
    void window(int xScroll) {
        if (windowKnown_ && windowShift_ == xScroll) return;
        windowKnown_ = true;
        windowShift_ = xScroll;
        left_ = -1;
        right_ = text_.size() + 1;
        int from = std::numeric_limits<int>::min();
        int to = std::numeric_limits<int>::max();
        if (painter_->transform().isIdentity()) {
            const QRect seen =
                painter_->hasClipping()
                    ? painter_->clipBoundingRect().toAlignedRect()
                    : QRect(0, 0, painter_->device()->width(), painter_->device()->height());
            from = seen.left() + xScroll;  // first painted pixel, in row pixels
            to = seen.right() + xScroll;   // last painted pixel
        }
        if (!layoutTried_) {
            layoutTried_ = true;
            laidOut_ = layoutFits();
            // Enough for a screen of narrow characters first, then four times more at a go.
            for (int chars = 256; laidOut_; chars *= 4) {
                laidOut_ = layOut(chars);
                if (!laidOut_ || exactUpTo_ == text_.size() ||
                    line_.cursorToX(std::max(0, exactUpTo_ - kMargin)) > static_cast<qreal>(to) + 2)
                    break;
            }
        }
        if (from == std::numeric_limits<int>::min()) return;
        const int last = laidOut_ ? exactUpTo_ : text_.size();
        if (x(0) < from) {
            int lo = 0;  // x(lo) < from
            int hi = last + 1;
            while (hi - lo > 1) {
                const int mid = lo + (hi - lo) / 2;
                (x(mid) < from ? lo : hi) = mid;
            }
            left_ = lo;
        }
        if (x(last) > to) {
            int lo = -1;
            int hi = last;  // x(hi) > to
            while (hi - lo > 1) {
                const int mid = lo + (hi - lo) / 2;
                (x(mid) > to ? hi : lo) = mid;
            }
            right_ = hi;
        }
    }

    QPainter* painter_;
    const QString& text_;
    bool encoded_ = false;
    std::vector<int> unitsAt_;  // characters before each byte offset; -1 inside a sequence
    std::vector<int> byteOf_;   // byte offset of each character; -1 inside a pair
    bool layoutTried_ = false;
    bool laidOut_ = false;
    std::unique_ptr<QTextLayout> layout_;
    QTextLine line_;
    int exactUpTo_ = 0;  // advances up to this count of characters are the row's own
    std::unordered_map<int, int> advances_;
    bool windowKnown_ = false;
    int windowShift_ = 0;
    int left_ = -1;
    int right_ = 0;
};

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
    RowMeasure measure(painter, text);
    draw_layer(painter, rect, info, xScroll, layerMisc, measure);
    for (const find::XRamLayer& layer : layersSearch.layers())
        draw_layer(painter, rect, info, xScroll, layer, measure);
    draw_layer(painter, rect, info, xScroll, layerMouseOver, measure);
    draw_layer(painter, rect, info, xScroll, layerSelection, measure);

    const QTextOption option = XLinesMetric::rowOption(fm);
    painter->setPen(colorText);
    int from = 0;
    int to = 0;
    qreal xFrom = 0;
    if (text.size() > wholeRowLimit && measure.paintedPart(-rect.left(), from, to, xFrom)) {
        // A row of a long line is many screens wide: shaping and drawing all of it for every
        // frame is what a page of such rows would wait for.
        QRectF part(rect);
        part.setLeft(rect.left() + xFrom);
        painter->drawText(part, text.mid(from, to - from), option);
    } else {
        painter->drawText(QRectF(rect), text, option);
    }
    painter->setPen(Qt::black);
}

void RendererText::draw_mark(QPainter* painter, const QRect& rect, const XLineInfo& info,
                             int xScroll, const find::XRam& m, RowMeasure& measure) const {
    if (m.category == find::XRam::LINE || !m.isValid() || !m.intersects(info)) return;
    const qint64 P = static_cast<qint64>(info.posMemory);
    const qint64 E = P + info.len;
    const qint64 S = m.start;
    const qint64 F = m.end;
    const int size = measure.text().size();
    const QColor colour = QColor::fromRgba(m.color);
    const bool startsIn = P <= S && S <= E;
    const bool endsIn = P <= F && F <= E;
    int c0 = 0;
    int c1 = size;
    if (startsIn) c0 = measure.chars(S - P);
    if (startsIn && endsIn)
        c1 = c0 + measure.charsFrom(c0, F - S);
    else if (endsIn)
        c1 = measure.chars(F - P);
    else if (!startsIn && !(S <= P && E <= F))
        return;
    if (!measure.maybeVisible(c0, c1, xScroll)) return;
    const int x0 = measure.x(c0);
    const int x1 = measure.x(c1);
    painter->fillRect(QRect(x0 - xScroll, rect.top(), x1 - x0, rect.height()), colour);
    if (startsIn && endsIn && m.active) {
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRect(x0 - xScroll, rect.top(), x1 - x0 - 1, rect.height() - 1));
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
    RowMeasure measure(painter, text);
    draw_layer(painter, rect, info, xScroll, layer, measure);
}

void RendererText::draw_layer(QPainter* painter, const QRect& rect, const XLineInfo& info,
                              int xScroll, const find::XRamLayer& layer,
                              RowMeasure& measure) const {
    if (layer.arMarkRam.empty() || !info.isValid()) return;
    if (static_cast<int>(layer.arMarkRam.size()) <= markIndexThreshold) {
        for (const find::XRam& m : layer.arMarkRam)
            draw_mark(painter, rect, info, xScroll, m, measure);
        return;
    }
    // Only marks with start <= row end and end >= row start can meet the row; they are
    // painted in the layer's own order, as the plain walk would.
    const MarkIndex& index = indexOf(layer);
    qint64 first = static_cast<qint64>(info.posMemory);
    qint64 last = first + info.len;
    // In a long row only the marks that reach into the painted part are looked at.
    qint64 seenFrom = 0;
    qint64 seenTo = 0;
    if (info.len > static_cast<unsigned int>(std::max(0, wholeRowLimit)) &&
        measure.seenBytes(xScroll, seenFrom, seenTo)) {
        const qint64 row = first;
        if (seenFrom != std::numeric_limits<qint64>::min())
            first = std::max(first, row + seenFrom + 1);
        if (seenTo != std::numeric_limits<qint64>::max()) last = std::min(last, row + seenTo - 1);
    }
    const auto upper = std::upper_bound(index.starts.begin(), index.starts.end(), last);
    std::vector<int> hits;
    for (auto j = static_cast<std::ptrdiff_t>(upper - index.starts.begin()) - 1; j >= 0; --j) {
        if (index.maxEndUpTo[static_cast<std::size_t>(j)] < first) break;
        const int k = index.byStart[static_cast<std::size_t>(j)];
        if (layer.arMarkRam[static_cast<std::size_t>(k)].end >= first) hits.push_back(k);
    }
    std::sort(hits.begin(), hits.end());
    for (int k : hits)
        draw_mark(painter, rect, info, xScroll, layer.arMarkRam[static_cast<std::size_t>(k)],
                  measure);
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
