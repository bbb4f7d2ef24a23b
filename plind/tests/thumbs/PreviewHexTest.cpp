// The hex preview on real files: what it accepts, the rows it shows, files that shrink or are
// too large, zoom and wheel, the hovered row and "Copy Line", and its pictures.
#include "ThumbEnv.h"

#include "filePreview/plugins/hexView/impl/private_PreviewHex.h"

#include "vek/XMemFile.h"
#include "vek/XNode.h"
#include "vek/plind/XTools.h"
#include "vek/plind/PreviewHex.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XScrollPane.h"
#include "vek/plind/hexViewer/LineComponent.h"
#include "vek/plind/hexViewer/RowPainter.h"

#include "EventLoop.h"
#include "QtPrint.h"
#include "Screens.h"
#include "TestFiles.h"
#include "Unprivileged.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

using vek::PreviewHex;
using vek::hexViewer::RowPainter;
using vektest::ThumbEnv;

namespace {

// An initialised preview shown in a window of the given size.
struct Shown {
    // The order matters: widget_preview() is null until ini() has run. The constructor uses
    // EXPECT_TRUE because the fatal ASSERT forms return from the function, which a constructor
    // does not allow. A test that needs files declares its temporary directory before its Shown,
    // so the preview is destroyed first and the directory after it.
    explicit Shown(const QSize& size = QSize(900, 400)) {
        preview.ini();
        widget()->resize(size);
        widget()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget()));
    }
    QWidget* widget() { return preview.widget_preview(); }
    PreviewHex::Impl& impl() { return preview.impl_record(); }
    // Follows the component pointer unchecked, which relies on the constructor having called
    // ini().
    vek::hexViewer::LineComponent& rows() { return *impl().component; }
    PreviewHex preview;
};

// Byte i holds i modulo 256, so the pattern repeats every 16 rows: byte 300 is 0x2C.
QByteArray counting(int n) {
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i) bytes[i] = char(i & 0xFF);
    return bytes;
}

}  // namespace

TEST(PreviewHex, InterfaceAnswers) {
    ThumbEnv env;
    PreviewHex preview;
    EXPECT_EQ(preview.name(), "Hex");
    EXPECT_EQ(preview.type(), "PreviewHex");
    EXPECT_EQ(preview.toString(), "Hex: can handle *");
    EXPECT_EQ(preview.get_category(), 2u);
    EXPECT_TRUE(preview.is_hex());
    EXPECT_FALSE(preview.is_text());
    EXPECT_EQ(preview.file_extentions_as_string(), "*,");
    // The answer does not depend on the file: none of these names is created here, and the empty
    // name is accepted too.
    for (const char* name : {"a.bin", "noext", "x.PNG", ""})
        EXPECT_TRUE(preview.can_handle_file(QFileInfo(name))) << name;
    EXPECT_EQ(preview.widget_preview(), nullptr);
    EXPECT_EQ(preview.font_size(), 16);
    EXPECT_EQ(preview.colors(), vek::HexViewColors::light());
    preview.ini();
    ASSERT_NE(preview.widget_preview(), nullptr);
    QWidget* first = preview.widget_preview();
    // A second ini() must keep the widget, since callers may already hold the pointer; it only
    // leaves a line in the log.
    preview.ini();
    EXPECT_EQ(preview.widget_preview(), first);
    EXPECT_TRUE(env.linesOf(0x4).contains("PreviewHex::Impl::ini - already initialized"));
    EXPECT_TRUE(preview.impl_record().component->row_painter().gridLines);
    // The row height is the font size plus 2, here 16 + 2. Other tests in this file divide by 18
    // on the strength of it.
    EXPECT_EQ(preview.impl_record().component->row_painter().lineHeight, 18);
    EXPECT_EQ(preview.impl_record().component->toString(), "LineComponent");
}

