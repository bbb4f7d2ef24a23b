// The mark renderer: byte ranges painted onto the characters of a row (with a cut UTF-8
// sequence), the active outline, the index of marks against the plain walk, and the text
// measuring helpers.
#include "Screens.h"
#include "vek/XRam.h"
#include "vek/plind/XTools.h"
#include "vek/plind/viewText/RendererText.h"
#include "vek/plind/viewText/XTextViewModel.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using vek::XLineInfo;
using vek::find::XRam;
using vek::find::XRamLayer;
using vek::viewText::RendererText;
using vek::viewText::XLinesMetric;
using vek::viewText::XTextViewModel_File;

namespace {

const QColor kMark(200, 30, 30);
const QColor kPaper(Qt::white);

// The range is in bytes of the whole text, with the end exclusive: mark(101, 103) covers bytes 101
// and 102.
XRam mark(qint32 start, qint32 end, bool active = false, QColor colour = kMark) {
    XRam m;
    m.start = start;
    m.end = end;
    m.active = active;
    m.color = colour.rgba();
    return m;
}

// Painting and measuring both take their font from here. With two different fonts the expected
// pixel edges would not fit the painted ones.
QFont testFont() { return vek::XTools::getMonoFont(16); }

// One row's marks painted on white: the image and the font's advances.
struct RowPainting {
    QImage image{400, 24, QImage::Format_ARGB32};
    // All painting happens in the constructor. The local painter ends with it, so the image is
    // complete once the object exists.
    RowPainting(const RendererText& renderer, const QString& text, const XLineInfo& info,
                const XRamLayer& layer, int xScroll = 0) {
        // A new QImage has undefined pixels; without the fill, comparing two images would compare
        // leftovers.
        image.fill(kPaper);
        QPainter painter(&image);
        painter.setFont(testFont());
        painter.setPen(Qt::black);
        // The row's rectangle is shifted left by the scroll, and the scroll is passed as well, so
        // both values must describe the same shift.
        renderer.draw_row_layers(&painter, QRect(-xScroll, 0, 400, 24), text, info, xScroll, layer);
    }
    // Looks at the middle line of the 24-pixel row and only for kMark, so marks in another colour
    // are not found.
    bool marked(int x) const { return vektest::colourNear(image, x, 12, kMark, 2); }
};

// "aéb" at byte 100: the first row is 99 letters and a line feed.
struct AebRow {
    // The literal is split before the b because a hex escape takes in every hex digit that
    // follows: \xa9b would be read as one character code.
    std::unique_ptr<XTextViewModel_File> model{
        XTextViewModel_File::fromString(QString(99, 'z') + "\n" +
                                        QString::fromUtf8("a\xc3\xa9"
                                                          "b"))};
    const XLineInfo& info() const { return model->lineInfoAt(1); }
    QString text() const { return model->stringAtRow(1); }
};

// Pixel width of the first n characters, which is also the x where character n begins; -1 measures
// the whole text.
int w(const QString& text, int n) { return QFontMetrics(testFont()).horizontalAdvance(text, n); }

}  // namespace

TEST(RendererText, BytesMapOntoCharactersOfTheRow) {
    AebRow row;
    // The byte numbers in the cases rest on these two values: a is byte 100, é is 101 and 102, b
    // is 103. That is 4 bytes for 3 characters.
    ASSERT_EQ(row.info().posMemory, 100u);
    ASSERT_EQ(row.info().len, 4u);
    const QString text = row.text();
    struct Case {
        qint32 start;
        qint32 end;
        int x0;
        int x1;
    };
    // 101-103: the é alone; 95-102: from the row start through the cut sequence (two
    // characters); 98-120: the whole text.
    const Case cases[] = {{101, 103, w(text, 1), w(text, 2)},
                          {95, 102, w(text, 0), w(text, 2)},
                          {98, 120, 0, w(text, -1)}};
    RendererText renderer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        XRamLayer layer;
        layer.add_mark(mark(c.start, c.end));
        const RowPainting painted(renderer, text, row.info(), layer);
        // The edges are probed one pixel to each side. For 101-103 the start is 1 byte into the
        // row, so 1 character, and the end is 3 bytes in, so 2 characters: the colour must run
        // from w(text, 1) to w(text, 2).
        EXPECT_TRUE(painted.marked(c.x0 + 1));
        EXPECT_TRUE(painted.marked(c.x1 - 1));
        EXPECT_FALSE(painted.marked(c.x1 + 1));
        // A mark that starts at x 0 has no pixel to its left in the image.
        if (c.x0 > 0) {
            EXPECT_FALSE(painted.marked(c.x0 - 1));
        }
    }
}

