#pragma once
// Paints the rows of the text viewer: background, the marks of several layers under the text
// (byte ranges mapped to characters, then to pixels with the painter's font), and the text.
// A row is measured once for all its marks, and only the marks in the painted part of it are
// measured at all: a row of a long line can hold tens of thousands of hits.
// MouseOverMark and XLinesMetric find what lies under the mouse.
#include "vek/XLineInfo.h"
#include "vek/XRam.h"
#include "vek/XRamLayer.h"
#include "vek/XRamLayerGroup.h"
#include "vek/XStringRef.h"
#include "vek/plind/PlindExport.h"

#include <QColor>
#include <QItemDelegate>
#include <QString>
#include <QTextOption>

#include <cstdint>
#include <map>
#include <vector>

class QFont;
class QFontMetrics;
class QPaintDevice;
class QPainter;
class QScrollBar;

namespace vek {

class XListView;

namespace viewText {

class XTextViewModel;

// The marks around the mouse: character, word, line, sentence and paragraph.
struct VEK_PLIND_EXPORT MouseOverMark {
    MouseOverMark();
    find::XRam markChar;
    find::XRam markWord;
    find::XRam markLine;
    find::XRam markSentence;
    find::XRam markParagraph;
    QString toString() const;
};

// Text measuring; "character" is a UTF-16 unit of the string.
class VEK_PLIND_EXPORT XLinesMetric {
public:
    XLinesMetric() = delete;
    // The option a row is drawn with, so also measured with: tab stops one tab advance of fm
    // apart. Whatever maps characters to pixels on a row starts from this.
    static QTextOption rowOption(const QFontMetrics& fm);
    // The advance of the first n characters (-1: all) as a row of text is drawn in font on
    // device (null: the screen).
    static int advance(const QString& text, const QFont& font, int n,
                       QPaintDevice* device = nullptr);
    // The character whose span holds pixel x; -1 for an empty text or beyond the text.
    static int indexFromString(const QString& text, const QFont& font, int x);
    // The run around i without word delimiters; invalid on a delimiter or out of range.
    // The reference points into text, which must outlive it.
    static XStringRef getWordAt(const QString& text, int i);
    // The same with the sentence delimiters (the closing one is not part of the run).
    static XStringRef getSentenceAt(const QString& text, int i);
    // The run around i without " ;:.{}"; empty on a delimiter or out of range.
    static QString wordUnderIndex(const QString& text, int i);
};

class VEK_PLIND_EXPORT RendererText : public QItemDelegate {
    Q_OBJECT
public:
    RendererText();
    ~RendererText() override;

    // Ends the process when the view lacks a scroll bar.
    void setListView(XListView* view);
    void setStringListModel(XTextViewModel* textModel) { model = textModel; }
    XTextViewModel* stringListModel() const { return model; }
    void setChinese(bool on) { chinese = on; }
    bool isChinese() const { return chinese; }
    unsigned int longestLine() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void draw_row(QPainter* painter, int row, const QRect& rect, bool mouseOverRow) const;
    void draw_row_layers(QPainter* painter, const QRect& rect, const QString& text,
                         const XLineInfo& info, int xScroll, const find::XRamLayer& layer) const;
    void showInfo(unsigned int indent) const;

    // Owners that edit the marks of a layer in place (same count, same storage) call this so
    // that the index of marks by start is rebuilt.
    void marks_changed() const { markIndexes.clear(); }
    // Layers with more marks than this are looked up through the index; others are walked.
    void setMarkIndexThreshold(int marks) { markIndexThreshold = marks; }
    // Rows with more characters (bytes, for the marks) than this draw only the part, and look
    // only at the marks, that can be seen.
    void setWholeRowLimit(int chars) { wholeRowLimit = chars; }

    QColor colorBackground;
    QColor colorText;
    QColor colorLineMark;
    int rowMouseOver = -1;
    find::XRamLayer layerMouseOver;
    find::XRamLayer layerSelection;
    find::XRamLayer layerMisc;
    find::XRamLayerGroup layersSearch;

protected:
    void drawDecoration(QPainter*, const QStyleOptionViewItem&, const QRect&,
                        const QPixmap&) const override {}

private:
    struct MarkIndex {
        const find::XRam* data = nullptr;
        std::size_t size = 0;
        quint64 signature = 0;
        std::vector<int> byStart;        // mark numbers sorted by start
        std::vector<qint64> starts;      // their starts
        std::vector<qint64> maxEndUpTo;  // greatest end among byStart[0..i]
    };
    class RowMeasure;
    void draw_layer(QPainter* painter, const QRect& rect, const XLineInfo& info, int xScroll,
                    const find::XRamLayer& layer, RowMeasure& measure) const;
    void draw_mark(QPainter* painter, const QRect& rect, const XLineInfo& info, int xScroll,
                   const find::XRam& mark, RowMeasure& measure) const;
    const MarkIndex& indexOf(const find::XRamLayer& layer) const;

    QScrollBar* scrollBarVert = nullptr;
    QScrollBar* scrollBarHorz = nullptr;
    XListView* listView = nullptr;
    XTextViewModel* model = nullptr;
    bool chinese = false;
    int markIndexThreshold = 64;
    int wholeRowLimit = 1000;
    mutable std::map<const find::XRamLayer*, MarkIndex> markIndexes;
};

}  // namespace viewText
}  // namespace vek