// One preview goes through all the cases, with a good file between refused ones. This shows that a
// refusal drops what was on view before and that the next good file still opens.
TEST(PreviewHex, OpenAnswersWhetherSomethingIsShown) {
    ThumbEnv env;
    QTemporaryDir tmp;
    const QString hello = vektest::writeFileIn(tmp, "hello.txt", "Hello\n");
    const QString empty = vektest::writeFileIn(tmp, "empty.bin", "");
    const QString fifo = tmp.filePath("pipe");
    ASSERT_TRUE(vektest::makeFifo(fifo));
    Shown s;
    struct Case {
        QString path;
        bool shown;
        quint64 rows;
        // Null means that the log is not looked at for this case; otherwise one line has to hold
        // both this text and the file's name.
        const char* error;
    };
    const Case cases[] = {
        {hello, true, 1, nullptr},
        {tmp.path(), false, 0, nullptr},
        {hello, true, 1, nullptr},
        {empty, false, 0, "sz == 0"},
        {hello, true, 1, nullptr},
        {fifo, false, 0, "sz == 0"},  // refused before it is opened: no blocking open
        {tmp.filePath("missing.bin"), false, 0, "cannot read file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Flushing before clearing keeps lines of the previous case from turning up in this one's
        // check.
        env.log.flush();
        env.log->clear();
        EXPECT_EQ(s.preview.open_file(QFileInfo(c.path)), c.shown);
        EXPECT_EQ(s.impl().model.size(), c.rows);
        // Mapped and shown go together for files: every refused path must leave no mapping behind.
        EXPECT_EQ(s.impl().is_file_mapped(), c.shown);
        if (c.error != nullptr) {
            bool named = false;
            for (const QString& line : env.linesOf(0x4))
                named = named ||
                        (line.contains(c.error) && line.contains(QFileInfo(c.path).fileName()));
            EXPECT_TRUE(named);
        }
    }
    // Refused opens count as well: three of the seven cases succeed and the counter still reads 7.
    // It belongs to the class rather than to one preview, so the equality relies on a count of 0
    // when the loop starts.
    EXPECT_EQ(PreviewHex::open_counter(), int(sizeof cases / sizeof cases[0]));
    // A folder after a file: the mapping is released and the view shows its empty state.
    ASSERT_TRUE(s.preview.open_file(QFileInfo(hello)));
    // ASSERT rather than EXPECT, because the checks below only mean something if the file was open
    // and the folder was then refused.
    ASSERT_FALSE(s.preview.open_file(QFileInfo(tmp.path())));
    EXPECT_TRUE(s.impl().model.isEmpty());
    EXPECT_FALSE(s.impl().is_file_mapped());
    EXPECT_EQ(s.preview.file_info(), QFileInfo(hello));  // the last file with a length
}

TEST(PreviewHex, AFileThatCannotBeReadSaysSoInsteadOfAnEmptyPage) {
    ThumbEnv env;
    QTemporaryDir tmp;
    const QString closed = vektest::writeFileIn(tmp, "closed.bin", "Hello\n");
    const QString hello = vektest::writeFileIn(tmp, "hello.bin", "Hello\n");
    // Mode 0 takes the read right from everyone, the owner included, but does not stop root. That
    // is why the open below runs under Unprivileged, and why the temporary directory has to let
    // other users in.
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0), 0);
    ASSERT_TRUE(vektest::letOthersIn(tmp.path()));
    Shown s;
    vektest::Unprivileged user;
    // Where the rights cannot be given up the file might be readable after all, so the test is
    // skipped with the reason instead of failing.
    if (!user.ok()) GTEST_SKIP() << user.why();
    EXPECT_FALSE(s.preview.open_file(QFileInfo(closed)));
    // The rights are restored as soon as the refused open is over; the screenshot and the second
    // open run with the usual ones.
    user.end();
    // The label is found by its object name, so renaming it in the widget breaks this lookup. The
    // pointer is checked before use and serves again after the next open.
    QLabel* message = s.widget()->findChild<QLabel*>("PreviewHexMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), QStringLiteral("Cannot read (Permission denied): '%1'").arg(closed));
    const QImage shot = vektest::grabScreen(s.widget(), "preview_hex_unreadable");
    EXPECT_FALSE(vektest::isBlank(shot));
    // The next file is shown, without the message.
    ASSERT_TRUE(s.preview.open_file(QFileInfo(hello)));
    EXPECT_FALSE(message->isVisible());
}