TEST(RendererText, HorizontalScrollMovesTheMarksAndSkipsLineMarks) {
    AebRow row;
    const QString text = row.text();
    RendererText renderer;
    XRamLayer layer;
    layer.add_mark(mark(103, 104));
    // This mark spans the whole row, so if line marks were painted here, the é would be coloured
    // too.
    XRam line = mark(100, 104);
    line.category = XRam::LINE;
    layer.add_mark(line);
    // Scrolling by exactly one letter puts the é at x 0 and the b one letter further right.
    const int scroll = w(text, 1);
    const RowPainting painted(renderer, text, row.info(), layer, scroll);
    // The b (byte 103) shifted left; the line mark over the row paints nothing.
    EXPECT_TRUE(painted.marked(w(text, 2) - scroll + 1));
    EXPECT_FALSE(painted.marked(w(text, 3) - scroll + 2));
    // This pixel belongs to the é, which only the line mark covers.
    EXPECT_FALSE(painted.marked(w(text, 1) - scroll + 1));
}

TEST(RendererText, ActiveOutlineOnlyForAMarkInsideOneRow) {
    std::unique_ptr<XTextViewModel_File> model(XTextViewModel_File::fromString("abcdef\nghijkl"));
    RendererText renderer;  // pen: the text colour, black in the standard style
    const QString text = model->stringAtRow(0);
    // The mark starts at byte 1, so the left side of an outline would fall on this x.
    const int x0 = w(text, 1);
    struct Case {
        XRam m;
        bool outline;
    };
    // The second mark ends at byte 9, in the next row, so it gets no outline although it is
    // active; the third lies inside the row but is not active.
    for (const Case& c : {Case{mark(1, 3, true), true}, Case{mark(1, 9, true), false},
                          Case{mark(1, 3, false), false}}) {
        SCOPED_TRACE(c.m.end);
        XRamLayer layer;
        layer.add_mark(c.m);
        const RowPainting painted(renderer, text, model->lineInfoAt(0), layer);
        // At half the row's height, only the vertical left side of the outline can be hit, not its
        // top or bottom line.
        EXPECT_EQ(vektest::colourNear(painted.image, x0, 12, Qt::black, 40), c.outline);
        EXPECT_TRUE(painted.marked(x0 + 3));
    }
}

