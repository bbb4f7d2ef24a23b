// The hex view's rows: the text of a row, and the row model over mapped bytes.
#include "vek/plind/hexViewer/MemMapModel.h"
#include "vek/plind/hexViewer/RowPainter.h"

#include "QtPrint.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

using vek::hexViewer::MemMapModel;
using vek::hexViewer::RowPainter;

namespace {

// Gaps are written as counts because a byte cell takes three characters: a row short of k bytes
// needs 3 * k blanks before its character column.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

}  // namespace

TEST(HexRows, HelloGivesTheExactRow) {
    const QString row = RowPainter::rowText(QByteArray("Hello\n"), 0, 1, 0);
    // Nine characters of offset, two blanks, six cells of three, 30 blanks for the ten absent
    // bytes, one blank and six characters: 9 + 2 + 18 + 30 + 1 + 6 = 66.
    const QString expected =
        "0000.0000" + blanks(2) + "48 65 6C 6C 6F 0A " + blanks(30) + blanks(1) + "Hello.";
    EXPECT_EQ(row, expected);
    EXPECT_EQ(row.size(), 66);
}

// The row count, not the row itself, sets the width of the offset: row 1 is written with eight
// digits among 99,999,999 rows and with nine among 100,000,000. The offset is the row times 16, so
// row 0xABCDEF gives 0ABC.DEF0. The last argument drops that many characters from the left; 11
// removes the offset and its two blanks, and from 76, the full length, nothing is left.
TEST(HexRows, RowsOfTheTable) {
    QByteArray full;
    for (int i = 0; i < 16; ++i) full += char(0x41 + i);
    struct Case {
        const char* name;
        QByteArray bytes;
        quint64 row;
        quint64 rowCount;
        int h;
        QString expected;
    };
    const Case cases[] = {
        {"full row", full, 0, 1, 0,
         "0000.0000  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP"},
        {"row 1", full, 1, 2, 0,
         "0000.0010  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP"},
        {"9-digit offsets from 100,000,000 rows", QByteArray("a"), 1, 100000000, 0,
         "0000.00010  61 " + blanks(45) + " a"},
        {"8 digits below", QByteArray("a"), 1, 99999999, 0, "0000.0010  61 " + blanks(45) + " a"},
        {"0x7F, 0x80, 0x0A, 0x1F, 0x20", QByteArray("\x7f\x80\x0a\x1f\x20", 5), 0, 1, 0,
         "0000.0000  7F 80 0A 1F 20 " + blanks(33) + " " + QString(QChar(0x7F)) + "... "},
        {"large offsets stay upper-case hex", QByteArray("z"), 0xABCDEF, 0xABCDEF + 1, 0,
         "0ABC.DEF0  7A " + blanks(45) + " z"},
        {"cut at h", full, 0, 1, 11,
         "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP"},
        {"h at the end", full, 0, 1, 76, ""},
        {"h past the end", full, 0, 1, 500, ""},
        {"empty row", QByteArray(), 0, 1, 0, "0000.0000  " + blanks(48) + " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowPainter::rowText(c.bytes, c.row, c.rowCount, c.h), c.expected);
    }
    EXPECT_EQ(RowPainter::rowText(full, 0, 1, 0).size(), 76);
}

// The last row starts at 124,999,999 * 16 = 0x773593F0, and its sixteen bytes give way to the
// notice. Ten characters of offset and two blanks come first, so a cut of 12 leaves the notice
// alone.
TEST(HexRows, LastRowOfTwoGigabytesCarriesTheLimit) {
    const quint64 rows = 125000000;  // 2,000,000,000 bytes
    const QString last = RowPainter::rowText(QByteArray(16, 'x'), rows - 1, rows, 0);
    EXPECT_EQ(last, "0773.593F0  LIMIT OF HEXVIEWER - 2GB reached");
    EXPECT_TRUE(RowPainter::isLimitRow(last));
    EXPECT_FALSE(
        RowPainter::isLimitRow(RowPainter::rowText(QByteArray(16, 'x'), rows - 2, rows, 0)));
    EXPECT_EQ(RowPainter::rowText(QByteArray(16, 'x'), rows - 1, rows, 12),
              "LIMIT OF HEXVIEWER - 2GB reached");
}

TEST(HexRows, ModelRowsOverBytes) {
    const QByteArray bytes("0123456789abcdefX");
    MemMapModel model;
    EXPECT_TRUE(model.isEmpty());
    EXPECT_EQ(model.size(), 0u);
    model.set(bytes.constData(), 17);
    EXPECT_FALSE(model.isEmpty());
    EXPECT_EQ(model.size(), 2u);
    EXPECT_EQ(model.getAt(0), bytes.left(16));
    EXPECT_EQ(model.getAt(1), QByteArray("X"));
    EXPECT_EQ(model.getAt(2), QByteArray());
    // The pointer is to the last byte itself, not one past it, and lies in the caller's own
    // memory, so the bytes have to outlive the model's use of them.
    EXPECT_EQ(model.last_byte(), bytes.constData() + 16);
    // The second row holds one byte, fifteen groups of blanks and one character.
    EXPECT_EQ(RowPainter::rowText(model.getAt(1), 1, model.size(), 0),
              "0000.0010  58 " + blanks(45) + " X");

    const QByteArray longer(40, 'y');
    // The row count rounds up: 17 bytes give (17 + 15) / 16 = 2 rows, the last with one byte. At a
    // multiple of 16 the remainder is 0 but the last row is full, hence the special case.
    for (int n : {1, 15, 16, 17, 32, 33, 40}) {
        model.set(longer.constData(), quint64(n));
        EXPECT_EQ(model.size(), quint64((n + 15) / 16)) << n;
        EXPECT_EQ(model.getAt(model.size() - 1).size(), n % 16 == 0 ? 16 : n % 16) << n;
    }
    model.set(bytes.constData(), 0);
    EXPECT_TRUE(model.isEmpty());
    EXPECT_EQ(model.getAt(0), QByteArray());
    // A null pointer empties the model even when a length of 100 comes with it.
    model.set(nullptr, 100);
    EXPECT_TRUE(model.isEmpty());
    EXPECT_EQ(model.size(), 0u);
    EXPECT_EQ(model.last_byte(), nullptr);
    model.set(bytes.constData(), 17);
    model.clear();
    EXPECT_TRUE(model.isEmpty());
    EXPECT_EQ(model.byte_count(), 0u);
}