TEST(PreviewHex, RowsInTheScrollRange) {
    ThumbEnv env;
    QTemporaryDir tmp;
    Shown s(QSize(900, 180));
    // Only whole rows are counted: a view 170 pixels high would have 170 / 18 = 9.
    const int visible = s.rows().height() / 18;
    ASSERT_GT(visible, 2);
    struct Case {
        int bytes;
        int rows;
        int range;
    };
    // Fewer rows than fit: the range is the row count; more: rows - visible + 2.
    const Case cases[] = {{17, 2, 2}, {16 * 3, 3, 3}, {16 * 1000, 1000, 1000 - visible + 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const QString path =
            vektest::writeFileIn(tmp, QString("f%1.bin").arg(c.bytes), counting(c.bytes));
        ASSERT_TRUE(s.preview.open_file(QFileInfo(path)));
        EXPECT_EQ(int(s.impl().model.size()), c.rows);
        EXPECT_EQ(s.rows().getRows(), c.range);
        EXPECT_EQ(s.rows().getColumns(), 74);
        // Each newly opened file starts at its first row.
        EXPECT_EQ(s.impl().scrollPane->getPosV(), 0);
    }
    // One more than the whole rows, which leaves room for a row cut off at the lower edge.
    EXPECT_EQ(s.rows().getLinesPerClientRect(), unsigned(s.rows().height() / 18 + 1));
    // 16000 is also the byte count of the last file opened, 16 * 1000. 16000 / 30 is 533, so the
    // lower bound of 20 does not come into play.
    EXPECT_EQ(s.impl().scrollPane->scroll_page_step_v(0), std::max(20, 16000 / 30));
    // The wheel without Control scrolls one row.
    QWheelEvent down(QPointF(50, 50), s.rows().mapToGlobal(QPoint(50, 50)), QPoint(0, -120),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // As from the window system (sendEvent would clear the flag): the rows leave it to the
    // preview panel.
    QSpontaneKeyEvent::setSpontaneous(&down);
    qApp->notify(&s.rows(), &down);
    EXPECT_EQ(s.impl().scrollPane->getPosV(), 1);
    QWheelEvent up(QPointF(50, 50), s.rows().mapToGlobal(QPoint(50, 50)), QPoint(0, 120),
                   QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&up);
    qApp->notify(&s.rows(), &up);
    // The view stands at row 1, so the first turn reaches the top and the second has nowhere to
    // go: the position must stop at 0 and not turn negative.
    qApp->notify(&s.rows(), &up);
    EXPECT_EQ(s.impl().scrollPane->getPosV(), 0);
}

// A view narrower than a row gets the horizontal bar, and scrolled to its end the character
// column shows; Control+End and Control+Home jump to the last and the first rows.
TEST(PreviewHex, NarrowViewScrollsSidewaysAndControlEndGoesToTheEnd) {
    ThumbEnv env;
    QTemporaryDir tmp;
    Shown s(QSize(420, 300));
    const QString path = vektest::writeFileIn(tmp, "rows.bin", QByteArray(16 * 500, 'Z'));
    ASSERT_TRUE(s.preview.open_file(QFileInfo(path)));
    // The scroll bars are settled during event handling, so the pending events have to run before
    // their visibility is asked for.
    QCoreApplication::processEvents();
    vek::XScrollPane* pane = s.impl().scrollPane;
    EXPECT_TRUE(pane->isScrollBarHorizontalVisible());
    vektest::grabScreen(s.widget(), "hex_preview_narrow");

    // Scrolled right to the end: the character column's Z's are in view.
    QScrollBar* bar = nullptr;
    for (QScrollBar* b : s.widget()->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Horizontal) bar = b;
    ASSERT_NE(bar, nullptr);
    bar->setValue(bar->maximum());
    // The pane's horizontal position is passed as the number of characters to cut. A row here has
    // 76 characters, the last sixteen of them Z's, so the text still ends in three only if the
    // position is at most 73.
    const QString shown = RowPainter::rowText(QByteArray(16, 'Z'), 0, 500, pane->getPosH());
    EXPECT_GT(pane->getPosH(), 0);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("ZZZ"))) << shown.toStdString();
    vektest::grabScreen(s.widget(), "hex_preview_narrow_scrolled");

    s.rows().setFocus();
    QTest::keyClick(&s.rows(), Qt::Key_End, Qt::ControlModifier);
    QScrollBar* vertical = nullptr;
    for (QScrollBar* b : s.widget()->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical) vertical = b;
    ASSERT_NE(vertical, nullptr);
    EXPECT_GT(pane->getPosV(), 0);
    // The pane's own position and the bar's maximum have to agree, or the bar would show room for
    // scrolling where the rows have already ended.
    EXPECT_EQ(pane->getPosV(), vertical->maximum());
    QTest::keyClick(&s.rows(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(pane->getPosV(), 0);

    // Wide enough again: no bar, and the rows start at their first character.
    s.widget()->resize(1100, 300);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pane->isScrollBarHorizontalVisible());
    // Once the bar is gone the user could not scroll back, so a leftover position would hide the
    // start of each row for good.
    EXPECT_EQ(pane->getPosH(), 0);
}

// Reading a mapped page that lies beyond the file's new end raises SIGBUS on Linux, so a paint
// after the truncation must not bring the program down. The file of 256 KiB fills 16384 rows and
// is painted once while whole, then cut to nothing and painted again.
TEST(PreviewHex, FileTruncatedUnderTheViewGivesTheEmptyState) {
    ThumbEnv env;
    QTemporaryDir tmp;
    const QString path = vektest::writeFileIn(tmp, "shrinks.bin", counting(256 * 1024));
    Shown s;
    ASSERT_TRUE(s.preview.open_file(QFileInfo(path)));
    s.rows().repaint();
    env.log.flush();
    env.log->clear();
    ASSERT_TRUE(QFile::resize(path, 0));
    s.rows().repaint();
    // The model need not be empty as soon as repaint() returns, so the event loop runs until it
    // is.
    ASSERT_TRUE(vektest::processUntil([&] { return s.impl().model.isEmpty(); }));
    EXPECT_FALSE(s.impl().is_file_mapped());
    int errors = 0;
    for (const QString& line : env.linesOf(0x4))
        if (line.contains("shrinks.bin")) ++errors;
    // Exactly one line may name the file: none would hide the loss, and one per painted row would
    // flood the log.
    EXPECT_EQ(errors, 1);
    s.rows().repaint();  // the empty state paints without reading
    QTest::qWait(20);
    EXPECT_TRUE(s.impl().model.isEmpty());
}

// Resizing an empty file gives it its length without writing the data, so on file systems with
// sparse files the test needs hardly any disk space. The inner block closes the file before the
// preview opens it.
TEST(PreviewHex, SparseThreeGigabyteFileShowsTheFirstTwo) {
    ThumbEnv env;
    QTemporaryDir tmp;
    const QString path = tmp.filePath("sparse.bin");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 3,000,000,000 is beyond a 32-bit int, whose largest value is 2,147,483,647; the size is
        // therefore passed as qint64.
        ASSERT_TRUE(file.resize(qint64(3000000000)));
    }
    Shown s;
    ASSERT_TRUE(s.preview.open_file(QFileInfo(path)));
    // 125,000,000 rows of 16 bytes are the first 2,000,000,000 bytes; the third billion is left
    // out.
    EXPECT_EQ(s.impl().model.size(), 125000000u);
    bool warned = false;
    for (const QString& line : env.linesOf(0x8))
        warned =
            warned || line.startsWith(
                          "private_PreviewHex::open_file, actuall HexViewer Limit is 2 GB - we "
                          "cannot show:");
    EXPECT_TRUE(warned);
    // With more than 99,999,999 rows the offset has nine digits, so row 1 reads 0000.00010, ten
    // characters with the dot.
    EXPECT_EQ(RowPainter::rowText(s.impl().model.getAt(1), 1, s.impl().model.size(), 0).left(10),
              "0000.00010");
    // The end of the view is the limit row.
    s.impl().scrollPane->scrollToPos(vek::SCROLL_BOTTOM);
    // Row 124,999,999. Passing last + 1 as the row count matters, because the limit notice depends
    // on the row being the final one.
    const quint64 last = s.impl().model.size() - 1;
    EXPECT_TRUE(
        RowPainter::isLimitRow(RowPainter::rowText(s.impl().model.getAt(last), last, last + 1, 0)));
    EXPECT_NO_FATAL_FAILURE(s.rows().repaint());
    s.preview.close_preview();
    EXPECT_FALSE(s.impl().is_file_mapped());
}

