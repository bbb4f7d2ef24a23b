// The line editors: typing and Return through real key events, what they refuse and how,
// the order of the notifications, focus, and the panel's create_editor.
#include "EditorLog.h"
#include "vek/LogLevel.h"
#include "vek/plind/TypeEditor.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XPanelTypeEditors.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using editortest::linesAt;
using editortest::linesOfLevel;

// A shown window with the editor and a second field after it, so the focus has somewhere
// to go.
template <class T>
struct Window {
    QWidget window;
    // These three are raw pointers because the layout in the constructor hands them to the window,
    // which deletes them with itself, so a test must not delete them or keep them past the Window.
    vek::XLineEdit* before = new vek::XLineEdit();
    vek::TypeEditor<T>* editor = new vek::TypeEditor<T>();
    vek::XLineEdit* after = new vek::XLineEdit();
    // The counters run from construction and are not reset between steps, so a test compares them
    // with the total so far.
    int accepted = 0;
    int acceptedText = 0;
    int errors = 0;

    Window() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(editor);
        layout->addWidget(after);
        // The callbacks capture this, so a Window has to stay where it was built. They are
        // registered before a test can add its own, which means the counters join the lists ahead
        // of the test's callbacks.
        editor->listenerAccept += [this](const T&) { ++accepted; };
        editor->listenerAcceptString += [this](const QString&) { ++acceptedText; };
        editor->listenerParseError += [this]() { ++errors; };
        window.show();
        // Qt gives the keyboard focus to a widget only while its window is active, so the hasFocus
        // checks depend on this wait. It is an EXPECT because the ASSERT macros return from the
        // function, which a constructor does not allow.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Replaces the line's text by typing and presses Return.
    void type(const QString& text) {
        // The focus is set on every call because an accepted Return may have moved it to the field
        // after. An empty text sends no characters, so Backspace alone empties the line and Return
        // then submits nothing.
        vek::XLineEdit* line = editor->getLineEditor();
        line->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    // Reads the line with its outer blanks, so a test can tell the typed text from the trimmed one
    // that was parsed.
    QString shown() { return editor->getLineEditor()->unTrimmed_text(); }
};

TEST(LineEditor, IntReadsTrimmedDecimalsOnly) {
    vektest::CaptureLogger log;
    Window<int> w;
    w.editor->setValueCurrent(1);
    w.type(QStringLiteral(" 42 "));
    EXPECT_EQ(w.editor->valueCurrent(), 42);
    EXPECT_EQ(w.shown(), QStringLiteral(" 42 ")) << "the line keeps what was typed";
    EXPECT_EQ(w.accepted, 1);
    // The list covers inner blanks, other notations, trailing letters, a lone sign and an empty
    // line. 2147483648 is one above the largest int, so it fails in the conversion and not at the
    // limits.
    const char* refused[] = {"4 2", "0x10", "1e3", "12abc", "2147483648", "nan", "", "-"};
    int n = 0;
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        w.type(QString::fromLatin1(text));
        ++n;
        EXPECT_EQ(w.editor->valueCurrent(), 42);
        EXPECT_EQ(w.errors, n);
        EXPECT_EQ(w.shown(), QString::fromLatin1(text)) << "the text stays for correction";
        // The closing quote belongs to the searched text: without it, the search for the empty
        // entry would also match the warnings of the other entries.
        EXPECT_EQ(linesAt(log, vek::LOG_WARN,
                          QStringLiteral("TypeEditor::parse, std, parsing problems with: '%1'")
                              .arg(QString::fromLatin1(text))),
                  1);
    }
    // After eight refusals both counters still stand at 1 from " 42 ", so a refusal reaches
    // neither accept list.
    EXPECT_EQ(w.accepted, 1);
    EXPECT_EQ(w.acceptedText, 1);
}

TEST(LineEditor, LimitsAreInclusive) {
    vektest::CaptureLogger log;
    Window<short> w;
    w.editor->setStringMin(QStringLiteral("-5"));
    w.editor->setStringMax(QStringLiteral("5"));
    w.type(QStringLiteral("-5"));
    EXPECT_EQ(w.editor->valueCurrent(), -5);
    w.type(QStringLiteral("5"));
    EXPECT_EQ(w.editor->valueCurrent(), 5);
    // 6 is read correctly and then fails the limit check, which has its own message with both
    // limits in it. The value stays at the 5 accepted before.
    w.type(QStringLiteral("6"));
    EXPECT_EQ(w.editor->valueCurrent(), 5);
    EXPECT_EQ(w.errors, 1);
    EXPECT_EQ(linesAt(log, vek::LOG_WARN,
                      QStringLiteral("TypeEditor::parse, parsed ok, object:6, but out of range => "
                                     "get_min:-5, get_max:5")),
              1);
    // 40000 is above 32767, the largest short. It is reported as a parsing problem, not as out of
    // range, because it does not get as far as the limits of -5 and 5.
    w.type(QStringLiteral("40000"));  // beyond short: the conversion refuses it
    EXPECT_EQ(linesAt(log, vek::LOG_WARN, QStringLiteral("parsing problems with: '40000'")), 1);
}

