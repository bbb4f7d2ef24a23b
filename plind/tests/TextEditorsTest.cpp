// The plain-text editor (find, count, lines, context menu, input lists) and the rich-text
// editor (lines joined by line feeds, Return, appending, HTML files).
#include "Screens.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XPlainTextEdit.h"
#include "vek/plind/XTextEdit.h"
#include "vek/plind/event/XMouseEvent.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using vek::XPlainTextEdit;
using vek::XTextEdit;

namespace {

// Without flags a search runs forward, ignores case and also finds parts of words.
const auto noFlags = QTextDocument::FindFlag(0);

TEST(XPlainTextEdit, JumpFindLooksAfterTheCursorUnlessFromStart) {
    XPlainTextEdit edit("a\nb\nc");
    edit.moveCursor(QTextCursor::End);
    // The text has five characters, so the cursor stands at 5, behind the "b". The search does not
    // wrap around: it fails and leaves the cursor where it was. From the start it finds "b" at
    // position 2, as a line feed counts as one position.
    EXPECT_FALSE(edit.jumpFind("b", false, noFlags));
    EXPECT_EQ(edit.textCursor().position(), 5);
    EXPECT_TRUE(edit.jumpFind("b", true, noFlags));
    EXPECT_EQ(edit.textCursor().selectedText(), "b");
    EXPECT_EQ(edit.textCursor().selectionStart(), 2);
}

TEST(XPlainTextEdit, CountFindLeavesTheLastHitSelected) {
    XPlainTextEdit edit("a x a\ny a");
    // The hits are at 0, 4 and 8. Counting moves the cursor from hit to hit, so callers lose their
    // old selection and find the last hit selected.
    EXPECT_EQ(edit.countFind("a", true, noFlags), 3u);
    EXPECT_EQ(edit.textCursor().selectionStart(), 8);
    EXPECT_EQ(edit.textCursor().selectedText(), "a");
    // Counting now begins at the cursor, behind the last hit, and so finds nothing more.
    EXPECT_EQ(edit.countFind("a", false, noFlags), 0u);
    EXPECT_EQ(edit.countFind("A", true, QTextDocument::FindCaseSensitively), 0u);
    // An empty search text counts as no hit.
    EXPECT_EQ(edit.countFind("", true, noFlags), 0u);
}

// The count is that of text blocks, so an empty editor has one line and "one\n" has two.
TEST(XPlainTextEdit, LinesCountCountsTheBlockAfterAFinalLineFeed) {
    const struct {
        const char* text;
        unsigned lines;
    } rows[] = {{"", 1}, {"one", 1}, {"one\n", 2}, {"one\ntwo\nthree", 3}};
    for (const auto& row : rows) {
        XPlainTextEdit edit(row.text);
        EXPECT_EQ(edit.linesCount(), row.lines) << row.text;
    }
}

// Opens the editor's context menu and returns the texts of its actions (separators empty).
QStringList contextMenuTexts(XPlainTextEdit& edit) {
    QStringList texts;
    // The timer has to be started first, because sending the event below does not return while the
    // menu is open. The menu runs its own event loop, in which the timer fires, reads the entries
    // and closes the menu; only then does this function continue.
    QTimer::singleShot(50, [&texts] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (QAction* a : menu->actions()) texts << a->text();
        menu->close();
    });
    // The event goes to the viewport, the inner widget of a Qt scroll area that receives the mouse
    // and menu events.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            edit.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(edit.viewport(), &event);
    return texts;
}

TEST(XPlainTextEdit, ContextMenuExtensionFollowsTheStandardEntries) {
    XPlainTextEdit edit("some text");
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    // The standard entries are read from the editor itself, so the test does not depend on their
    // wording or number.
    const QStringList standard = contextMenuTexts(edit);
    ASSERT_FALSE(standard.isEmpty());
    edit.add_to_ContextMenu([](QMenu* menu) { menu->addAction("Search the web"); });
    QStringList extended = contextMenuTexts(edit);
    ASSERT_EQ(extended.size(), standard.size() + 1);
    EXPECT_EQ(extended.last(), "Search the web");
    extended.removeLast();
    EXPECT_EQ(extended, standard);
    // A second extension takes the place of the first one; they do not add up.
    edit.add_to_ContextMenu([](QMenu* menu) { menu->addAction("Copy path"); });
    const QStringList replaced = contextMenuTexts(edit);
    EXPECT_EQ(replaced.last(), "Copy path");
    EXPECT_FALSE(replaced.contains("Search the web"));
}

// The names of the lists mislead here: a move with the left button held reaches listenerMouseMove,
// and listenerMouseDrag stays silent.
TEST(XPlainTextEdit, DragWithTheLeftButtonGoesToTheMoveList) {
    XPlainTextEdit edit("a line of text to select");
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    int moves = 0, drags = 0, presses = 0, focus = 0;
    edit.listenerMouseMove += [&moves](const vek::XMouseEvent&) { ++moves; };
    edit.listenerMouseDrag += [&drags](const vek::XMouseEvent&) { ++drags; };
    edit.listenerMousePress += [&presses](const vek::XMouseEvent&) { ++presses; };
    edit.listenerFocus += [&focus](bool in) { focus += in ? 1 : 0; };
    QWidget* port = edit.viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(5, 8));
    // The move is built by hand so that it carries the held left button, which the editor needs to
    // extend its selection.
    QMouseEvent move(QEvent::MouseMove, QPoint(60, 8), port->mapToGlobal(QPoint(60, 8)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(60, 8));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(drags, 0);
    EXPECT_FALSE(edit.textCursor().selectedText().isEmpty());  // the editor still selects
}