// Two ranges are at work. Zooming moves by one and stops at 8 and 48, while set_font_size takes
// larger sizes, up to 64. A change of size has to reach the preview, the row painter's line height
// and the widget's font together; zooming in from 47 gives 48, 50 and 48.
TEST(PreviewHex, ZoomAndFontSizeLimits) {
    ThumbEnv env;
    Shown s;
    struct Step {
        int start;
        bool in;
        int expected;
    };
    const Step steps[] = {
        {47, true, 48}, {48, true, 48}, {9, false, 8}, {8, false, 8}, {20, true, 21}};
    for (const Step& st : steps) {
        s.preview.set_font_size(st.start);
        s.impl().zoom(st.in);
        EXPECT_EQ(s.preview.font_size(), st.expected) << st.start;
        EXPECT_EQ(s.rows().row_painter().lineHeight, st.expected + 2);
        EXPECT_EQ(s.rows().font().pixelSize(), st.expected);
    }
    // 64 lies above the point where zooming stops, yet it is accepted when set directly.
    s.preview.set_font_size(64);
    EXPECT_EQ(s.preview.font_size(), 64);
    env.log.flush();
    env.log->clear();
    // The values just outside the range, 65 and 7, are refused like 0 and -3. A refused size is
    // not clamped: the 64 set before stays in force.
    for (int refused : {65, 7, 0, -3}) {
        s.preview.set_font_size(refused);
        EXPECT_EQ(s.preview.font_size(), 64);
    }
    EXPECT_TRUE(env.linesOf(0x4).contains("private_PreviewHex::set_font_size, szFont:65"));
}