TEST(RendererText, MarkIndexPaintsLikeThePlainWalk) {
    // 300 rows of 40 letters; 10,000 seeded marks of every kind, overlapping, some invalid,
    // some active, some over several rows.
    QString text;
    // Each row takes 41 bytes, 40 letters and the line feed, so the text has 300 * 41 = 12,300
    // bytes.
    for (int i = 0; i < 300; ++i) text += QString(40, QChar('a' + i % 26)) + "\n";
    std::unique_ptr<XTextViewModel_File> model(XTextViewModel_File::fromString(text));
    // The fixed seed gives the same marks on each run, so a failing row can be reproduced.
    QRandomGenerator random(20261214);
    XRamLayer layer;
    for (int i = 0; i < 10000; ++i) {
        const qint32 start = static_cast<qint32>(random.bounded(-5, 300 * 41));
        // Every 50th mark may be up to 399 bytes long and so reach over several rows; the others
        // stay under 30 bytes, less than one row.
        const qint32 length = static_cast<qint32>(random.bounded(0, i % 50 == 0 ? 400 : 30));
        XRam m = mark(start, start + length, random.bounded(10) == 0,
                      QColor::fromRgb(random.generate() | 0xff000000u));
        if (random.bounded(40) == 0) m.category = XRam::LINE;
        layer.add_mark(m);
    }
    RendererText walking;
    // 1 << 30 is far above the 10,000 marks, so this renderer stays with the plain walk, while the
    // threshold 0 below makes the other one use its index.
    walking.setMarkIndexThreshold(1 << 30);
    RendererText indexed;
    indexed.setMarkIndexThreshold(0);
    // Covers the first rows, the middle and the last lettered rows. Both renderers are kept from
    // row to row, so what they hold from one row must not disturb the next.
    for (unsigned int row : {0u, 1u, 57u, 150u, 298u, 299u}) {
        SCOPED_TRACE(row);
        const QString rowText = model->stringAtRow(static_cast<int>(row));
        const RowPainting plain(walking, rowText, model->lineInfoAt(row), layer);
        const RowPainting fast(indexed, rowText, model->lineInfoAt(row), layer);
        EXPECT_EQ(plain.image, fast.image);
    }
    // Edited in place: after marks_changed the index follows.
    for (XRam& m : layer) m.color = QColor(Qt::blue).rgba();
    // The marks changed inside the same layer object, so the renderer holding an index has to be
    // told; the walking one gets no such call.
    indexed.marks_changed();
    const RowPainting plain(walking, model->stringAtRow(3), model->lineInfoAt(3), layer);
    const RowPainting fast(indexed, model->stringAtRow(3), model->lineInfoAt(3), layer);
    EXPECT_EQ(plain.image, fast.image);
}

namespace {

// Each mark measured on its own against the whole row: bytes decoded to characters, characters
// to their advance as the row is drawn. The renderer measures a row once for all its marks and
// skips those out of sight; what it paints must not differ.
QImage paintedOneByOne(const QString& text, const XLineInfo& info, const XRamLayer& layer,
                       int xScroll) {
    // Size and format equal those of RowPainting, since images of different formats do not compare
    // equal.
    QImage image(400, 24, QImage::Format_ARGB32);
    image.fill(kPaper);
    QPainter painter(&image);
    painter.setFont(testFont());
    // A negative count from the decoder is taken as no characters.
    const auto chars = [](const QString& s, qint64 bytes) {
        return std::max(
            0, XLineInfo::get_UTF8_Chars_CountFromBytes(s, static_cast<unsigned int>(bytes)));
    };
    const qint64 P = static_cast<qint64>(info.posMemory);
    const qint64 E = P + info.len;
    // Marks are painted in the layer's order, so where they overlap the later one covers the
    // earlier, and another order would give another image.
    for (const XRam& m : layer) {
        if (m.category == XRam::LINE || !m.isValid() || !m.intersects(info)) continue;
        // Both limits are inclusive, so a mark ending exactly at the row's end counts as ending
        // inside it.
        const bool startsIn = P <= m.start && m.start <= E;
        const bool endsIn = P <= m.end && m.end <= E;
        // These defaults serve a mark that begins before the row or ends after it: it is painted
        // from the first character or up to the last.
        int c0 = 0;
        int c1 = text.size();
        if (startsIn) c0 = chars(text, m.start - P);
        // The length is decoded from the start's character on, not from the row's start. This
        // matters when a mark starts inside a character: in "aéb" at byte 100, the mark 102-103
        // has c0 = 2 and c1 = 2 + 1 = 3, so the b is painted. Counted from the row's start, 3
        // bytes would give 2 characters and an empty mark.
        if (startsIn && endsIn)
            c1 = c0 + chars(text.mid(c0), m.end - m.start);
        else if (endsIn)
            c1 = chars(text, m.end - P);
        const int x0 = XLinesMetric::advance(text, painter.font(), c0, &image);
        const int x1 = XLinesMetric::advance(text, painter.font(), c1, &image);
        painter.fillRect(QRect(x0 - xScroll, 0, x1 - x0, 24), QColor::fromRgba(m.color));
        if (startsIn && endsIn && m.active) {
            painter.setBrush(Qt::NoBrush);
            // With a one-pixel pen drawRect covers one pixel more than its width and height, so
            // both are reduced by 1 to keep the outline within the filled 24-pixel-high area.
            painter.drawRect(QRect(x0 - xScroll, 0, x1 - x0 - 1, 23));
        }
    }
    return image;
}

}  // namespace