TEST(LineEditor, MinimumAboveMaximumRefusesEverything) {
    vektest::CaptureLogger log;
    Window<int> w;
    w.editor->setStringMin(QStringLiteral("10"));
    w.editor->setStringMax(QStringLiteral("0"));
    // Each text breaks at least one limit: 0 is below the minimum 10, 10 is above the maximum 0,
    // and 5 is both. The value starts at 0, so the check for "0" proves little by itself and the
    // error count carries the proof.
    for (const char* text : {"0", "5", "10"}) {
        w.type(QString::fromLatin1(text));
        EXPECT_EQ(w.editor->valueCurrent(), 0);
    }
    EXPECT_EQ(w.errors, 3);
    EXPECT_EQ(linesAt(log, vek::LOG_WARN, QStringLiteral("but out of range")), 3);
}

TEST(LineEditor, FloatsAndDoubles) {
    vektest::CaptureLogger log;
    Window<float> w;
    // Without limits set, -1 must pass. It does because the default minimum of a float is the
    // negated maximum, not numeric_limits<float>::min(), which is a small positive number and
    // would refuse both 0 and -1.
    for (const char* text : {"0", "-1", "1.5"}) w.type(QString::fromLatin1(text));
    EXPECT_FLOAT_EQ(w.editor->valueCurrent(), 1.5f);
    EXPECT_EQ(w.errors, 0);
    w.editor->setStringMin(QStringLiteral("0"));
    w.type(QStringLiteral("-0.5"));
    // The message prints limits with six decimals, so the largest float becomes a very long
    // number. The expected text stops after its first seven digits.
    EXPECT_EQ(linesAt(log, vek::LOG_WARN,
                      QStringLiteral("TypeEditor::parse, parsed ok, object:-0.500000, but out of "
                                     "range => get_min:0.000000, get_max:3402823")),
              1);
    w.type(QStringLiteral("0"));
    EXPECT_FLOAT_EQ(w.editor->valueCurrent(), 0.0f);
    w.type(QStringLiteral("3,5"));
    EXPECT_FLOAT_EQ(w.editor->valueCurrent(), 0.0f);
    EXPECT_EQ(linesAt(log, vek::LOG_WARN, QStringLiteral("parsing problems with: '3,5'")), 1);
    w.type(QStringLiteral("nan"));
    EXPECT_EQ(linesAt(log, vek::LOG_WARN, QStringLiteral("parsing problems with: 'nan'")), 1);
    // The three errors are -0.5 by the limit, and "3,5" and "nan" by the conversion.
    EXPECT_EQ(w.errors, 3);

    Window<double> d;
    // The line shows six significant digits, so 3.14159265 appears as 3.14159. Return reads the
    // line and not the stored value, so pressing it without typing cuts the value down to what is
    // shown.
    d.editor->setValueCurrent(3.14159265);
    EXPECT_EQ(d.shown(), QStringLiteral("3.14159"));
    QTest::keyClick(d.editor->getLineEditor(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(d.editor->valueCurrent(), 3.14159);
    d.editor->setValueCurrent(1e-7);
    EXPECT_EQ(d.shown(), QStringLiteral("1e-07"));
}

TEST(LineEditor, SetValueCurrentShowsWithoutCheckOrNotification) {
    vektest::CaptureLogger log;
    Window<short> w;
    w.editor->setStringMin(QStringLiteral("0"));
    w.editor->setStringMax(QStringLiteral("10"));
    w.editor->setValueCurrent(20);
    EXPECT_EQ(w.shown(), QStringLiteral("20"));
    EXPECT_EQ(w.editor->valueCurrent(), 20);
    // None of the counters can be negative, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(w.accepted + w.acceptedText + w.errors, 0);
    // The same 20 that was set without a check is now read back from the line and fails against
    // the maximum 10. The check belongs to Return, not to the setter.
    w.editor->getLineEditor()->setFocus();
    QTest::keyClick(w.editor->getLineEditor(), Qt::Key_Return);
    EXPECT_EQ(w.errors, 1);
    EXPECT_EQ(linesAt(log, vek::LOG_WARN, QStringLiteral("object:20, but out of range")), 1);
}

TEST(LineEditor, ReturnOrderAndFocus) {
    Window<int> w;
    std::vector<QString> order;
    w.editor->listenerAccept +=
        [&](const int& v) { order.push_back(QStringLiteral("typed %1").arg(v)); };
    w.editor->listenerAcceptString +=
        [&](const QString& t) { order.push_back(QStringLiteral("text ") + t); };
    w.type(QStringLiteral("7"));
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("typed 7"), QStringLiteral("text 7")}));
    EXPECT_TRUE(w.after->hasFocus()) << "Return moves on to the next field";

    w.editor->setFlagFocusNextChild(false);
    w.type(QStringLiteral("8"));
    EXPECT_EQ(w.editor->valueCurrent(), 8);
    EXPECT_TRUE(w.editor->getLineEditor()->hasFocus());

    // The flag goes back to true so that the last check means something: with it off, the focus
    // would stay even on an accepted text.
    w.editor->setFlagFocusNextChild(true);
    order.clear();
    w.type(QStringLiteral("x"));
    EXPECT_TRUE(order.empty()) << "a refused text only reaches the parse-error listeners";
    EXPECT_EQ(w.errors, 1);
    EXPECT_TRUE(w.editor->getLineEditor()->hasFocus()) << "the focus stays on a refused text";
}