TEST(PreviewHex, MemoryBlockAndClose) {
    ThumbEnv env;
    QTemporaryDir tmp;
    Shown s;
    const QString path = vektest::writeFileIn(tmp, "a.bin", counting(100));
    ASSERT_TRUE(s.preview.open_file(QFileInfo(path)));
    // The XMemFile is a temporary that is gone after this line, while the rows are read further
    // down, so the preview has to keep the bytes alive by itself.
    EXPECT_TRUE(s.preview.set_mem_file(vek::XMemFile(QByteArray("Hello\n"))));
    EXPECT_FALSE(s.impl().is_file_mapped());  // the file's mapping went first
    EXPECT_EQ(s.impl().model.size(), 1u);
    EXPECT_EQ(RowPainter::rowText(s.impl().model.getAt(0), 0, 1, 0).right(6), "Hello.");
    EXPECT_EQ(s.preview.file_info(), QFileInfo(path));  // the path stays
    s.preview.close_preview();
    EXPECT_TRUE(s.impl().model.isEmpty());
    // Closing twice is allowed: the second call finds nothing open, and the counter must not drop
    // below zero because of it.
    s.preview.close_preview();
    EXPECT_GE(PreviewHex::open_counter(), 0);
    // The view stays on screen after the close and can be asked to paint at any time, so it has to
    // cope with having no bytes.
    EXPECT_NO_FATAL_FAILURE(s.rows().repaint());
}

