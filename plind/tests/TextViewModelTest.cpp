// The text view models: rows and positions of a small file, the empty model, the generated
// model's byte walk, paragraphs of a wrapped line, the cut rule, the binary position lookup
// against the row-by-row rule, and the bounded whole-text read.
#include "TestFiles.h"
#include "CaptureAppender.h"
#include "vek/LogLevel.h"
#include "vek/plind/viewText/XTextViewModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using vek::XLineInfo;
using vek::viewText::XTextViewModel_File;
using vek::viewText::XTextViewModel_Generated;

namespace {

// The first row, counted from 0, whose [pos, pos + len] holds p: the rule written plainly.
int linearRow(const std::vector<XLineInfo>& rows, std::uint64_t p) {
    // Both ends count, and the first match wins. Where two wrapped rows meet, as in [0, 5] and [5,
    // 9], position 5 therefore belongs to the earlier one, and a byte between rows, such as the LF
    // of a CR LF, gives -1.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].posMemory <= p && p <= rows[i].posMemory + rows[i].len)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

TEST(XTextViewModel, RowsAndPositionsOfACrLfFile) {
    QTemporaryDir dir;
    // openFile hands over a raw pointer that the caller owns, or nullptr on failure, hence the
    // unique_ptr and the check after it.
    std::unique_ptr<XTextViewModel_File> model(
        XTextViewModel_File::openFile(vektest::writeFileIn(dir, "ab.txt", "ab\r\ncd")));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->stringAtRow(0), "ab");
    EXPECT_EQ(model->stringAtRow(1), "cd");
    EXPECT_EQ(model->lineInfoAt(0).posMemory, 0u);
    EXPECT_EQ(model->lineInfoAt(0).len, 2u);
    // Byte offsets: a 0, b 1, CR 2, LF 3, c 4, d 5. The second row thus starts at 4 and, with its
    // end included, also holds 6, the end of the file, while 3 and 7 belong to no row.
    EXPECT_EQ(model->lineInfoAt(1).posMemory, 4u);
    struct Case {
        unsigned int pos;
        int row;
    };
    // The "\r" (position 2) belongs to the row: the end is inclusive.
    for (const Case& c :
         {Case{0, 0}, Case{2, 0}, Case{3, -1}, Case{4, 1}, Case{6, 1}, Case{7, -1}}) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(model->logicalRow(c.pos), c.row);
        const XLineInfo& info = model->lineInfoFromRamPos(c.pos);
        EXPECT_EQ(info.isValid(), c.row >= 0);
        if (c.row >= 0) {
            // Compares addresses: the lookup must return the model's own entry, not an equal copy.
            EXPECT_EQ(&info, &model->lineInfoAt(static_cast<unsigned int>(c.row)));
        }
    }
    EXPECT_EQ(model->bytesCount(), 6);
    EXPECT_EQ(model->countRealLines(), 2);
    EXPECT_EQ(model->file_to_screen(1), 1);
    // The second argument is an exclusive end, not a length: bytes 1 to 4 are "b", CR, LF and "c",
    // while five bytes from 1 would take in the "d" as well.
    EXPECT_EQ(model->midString(1, 5), "b\r\nc");
    EXPECT_EQ(model->longestLine(), 2u);
    EXPECT_EQ(model->memSize(), 6u);
    EXPECT_TRUE(model->isFileModel());
    // One past the last row gives an invalid entry instead of reading beyond the vector.
    EXPECT_FALSE(model->lineInfoAt(2).isValid());
}

TEST(XTextViewModel, EmptyModelsAnswerNothing) {
    vektest::CaptureLogger log;
    std::unique_ptr<XTextViewModel_File> model(XTextViewModel_File::fromString(QString()));
    EXPECT_EQ(model->rowCount(), 0);
    // -1 rather than 0: without a last row there is no end position to report.
    EXPECT_EQ(model->bytesCount(), -1);
    EXPECT_EQ(model->countRealLines(), 0);
    EXPECT_EQ(model->logicalRow(0), -1);
    EXPECT_FALSE(model->lineInfoFromRamPos(0).isValid());
    EXPECT_TRUE(model->paragraphLineInfosAt(0).empty());
    EXPECT_EQ(model->get_text(100), QString());
    EXPECT_EQ(model->stringAtRow(0), QString());
    log.flush();
    EXPECT_TRUE(
        log->contains("XTextViewModel::get_text, pMem == nullptr, sz:0, return empty string !"));
    EXPECT_TRUE(log->contains("XTextViewModel_File::stringAtRow, row <0 || row >= reader.size()"));
}