TEST(RendererText, ALongRowWithAMarkEveryFewBytesPaintsAsEachMarkMeasuredAlone) {
    // Rows of 150 pieces in many scripts; a mark on every 3 bytes, and seeded marks of any
    // length, some starting or ending inside a character's bytes or outside the row.
    struct Case {
        const char* name;
        QString piece;
    };
    const Case cases[] = {
        {"ascii", "ab "},
        {"latin", QString::fromUtf8("d\xc3\xa9j\xc3\xa0 ")},
        {"cjk", QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87 ")},
        {"pairs", QString::fromUtf8("x\xf0\x9f\x98\x80y ")},
        {"combining", QString::fromUtf8("e\xcc\x81o ")},
        {"tabs", "a\tbc "},
        {"mark first", QString::fromUtf8("\xef\xbb\xbf") + "ab "},
        {"right to left", QString::fromUtf8("ab \xd7\xa9\xd7\x9c ")},
        // Measured the long way, by the layout with the drawing's tab stops.
        {"right to left with tabs", QString::fromUtf8("ab\t\xd7\xa9\xd7\x9c\tc ")},
        {"right to left first, with tabs", QString::fromUtf8("\xd7\xa9\t\xd7\x9c ab\t")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        // Only the first piece keeps its leading U+FEFF; the later ones drop it, so the row holds
        // a single one at its start.
        for (int i = 0; i < 150; ++i)
            text += i == 0 || !c.piece.startsWith(QChar(0xFEFF)) ? c.piece : c.piece.mid(1);
        std::unique_ptr<XTextViewModel_File> model(
            XTextViewModel_File::fromString("first\n" + text + "\nlast"));
        const XLineInfo& info = model->lineInfoAt(1);
        const QString rowText = model->stringAtRow(1);
        // The byte ranges below fit only if the row came back unchanged.
        ASSERT_EQ(rowText, text);
        // "first" and its line feed take 6 bytes, so this is 6, and the marks that start up to 20
        // bytes earlier can begin below zero.
        const auto first = static_cast<qint32>(info.posMemory);
        const auto bytes = static_cast<qint32>(info.len);
        XRamLayer layer;
        layer.add_mark(mark(first - 10, first + bytes + 10, false, QColor(Qt::yellow)));
        // Marks of 2 bytes with 1 byte between them, alternating in colour because a step of 3
        // flips odd and even: 4 is blue, 7 is kMark and active, 10 is blue.
        for (qint32 at = first - 2; at < first + bytes + 2; at += 3)
            layer.add_mark(mark(at, at + 2, at % 7 == 0, at % 2 ? kMark : QColor(Qt::blue)));
        QRandomGenerator random(20261216);
        // Added last, so these lie over the regular marks, and a wrong order shows in the image.
        for (int i = 0; i < 100; ++i) {
            const auto start = static_cast<qint32>(random.bounded(first - 20, first + bytes + 20));
            layer.add_mark(mark(start, start + static_cast<qint32>(random.bounded(0, 200)),
                                random.bounded(4) == 0, QColor::fromRgb(random.generate())));
        }
        RendererText renderer;
        RendererText seenPartOnly;  // looks only at the marks reaching into the painted part
        seenPartOnly.setWholeRowLimit(0);
        const int width = XLinesMetric::advance(rowText, testFont(), -1);
        // 37 is a scroll chosen without regard to character edges. width - 400 puts the row's end
        // at the right edge of the image, and width - 150 puts it at x 150 with empty paper behind
        // it.
        for (int scroll : {0, 37, width / 2, width - 400, width - 150}) {
            SCOPED_TRACE(scroll);
            const QImage expected = paintedOneByOne(rowText, info, layer, scroll);
            EXPECT_EQ(RowPainting(renderer, rowText, info, layer, scroll).image, expected);
            EXPECT_EQ(RowPainting(seenPartOnly, rowText, info, layer, scroll).image, expected);
        }
    }
}

TEST(XLinesMetric, IndexFromStringFindsTheCharacterUnderAPixel) {
    const QFont font = testFont();
    const QString text = "abcdef";
    // The width of an X is the margin behind the text within which a pixel still counts as the
    // last character.
    const int X = QFontMetrics(font).horizontalAdvance('X');
    struct Case {
        int x;
        int index;
    };
    // Half an X behind the text still gives the last index, 5; more than a whole X behind it gives
    // -1.
    for (const Case& c : {Case{0, 0}, Case{w(text, 2) + 1, 2}, Case{w(text, 5) + 1, 5},
                          Case{w(text, -1) + X / 2, 5}, Case{w(text, -1) + X + 3, -1}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(XLinesMetric::indexFromString(text, font, c.x), c.index);
    }
    EXPECT_EQ(XLinesMetric::indexFromString(QString(), font, 0), -1);
    EXPECT_EQ(XLinesMetric::indexFromString("a", font, 1), 0);
}

TEST(XLinesMetric, WordsAndSentencesAroundAnIndex) {
    const QString words = "abc def";
    EXPECT_EQ(XLinesMetric::getWordAt(words, 5).toString(), "def");
    EXPECT_EQ(XLinesMetric::getWordAt(words, 0).toString(), "abc");
    // Index 3 is the space between the words and 7 is one past the last letter; neither belongs to
    // a word, and nor does -1.
    EXPECT_FALSE(XLinesMetric::getWordAt(words, 3).isValid());
    EXPECT_FALSE(XLinesMetric::getWordAt(words, 7).isValid());
    EXPECT_FALSE(XLinesMetric::getWordAt(words, -1).isValid());
    const QString sentences = "One two. Three four.";
    const vek::XStringRef second = XLinesMetric::getSentenceAt(sentences, 12);
    // A sentence runs from just after the previous full stop up to its own, so the leading space
    // is kept and the stop is left out.
    EXPECT_EQ(second.toString(), " Three four");
    EXPECT_EQ(XLinesMetric::getSentenceAt(sentences, 2).toString(), "One two");
    const QString cjk = QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87\xe3\x80\x82\xe5\xa5\xbd");
    // The third character is the ideographic full stop, which ends the word after two characters.
    EXPECT_EQ(XLinesMetric::getWordAt(cjk, 0).toString(), cjk.left(2));
    // The brace and the semicolon bound the word; asked at the brace itself, index 1, the result
    // is empty.
    EXPECT_EQ(XLinesMetric::wordUnderIndex("a{bc;d", 2), "bc");
    EXPECT_EQ(XLinesMetric::wordUnderIndex("a{bc;d", 1), QString());
}

TEST(MouseOverMark, StartsInvalidWithCategoriesAndStyleColours) {
    const vek::viewText::MouseOverMark m;
    EXPECT_FALSE(m.markChar.isValid());
    EXPECT_EQ(m.markChar.category, XRam::CHAR);
    EXPECT_EQ(m.markWord.category, XRam::WORD);
    EXPECT_EQ(m.markLine.category, XRam::LINE);
    EXPECT_EQ(m.markSentence.category, XRam::SENTENCE);
    EXPECT_EQ(m.markParagraph.category, XRam::PARAGRAPH);
    EXPECT_EQ(QColor::fromRgba(m.markChar.color), QColor("#f1a072"));
    EXPECT_EQ(QColor::fromRgba(m.markLine.color), QColor(Qt::cyan));
    // All five marks start invalid, and an invalid mark prints as empty braces.
    EXPECT_EQ(m.toString(), "{ CHAR:{}, WORD:{}, LINE:{}, SENT:{}, PARA:{} }");
}