TEST(PreviewHex, HoveredRowScreenAndCopyLine) {
    ThumbEnv env;
    QTemporaryDir tmp;
    QByteArray text;
    // The lines add up to 950 bytes, or 60 rows. The window is 360 pixels high and has room for at
    // most 20, so there is a row under each point probed below.
    for (int i = 0; i < 40; ++i) text += "Line " + QByteArray::number(i) + " of the hex view\n";
    const QString path = vektest::writeFileIn(tmp, "lines.txt", text);
    QCursor::setPos(QPoint(5000, 5000));  // away from the window
    Shown s(QSize(1000, 360));
    ASSERT_TRUE(s.preview.open_file(QFileInfo(path)));
    s.rows().repaint();
    // Nothing hovered yet: "Copy Line" copies an empty line.
    s.impl().on_copy_line();
    EXPECT_EQ(QApplication::clipboard()->text(), "");

    // Rows are 18 pixels high, so the third one covers 36 to 53 and 45 is its middle.
    const int rowY = 2 * 18 + 9;  // the middle of the third row
    QTest::mouseMove(&s.rows(), QPoint(400, rowY));
    // The hovered line is recorded while painting, not by the mouse move, so the repaint has to
    // come before hoverLine is read or the line is copied.
    s.rows().repaint();
    const QImage shot = vektest::grabScreen(s.widget(), "hex_preview");
    // The point is near the right edge, so the highlight has to run across the view and not just
    // behind the text.
    const QPoint inRow = s.rows().mapTo(s.widget(), QPoint(s.rows().width() - 30, rowY));
    EXPECT_TRUE(vektest::colourNear(shot, inRow.x(), inRow.y(), QColor(0x28, 0x8d, 0xcd), 4));
    // Above the glyphs of the first row's offset.
    const QPoint offset = s.rows().mapTo(s.widget(), QPoint(3, 2));
    EXPECT_TRUE(vektest::colourNear(shot, offset.x(), offset.y(), QColor(230, 230, 230), 4));
    const QString third = RowPainter::rowText(s.impl().model.getAt(2), 2, s.impl().model.size(), 0);
    EXPECT_EQ(s.rows().row_painter().hoverLine, third);
    s.impl().on_copy_line();
    // The clipboard gets the whole row, with offset, hex cells and characters, just as rowText
    // gives it without a cut.
    EXPECT_EQ(QApplication::clipboard()->text(), third);

    // Outside every row the line hovered at the last paint over a row stays.
    QTest::mouseMove(&s.rows(), QPoint(400, s.rows().height() + 40));
    s.rows().repaint();
    s.impl().on_copy_line();
    EXPECT_EQ(QApplication::clipboard()->text(), third);
}