TEST(XTextEdit, ReturnAndKeypadEnterReportTheLinesBeforeTheNewOne) {
    XTextEdit edit("line1\nline2");
    QStringList reported;
    // The listener runs before the key changes the text, so both the text it is given and the
    // lines it reads itself are still without the new line. The line count goes into the same list
    // to prove that moment.
    edit.listenerReturnText += [&reported, &edit](const QString& text) {
        reported << text << QString::number(edit.getLines().size());
    };
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(reported, QStringList({"line1\nline2", "2"}));
    EXPECT_EQ(edit.getLines().size(), 3u);
    EXPECT_EQ(edit.get_string(), "line1\nline2\n");
    // The keypad's Enter inserts a line as well and is reported the same way.
    QTest::keyClick(&edit, Qt::Key_Enter, Qt::KeypadModifier);
    // The list keeps growing, so the first two entries are those of Return. The second report
    // includes the line feed that Return added, which makes three lines, and after Enter there are
    // four.
    EXPECT_EQ(reported, QStringList({"line1\nline2", "2", "line1\nline2\n", "3"}));
    EXPECT_EQ(edit.getLines().size(), 4u);
}

// Appending takes the plain text, adds to it without a line break and puts it back, so all earlier
// formatting is gone. The font weight in the HTML output serves as the sign of bold text.
TEST(XTextEdit, AppendingKeepsThePlainLinesOnly) {
    XTextEdit edit("<b>bold</b> start");
    EXPECT_TRUE(edit.toHtml().contains("font-weight:600"));
    edit.appendString("x");
    EXPECT_EQ(edit.text(), "bold startx");
    EXPECT_FALSE(edit.toHtml().contains("font-weight:600"));
    edit.appendChar(QChar('!'));
    EXPECT_EQ(edit.toPlainText(), "bold startx!");
    edit.set_string("one\ntwo");
    EXPECT_EQ(edit.getLines(), (std::vector<QString>{"one", "two"}));

    // Text that ends bold leaves the cursor bold; the appended text must still be plain.
    for (const bool asChar : {false, true}) {
        XTextEdit tail("start <b>bold</b>");
        ASSERT_TRUE(tail.toHtml().contains("font-weight:600"));
        if (asChar)
            tail.appendChar(QChar('!'));
        else
            tail.appendString("x");
        EXPECT_EQ(tail.toPlainText(), asChar ? "start bold!" : "start boldx");
        EXPECT_FALSE(tail.toHtml().contains("font-weight:600")) << tail.toHtml().toStdString();
        // The format at the cursor counts as well, since it decides how the next typed character
        // looks.
        EXPECT_FALSE(tail.currentCharFormat().font().bold());
    }
}

TEST(XTextEdit, HtmlFromFileKeepsTheTextOnBadFiles) {
    QTemporaryDir dir;
    // The file is closed when the lambda's local object is destroyed, so the bytes are on disk
    // before the editor reads them. EXPECT is used because ASSERT cannot leave a function that
    // returns a value.
    auto write = [&dir](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString good = write("page.html", "<html><body><h1>Title</h1><p>Body</p></body></html>");
    const QString empty = write("empty.html", "");
    QByteArray binary(4096, '\0');
    // The pattern is the same in every run. As 37 is odd, each 256 bytes in a row contain every
    // byte value once, zero included.
    for (int i = 0; i < binary.size(); ++i) binary[i] = char((i * 37) % 256);
    const QString bin = write("data.bin", binary);
    XTextEdit edit("kept");
    EXPECT_FALSE(edit.set_HTML_FromFile(dir.filePath("missing.html")));
    EXPECT_FALSE(edit.set_HTML_FromFile(empty));
    EXPECT_FALSE(edit.set_HTML_FromFile(dir.path()));  // a folder
    // This is checked before the binary file is loaded, since that one may replace the text.
    EXPECT_EQ(edit.text(), "kept");
    edit.set_HTML_FromFile(bin);  // shown or refused, never a crash
    EXPECT_TRUE(edit.set_HTML_FromFile(good));
    // The heading and the paragraph become one line each, without their tags.
    EXPECT_EQ(edit.getLines(), (std::vector<QString>{"Title", "Body"}));
}

TEST(XTextEdit, EditorsScreenshot) {
    vek::XPanel window(Qt::Vertical);
    auto* plain =
        window.add(new XPlainTextEdit("error: file not found\nwarning: empty line"), true);
    auto* rich = window.add(new XTextEdit("<b>Search</b> results for <i>main</i>"), true);
    // The search selects "file" in the first line, so the picture shows a selection too.
    plain->jumpFind("file", true, noFlags);
    window.resize(320, 220);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shot = vektest::grabScreen(&window, "text_editors");
    // Two empty editors would give few colours; more than four means that text was really drawn.
    EXPECT_GT(vektest::colourCount(shot), 4);
    EXPECT_EQ(rich->text(), "Search results for main");
    EXPECT_EQ(plain->textCursor().selectedText(), "file");
}

}  // namespace
