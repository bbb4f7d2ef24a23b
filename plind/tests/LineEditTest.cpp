// The line edit: trimmed reading, its three lists, shortcut keys left to the window, the
// error flash and dropped files.
#include "QtPrint.h"
#include "Screens.h"
#include "vek/plind/XLineEdit.h"

#include <QAction>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(XLineEdit, TrimmedReading) {
    struct Row {
        const char* text;
        const char* trimmed;
        unsigned len;
        bool contents;
    };
    // Only the outer spaces are dropped: "  abc  " has length 3, and "a b" also has 3 because its
    // inner space counts. A text of spaces alone counts as no contents.
    const Row rows[] = {{"  abc  ", "abc", 3, true},
                        {"   ", "", 0, false},
                        {"", "", 0, false},
                        {"a b", "a b", 3, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        vek::XLineEdit edit(QString::fromLatin1(row.text));
        EXPECT_EQ(edit.text(), QString::fromLatin1(row.trimmed));
        EXPECT_EQ(edit.getString(), QString::fromLatin1(row.trimmed));
        EXPECT_EQ(edit.unTrimmed_text(), QString::fromLatin1(row.text));
        EXPECT_EQ(edit.textLen(), row.len);
        EXPECT_EQ(edit.hasContents(), row.contents);
    }
    vek::XLineEdit edit;
    // Setting keeps the spaces; trimming happens when the text is read.
    edit.set_string(QStringLiteral("  as given "));
    EXPECT_EQ(edit.unTrimmed_text(), QStringLiteral("  as given "));
}

TEST(XLineEdit, ReturnGivesTheTrimmedTextTypingTheRawText) {
    vek::XLineEdit edit;
    std::vector<QString> changed;
    std::vector<QString> returned;
    std::vector<vek::XLineEdit*> finished;
    edit.listenerTextChanged += [&](const QString& t) { changed.push_back(t); };
    edit.listenerReturnPressed += [&](const QString& t) { returned.push_back(t); };
    edit.listenerEditingFinished += [&](vek::XLineEdit* e) { finished.push_back(e); };
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, QStringLiteral(" x "));
    QTest::keyClick(&edit, Qt::Key_Return);
    // One notification per typed character, with the text so far including its spaces. Return
    // changes nothing in the text and adds none.
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_EQ(changed[0], QStringLiteral(" "));
    EXPECT_EQ(changed[2], QStringLiteral(" x "));
    EXPECT_EQ(returned, (std::vector<QString>{QStringLiteral("x")}));
    // Only the first call is checked, because Qt can also signal the end of editing when the field
    // loses focus.
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished[0], &edit);
}

TEST(XLineEdit, SetArgsFiresOnlyForANewTextAndAlwaysSetsTheTip) {
    vek::XLineEdit edit(QStringLiteral("*.cpp"), QStringLiteral("Pattern"));
    EXPECT_EQ(edit.toolTip(), QStringLiteral("Pattern"));
    int changes = 0;
    edit.listenerTextChanged += [&](const QString&) { ++changes; };
    // The text is the same, so no change is reported, but the empty tip still replaces the old
    // one.
    EXPECT_EQ(edit.set_args(QStringLiteral("*.cpp"), QString()), &edit);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(edit.toolTip().isEmpty());
    edit.set_args(QStringLiteral("*.h"), QStringLiteral("Headers"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit.toolTip(), QStringLiteral("Headers"));
    EXPECT_TRUE(vek::XLineEdit().toolTip().isEmpty());
}

// A line edit normally claims Ctrl+A for itself to select its text, before a window shortcut can
// see it. With its shortcuts disabled the same key must trigger the window's action, exactly once.
TEST(XLineEdit, DisabledShortcutsLeaveTheKeyToTheWindow) {
    for (bool disabled : {true, false}) {
        SCOPED_TRACE(disabled);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new vek::XLineEdit(QStringLiteral("some text"));
        layout->addWidget(edit);
        auto* action = new QAction(QStringLiteral("Select all results"), &window);
        action->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_A));
        action->setShortcutContext(Qt::WindowShortcut);
        // An action's shortcut works only once the action belongs to a widget; a parent object
        // alone is not enough.
        window.addAction(action);
        int triggered = 0;
        QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
        edit->setShortcutsDisabled(disabled);
        EXPECT_EQ(edit->isShortcutsDisabled(), disabled);
        window.show();
        // Window shortcuts fire only in the active window, and the key must arrive at the focused
        // field, so both are ensured before the key is sent.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(triggered, disabled ? 1 : 0);
    }
}

TEST(XLineEdit, FlashShowsTheErrorColourThenTheFieldBackground) {
    vek::XLineEdit edit;
    EXPECT_EQ(edit.get_col_flash(), QColor(Qt::red));
    edit.resize(160, 28);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    // Near the right end at half height, inside the border and away from text, so the pixel shows
    // the plain field background.
    const QPoint probe(edit.width() - 12, edit.height() / 2);

    edit.flash_error_input(500);
    const QImage red = vektest::grabScreen(&edit, QStringLiteral("line-edit-flash"));
    EXPECT_TRUE(vektest::colourNear(red, probe.x(), probe.y(), Qt::red, 30));
    // Checks repeatedly for up to ten seconds instead of sleeping for a fixed time, so a slow
    // machine does not fail the test.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return vektest::colourNear(edit.grab().toImage(), probe.x(), probe.y(), Qt::white, 30);
        },
        10000));

    // The new colour applies to the next flash, so a second one is started to see it.
    edit.set_col_flash(Qt::blue);
    edit.flash_error_input(500);
    EXPECT_TRUE(vektest::colourNear(edit.grab().toImage(), probe.x(), probe.y(), Qt::blue, 30));
    // Keeps the field alive and its events running for 800 ms after the second flash has begun.
    QTest::qWait(800);
}

TEST(XLineEdit, FocusMovesAlongTheChain) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The fields are created and added in this order, and Qt's focus chain follows it until the
    // tab order is changed.
    auto* first = new vek::XLineEdit;
    auto* second = new vek::XLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    // Returns true when another widget took the focus. Going forward and then back must end at the
    // first field again.
    EXPECT_TRUE(first->set_focus_next());
    EXPECT_TRUE(second->hasFocus());
    EXPECT_TRUE(second->set_focus_prev());
    EXPECT_TRUE(first->hasFocus());
}

}  // namespace