TEST(PreviewHex, EmptyScreenAndDefaultImage) {
    ThumbEnv env;
    QTemporaryDir tmp;
    Shown s(QSize(500, 300));
    const QImage shot = vektest::grabScreen(s.widget(), "hex_empty");
    ASSERT_FALSE(vektest::isBlank(shot));
    const QPoint corner = s.rows().mapTo(s.widget(), QPoint(300, 200));
    // A point away from the text has to be plain white, while isBlank above has already ruled out
    // an entirely empty picture.
    EXPECT_TRUE(vektest::colourNear(shot, corner.x(), corner.y(), Qt::white, 2));
    // "HEX View" is written near (50, 50): dark pixels in its band.
    int dark = 0;
    // The band has 24 * 150 = 3600 pixels. More than 50 dark ones prove that something is written
    // there without tying the test to a font's exact shapes.
    for (int y = 28; y < 52; ++y)
        for (int x = 50; x < 200; ++x) {
            const QPoint p = s.rows().mapTo(s.widget(), QPoint(x, y));
            if (qGray(shot.pixel(p)) < 100) ++dark;
        }
    EXPECT_GT(dark, 50);

    env.log.flush();
    env.log->clear();
    s.preview.set_svg_default_image(tmp.filePath("none.svg"));
    EXPECT_TRUE(env.linesOf(0x4).contains(
        QString("LineComponent::set_svg_default_image, cannot load <<<%1>>>")
            .arg(tmp.filePath("none.svg"))));
    // The picture is valid SVG but holds no shapes, so it loads and draws nothing. Whatever still
    // showed up in the empty view would have to come from the text that the image replaces.
    const QString svg = vektest::writeFileIn(
        tmp, "d.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
    s.preview.set_svg_default_image(svg);
    EXPECT_TRUE(s.rows().has_default_image());
    // With a default image the empty view shows only its background.
    const QImage plain =
        s.rows().grab().toImage().copy(0, 0, s.rows().width() - 1, s.rows().height() - 1);
    EXPECT_TRUE(vektest::isBlank(plain));
}

TEST(PreviewHex, MouseDoubleClickDropAndContextMenu) {
    ThumbEnv env;
    QTemporaryDir tmp;
    const QString path = vektest::writeFileIn(tmp, "dropped.bin", counting(40));
    // The program loads its language table at start; an empty one keeps the English texts.
    static vek::XNode emptyTable;
    vek::XTools::nGUI = &emptyTable;
    Shown s;
    // A file dropped on the rows is opened.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // The toolkit hands a drop only to the widget that accepted the drag's entering.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&s.rows(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&s.rows(), &drop);
    // 40 bytes make rows of 16, 16 and 8.
    EXPECT_EQ(s.impl().model.size(), 3u);
    EXPECT_EQ(s.preview.file_info(), QFileInfo(path));

    // A double click on the rows reaches the preview's own list.
    std::vector<const vek::Preview*> clicked;
    s.preview.listenerPreview += [&](const vek::Preview* p) { clicked.push_back(p); };
    QTest::mouseDClick(&s.rows(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    // The size is asserted first because front() on an empty vector is undefined.
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked.front(), &s.preview);

    // The right button opens the menu; "Zoom+" from it enlarges the font by one.
    QStringList entries;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The cast gives null while no popup is open or when the popup is not a menu; the timer
        // then simply tries again 20 ms later.
        if (menu == nullptr) return;
        // Stopping before the entries are read keeps a second tick from listing them twice or
        // triggering the zoom again.
        closer.stop();
        for (QAction* a : menu->actions()) {
            entries << (a->isSeparator() ? QString("-") : a->text());
            if (a->text() == "Zoom+") a->trigger();
        }
        menu->close();
    });
    // The timer has to run before the right button goes down: the entries are checked straight
    // after the mouse calls, so the menu must be read and closed while those calls are still under
    // way.
    closer.start();
    QTest::mousePress(&s.rows(), Qt::RightButton, Qt::NoModifier, QPoint(30, 10));
    QTest::mouseRelease(&s.rows(), Qt::RightButton, Qt::NoModifier, QPoint(30, 10));
    EXPECT_EQ(entries, QStringList({"Zoom+", "Zoom-", "-", "Copy Line"}));
    // Menu actions run a moment after the menu closed.
    EXPECT_TRUE(vektest::processUntil([&] { return s.preview.font_size() == 17; }));
}