TEST(XTextViewModel, GetTextCutsAFileButNotAString) {
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    std::unique_ptr<XTextViewModel_File> file(
        XTextViewModel_File::openFile(vektest::writeFileIn(dir, "20.txt", "0123456789abcdefghij")));
    ASSERT_NE(file, nullptr);
    // The limit counts from the start of the file; 1000 is beyond its 20 bytes and so cuts
    // nothing.
    EXPECT_EQ(file->get_text(10), "0123456789");
    EXPECT_EQ(file->get_text(1000), "0123456789abcdefghij");
    std::unique_ptr<XTextViewModel_File> text(XTextViewModel_File::fromString("x\ny\nz"));
    // A model made from a string ignores the limit: 1 is asked for and all five characters come
    // back.
    EXPECT_EQ(text->get_text(1), "x\ny\nz");
    EXPECT_EQ(text->rowCount(), 3);
    EXPECT_EQ(text->memSize(), 5u);
    log.flush();
    // Exactly one: the limit of 10 was the only cut, so neither the read with 1000 nor the string
    // model may log it.
    EXPECT_EQ(log->count("XTextViewModel::get_text, sz > sizeLimit, set limit to:10"), 1);
}

TEST(XTextViewModel, FromStringCases) {
    struct Case {
        QString text;
        QStringList rows;
        int bytes;
    };
    // The byte count is the end of the last row, not the length of the text: in "a\n\nb\n" the "b"
    // sits at 3, which gives 4 although the text has 5 bytes, and the closing newline opens no
    // fourth row. Bytes are counted in UTF-8: the accented row takes 5, CR LF 2 and "x" 1,
    // together 8.
    const Case cases[] = {
        {"", {}, -1},
        {"one", {"one"}, 3},
        {"a\n\nb\n", {"a", "", "b"}, 4},
        {QString::fromUtf8("\xc3\xa9t\xc3\xa9\r\nx"),
         {QString::fromUtf8("\xc3\xa9t\xc3\xa9"), "x"},
         8},
        // A control byte early on marks the text binary: every control byte shows as ".".
        {QString::fromUtf8("tab\there\x01"), {"tab.here."}, 9},
        {QString::fromUtf8("tab\there"), {"tab\there"}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        std::unique_ptr<XTextViewModel_File> model(XTextViewModel_File::fromString(c.text));
        QStringList rows;
        for (int i = 0; i < model->rowCount(); ++i) rows << model->stringAtRow(i);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(model->bytesCount(), c.bytes);
        // The whole text comes back unchanged, with control bytes that the rows show as dots, and
        // the limit of 0 has no effect on a string model.
        EXPECT_EQ(model->get_text(0), c.text);
    }
}

TEST(XTextViewModel, OpenFailuresAreLoggedAndGiveNoModel) {
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.txt");
    // A failed open gives nullptr, not a model without rows, so callers can tell it from an empty
    // file.
    EXPECT_EQ(XTextViewModel_File::openFile(missing), nullptr);
    EXPECT_EQ(XTextViewModel_File::openFile(dir.path()), nullptr);  // a folder is no file
    log.flush();
    EXPECT_TRUE(log->contains("XTextViewModel_File::open, problems with '" + missing + "'"));
    EXPECT_TRUE(log->contains("onFileLoad, problems with '" + missing + "'"));
}

// An empty file opens; it is not refused like one that cannot be opened.
TEST(XTextViewModel, AnEmptyFileOpensAsATextWithoutLines) {
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    const QString empty = vektest::writeFileIn(dir, "empty.txt", QByteArray());
    std::unique_ptr<XTextViewModel_File> model(XTextViewModel_File::openFile(empty));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->countRealLines(), 0);
    EXPECT_EQ(model->memSize(), 0u);
    EXPECT_FALSE(model->detect_UTF8(1024).is3BytesType());
    // A new width re-indexes nothing, without complaint.
    EXPECT_TRUE(model->reset(40));
    EXPECT_EQ(model->rowCount(), 0);
    log.flush();
    // The level is a set of bits, so the error bit is masked out and tested by itself. The capture
    // began before the file was opened, so opening is covered as well as the re-index.
    for (const vektest::CapturedLine& line : log->lines())
        EXPECT_EQ(line.level & vek::LOG_ERROR, 0u) << line.text.toStdString();
}