TEST(LineEditor, CallbackFiringItsOwnListAgainDoesNotHang) {
    Window<int> w;
    int depth = 0;
    int calls = 0;
    w.editor->listenerAccept += [&](const int&) {
        ++calls;
        // Only the outermost call fires again: it sees depth 0, and the nested one sees 1 and
        // stops. That makes two calls, so the list has to allow being fired while it is still
        // running.
        if (depth++ == 0) w.editor->fireAccept();
    };
    w.type(QStringLiteral("3"));
    EXPECT_EQ(calls, 2);
}

TEST(LineEditor, TextRules) {
    vektest::CaptureLogger log;
    Window<QString> named;
    // The object name "name" switches on the name rule for this editor: "a" is too short, "1ab"
    // starts with a digit and "a b" holds a blank. The second window has no such name and takes
    // the same three texts.
    named.editor->setObjectName(QStringLiteral("name"));
    for (const char* bad : {"a", "1ab", "a b"}) {
        named.type(QString::fromLatin1(bad));
        EXPECT_TRUE(named.editor->valueCurrent().isEmpty()) << bad;
    }
    EXPECT_EQ(named.errors, 3);
    named.type(QStringLiteral("  ok_1  "));
    EXPECT_EQ(named.editor->valueCurrent(), QStringLiteral("ok_1"));

    Window<QString> other;
    for (const char* text : {"a", "1ab", "a b"}) {
        other.type(QString::fromLatin1(text));
        EXPECT_EQ(other.editor->valueCurrent(), QString::fromLatin1(text));
    }
    EXPECT_EQ(other.errors, 0);

    Window<QString> bounded;
    // For a QString editor the limits are text lengths, so these two allow 3 to 5 characters.
    bounded.editor->setStringMin(QStringLiteral("3"));
    bounded.editor->setStringMax(QStringLiteral("5"));
    // The name refusals above have already logged warnings, so the check at the end compares with
    // this count and not with 0.
    const int warningsBefore = linesOfLevel(log, vek::LOG_WARN);
    struct Row {
        const char* text;
        bool ok;
    };
    // The last row has seven characters as typed but five after trimming, so the length is
    // measured on the trimmed text.
    const Row rows[] = {
        {"ab", false}, {"abc", true}, {"abcde", true}, {"abcdef", false}, {" abcde ", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // A refusal keeps the old value, so without this step "abcdef" would still find the
        // accepted "abcde" and look accepted itself.
        bounded.editor->valueCurrent().clear();
        bounded.type(QString::fromLatin1(row.text));
        EXPECT_EQ(!bounded.editor->valueCurrent().isEmpty(), row.ok);
    }
    EXPECT_EQ(bounded.errors, 2);
    EXPECT_EQ(linesOfLevel(log, vek::LOG_WARN), warningsBefore) << "length refusals log nothing";
}

TEST(LineEditor, CompositesAndArraysThroughReturn) {
    vektest::CaptureLogger log;
    Window<QPoint> point;
    point.type(QStringLiteral(" 1 , 2 "));
    EXPECT_EQ(point.editor->valueCurrent(), QPoint(1, 2));
    // The trailing comma opens a third part, which a point does not have. The whole text is
    // refused and the point stays at 1,2.
    point.type(QStringLiteral("3,4, "));
    EXPECT_EQ(point.editor->valueCurrent(), QPoint(1, 2));
    EXPECT_EQ(linesAt(log, vek::LOG_WARN,
                      QStringLiteral("::smartParse<QPoint>, parsing problems with: '3,4, '")),
              1);

    Window<vek::GuiArray<double>> array;
    vek::GuiArray<double> tiny;
    // Array elements are shown with six decimals, so 0.0000001 appears as 0.000000 and Return
    // reads it back as 0. A single double editor shows such a small number in exponent form
    // instead.
    tiny.values = {0.0000001, 1};
    array.editor->setValueCurrent(tiny);
    EXPECT_EQ(array.shown(), QStringLiteral("0.000000,1.000000"));
    QTest::keyClick(array.editor->getLineEditor(), Qt::Key_Return);
    EXPECT_EQ(array.editor->valueCurrent().values, (std::vector<double>{0, 1}));
    // One unreadable element refuses the whole list; neither 1 nor 3 is taken over.
    array.type(QStringLiteral("1,x,3"));
    EXPECT_EQ(array.editor->valueCurrent().values, (std::vector<double>{0, 1}));
    EXPECT_EQ(linesAt(log, vek::LOG_WARN, QStringLiteral("::smartParse<GuiArray<double>>")), 1);
    // An empty line is a valid empty array, while for an int editor it is a parse error.
    array.type(QString());
    EXPECT_TRUE(array.editor->valueCurrent().values.empty());
}

TEST(LineEditor, ToolTipAndReadOnlyOnTheLine) {
    vek::TypeEditor<int> editor;
    vek::XLabel* label = editor.insertLabel(QStringLiteral("speed"), -1, 0);
    editor.setToolTip(QStringLiteral("tip"));
    EXPECT_EQ(editor.getLineEditor()->toolTip(), QStringLiteral("tip"));
    EXPECT_TRUE(label->toolTip().isEmpty());
    // The qualified call asks the QWidget part of the editor itself, which shows that the tip went
    // to the line and was not set on the editor as well.
    EXPECT_TRUE(editor.QWidget::toolTip().isEmpty());
    editor.setReadOnly(true);
    EXPECT_TRUE(editor.getLineEditor()->isReadOnly());
    editor.setReadOnly(false);
    EXPECT_FALSE(editor.getLineEditor()->isReadOnly());
    EXPECT_TRUE(editor.getLineEditor()->isShortcutsDisabled());
}

TEST(LineEditor, CreateEditorAddsAndInitialises) {
    vek::XPanelTypeEditors panel;
    panel.setFlagFocusNextChild(false);
    // A default QSize is -1 by -1, which explains the text. The invalid margins tell the panel to
    // leave the editor's layout as it was built.
    auto* size = panel.create_editor(QSize(), vek::XPanel::QMARGINS_INVALID);
    EXPECT_EQ(size->getLineEditor()->unTrimmed_text(), QStringLiteral("-1,-1"));
    EXPECT_FALSE(size->isFlagFocusNextChild());
    EXPECT_EQ(panel.widgetAt(0), size);
    EXPECT_EQ(size->parentWidget(), &panel);
    // These untouched margins are the reference for the last editor, which is also created with
    // the invalid value.
    const QMargins built = size->layout()->contentsMargins();

    // The panel passes its flag on when it creates an editor: the one made before this line got
    // false, the ones after it get true.
    panel.setFlagFocusNextChild(true);
    auto* text = panel.create_editor(QString(), QMargins(0, 0, 0, 0));
    EXPECT_TRUE(text->getLineEditor()->unTrimmed_text().isEmpty());
    EXPECT_EQ(text->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_TRUE(text->isFlagFocusNextChild());

    auto* one = panel.create_editor(7, QMargins(-1, 3, -1, -1));
    EXPECT_EQ(one->layout()->contentsMargins().top(), 3) << "one field set is enough";
    EXPECT_EQ(one->valueCurrent(), 7);
    auto* kept = panel.create_editor(1.5, vek::XPanel::QMARGINS_INVALID);
    EXPECT_EQ(kept->layout()->contentsMargins(), built);
    EXPECT_EQ(panel.countChildren(), 4);
}

}  // namespace