TEST(XTextViewModel_Generated, WalksRowsAsAdjacentUtf8Bytes) {
    XTextViewModel_Generated model;
    // "ab" covers 0 to 2 and the next row, four UTF-8 bytes long, 2 to 6. No byte is counted for a
    // line end between them, the shared 2 goes to the earlier row, and 7 is past the end.
    model.setArrayString({"ab", QString::fromUtf8("cd\xc3\xa9")});
    // The argument is the model's own member, so the setter must not clear its rows before it has
    // read them.
    model.setArrayString(model.rows);  // itself: nothing changes
    EXPECT_EQ(model.rowCount(), 2);
    struct Case {
        unsigned int pos;
        int row;
    };
    for (const Case& c : {Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{6, 1}, Case{7, -1}}) {
        SCOPED_TRACE(c.pos);
        EXPECT_EQ(model.logicalRow(c.pos), c.row);
    }
    // There are just two rows; an index beyond them gets a made-up text instead of an empty
    // string.
    EXPECT_EQ(model.stringAtRow(5), "GENERATED TEXT, row:5");
    // Measured in characters: the second row has three of them in four bytes.
    EXPECT_EQ(model.longestLine(), 3u);
    EXPECT_FALSE(model.isFileModel());
    EXPECT_TRUE(model.reset(10));
    EXPECT_EQ(model.file_to_screen(0), -1);
    EXPECT_FALSE(model.lineInfoAt(0).isValid());
    EXPECT_EQ(model.detect_UTF8(10).count_detected_characters(), 0u);
    EXPECT_EQ(model.bytesCount(), -1);
}

TEST(XTextViewModel, ALineWrappedIntoThreeRowsIsOneParagraph) {
    QTemporaryDir dir;
    // 30 letters in words of five: wrapped at 12 bytes into three rows of one line.
    const QByteArray first = "abcd efgh ijkl mnop qrst uvwx";
    std::unique_ptr<XTextViewModel_File> model(
        XTextViewModel_File::openFile(vektest::writeFileIn(dir, "w.txt", first + "\nnext line\n")));
    ASSERT_NE(model, nullptr);
    int resets = 0;
    model->listenerModelReset += [&resets]() { ++resets; };
    // The re-index sits between begin and end so that attached views drop what they hold of the
    // old rows; listeners are told once, whatever the number of rows.
    model->begin_Reset_Model();
    ASSERT_TRUE(model->reset(12));
    model->end_Reset_Model();
    EXPECT_EQ(resets, 1);
    ASSERT_GE(model->rowCount(), 4);
    ASSERT_EQ(model->lineInfoAt(2).lineNumber, 0u);
    ASSERT_EQ(model->lineInfoAt(3).lineNumber, 1u);
    EXPECT_EQ(model->countRealLines(), 2);
    // Whichever of its rows is asked, the paragraph gives the same three entries, as pointers into
    // the model's own row list.
    for (unsigned int row : {0u, 1u, 2u}) {
        SCOPED_TRACE(row);
        const auto entries = model->paragraphLineInfosAt(row);
        ASSERT_EQ(entries.size(), 3u);
        for (unsigned int i = 0; i < 3; ++i) EXPECT_EQ(entries[i], &model->lineInfoAt(i));
    }
    EXPECT_EQ(model->paragraphLineInfosAt(3).size(), 1u);
    // Goes in as an offset into row 2 and comes back as an offset into the joined text, so it
    // grows by the lengths of rows 0 and 1.
    int index = 3;
    const QString paragraph = model->paragraphAtRow(2, model->lineInfoAt(2), index);
    EXPECT_EQ(paragraph, QString::fromLatin1(first));
    EXPECT_EQ(index, 3 + model->stringAtRow(0).size() + model->stringAtRow(1).size());
    // At a cut the earlier row holds the shared position.
    const XLineInfo& row0 = model->lineInfoAt(0);
    const XLineInfo& row1 = model->lineInfoAt(1);
    // Wrapping drops no byte between rows, so the end of one is the start of the next. That makes
    // the position ambiguous and calls for the rule checked below.
    ASSERT_EQ(row0.posMemory + row0.len, row1.posMemory);
    EXPECT_EQ(model->logicalRow(static_cast<unsigned int>(row1.posMemory)), 0);
    EXPECT_EQ(&model->lineInfoFromRamPos(static_cast<unsigned int>(row1.posMemory)), &row0);
}

TEST(XTextViewModel, PositionLookupEqualsTheRowByRowRuleForEveryByte) {
    QTemporaryDir dir;
    QByteArray bytes;
    // Words, CJK text, empty lines and CR LF ends, wrapped at several widths.
    for (int i = 0; i < 40; ++i) {
        bytes += "word" + QByteArray::number(i) + " ";
        // Three characters of three bytes each, so that narrow widths such as 5 come to fall
        // inside a character.
        if (i % 7 == 0) bytes += "\xe4\xb8\xad\xe6\x96\x87\xe3\x80\x82";
        if (i % 5 == 0) bytes += "\r\n";
        if (i % 11 == 0) bytes += "\n\n";
    }
    std::unique_ptr<XTextViewModel_File> model(
        XTextViewModel_File::openFile(vektest::writeFileIn(dir, "mix.txt", bytes)));
    ASSERT_NE(model, nullptr);
    // The narrow widths cut often and make many shared positions; 0x10000 is wider than the whole
    // text, so there rows end at line ends alone.
    for (unsigned int width : {5u, 9u, 16u, 0x10000u}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(model->reset(width));
        const std::vector<XLineInfo>& rows = model->lineInfos();
        // Runs two bytes past the end, so the answer for positions outside the file is compared as
        // well.
        for (unsigned int p = 0; p <= static_cast<unsigned int>(bytes.size()) + 2; ++p) {
            const int expected = linearRow(rows, p);
            ASSERT_EQ(model->logicalRow(p), expected) << p;
            const XLineInfo& info = model->lineInfoFromRamPos(p);
            // The distance from the vector's start turns the entry back into a row number. That
            // holds only for an entry inside the vector, so validity is tested first.
            ASSERT_EQ(info.isValid() ? static_cast<int>(&info - rows.data()) : -1, expected) << p;
        }
    }
}

TEST(XTextViewModel, AVeryLongParagraphIsJoinedOnlyNearTheAskedRow) {
    QTemporaryDir dir;
    // One line of 3 MiB in words of 8 bytes, wrapped at 64 KiB.
    QByteArray line;
    line.reserve(3 << 20);
    while (line.size() < (3 << 20)) line += "abcdefg ";
    std::unique_ptr<XTextViewModel_File> model(
        XTextViewModel_File::openFile(vektest::writeFileIn(dir, "long.txt", line + "\n")));
    ASSERT_NE(model, nullptr);
    // 3 MiB at 64 KiB a row come to about 48 rows, enough for the middle one to have distant
    // neighbours on both sides.
    ASSERT_GT(model->rowCount(), 40);
    const unsigned int row = static_cast<unsigned int>(model->rowCount() / 2);
    const auto joined = model->paragraphTextEntries(row);
    EXPECT_EQ(model->paragraphLineInfosAt(row).size(), static_cast<std::size_t>(model->rowCount()));
    ASSERT_FALSE(joined.empty());
    // The paragraph still lists all its rows; only the set that is joined into text is cut down.
    EXPECT_LT(joined.size(), model->paragraphLineInfosAt(row).size());
    const XLineInfo& info = model->lineInfoAt(row);
    int index = 5;
    const QString text = model->paragraphAtRow(static_cast<int>(row), info, index);
    // The bound allows the limit once before and once after the asked row, plus up to 64 KiB for
    // the row itself.
    EXPECT_LE(static_cast<std::uint64_t>(text.size()),
              2 * XTextViewModel_File::PARAGRAPH_TEXT_LIMIT + 0x10000);
    // The index still points at the same character of the asked row.
    EXPECT_EQ(text.mid(index, 3), model->stringAtRow(static_cast<int>(row)).mid(5, 3));
}
