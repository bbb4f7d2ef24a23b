// The about, environment and run-state dialogs: what each shows, how each ends, and the
// report the run-state dialog copies.
#include "ModalBoxes.h"
#include "Screens.h"
#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/StartTestParameter.h"
#include "vek/plind/DiaAbout.h"
#include "vek/plind/DiaVekEnv.h"
#include "vek/plind/DiaVekState.h"
#include "vek/plind/XBrowser.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Collects the text of labels at any depth below the widget and skips empty ones, so callers look
// for a text rather than for a position.
QStringList labelTexts(QWidget* w) {
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty()) out << l->text();
    return out;
}

// Gives null both when no widget matches and when the match is not a push button. The about test
// without a close button relies on that null.
QPushButton* button(QWidget* w, const QString& text) {
    return qobject_cast<QPushButton*>(vektest::findButton(w, text));
}

// Without the item, p.items keeps its default, which is the case where the dialog leaves out the
// parameter section.
vek::StartTestParameter runParams(bool withItem) {
    vek::StartTestParameter p;
    p.program = QStringLiteral("/p");
    p.command = QStringLiteral("app");
    if (withItem) p.items = {{QStringLiteral("file"), QStringLiteral("/tmp")}};
    return p;
}

// Each case fills a new dialog, presses Copy and compares the clipboard as a whole. The order of
// the sections, the dash lines and the final line breaks therefore all count.
TEST(DiaVekState, CopiesTheReportOfTheRun) {
    struct Case {
        const char* name;
        bool item;
        QStringList log;
        QStringList errors;
        int code;
        QString expected;
    };
    // A QString rather than a plain literal, because the cases below join it to literals with +,
    // which two plain literals do not allow.
    const QString dashes = QStringLiteral("--------------------------\n");
    // A section depends on its list, not on the code. The third case has code 0 but two errors, so
    // the error section appears, and its empty log leaves the log section out. The second case has
    // no errors and so ends after the log.
    const Case cases[] = {
        {"everything",
         true,
         {"L1"},
         {"E1"},
         1,
         "Program:/p\nCommand:app\nParameter:\n  --file /tmp\n" + dashes + "Log Messages:\nL1\n" +
             dashes + "Log Error Messages - Error Code:1 - " + vek::exitVekErrorCodeToString(1) +
             "\nE1\n"},
        {"no items",
         false,
         {"L1"},
         {},
         0,
         "Program:/p\nCommand:app\n" + dashes + "Log Messages:\nL1\n"},
        {"code 0 with errors",
         false,
         {},
         {"E1", "E2"},
         0,
         "Program:/p\nCommand:app\n" + dashes + "Log Error Messages - Error Code:0 - " +
             vek::exitVekErrorCodeToString(0) + "\nE1\nE2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vek::DiaVekState dialog;
        dialog.setInfos(runParams(c.item), c.log, c.errors, c.code);
        // Emptied before each click, so the text copied by the previous case cannot be mistaken
        // for this one's.
        QGuiApplication::clipboard()->clear();
        button(&dialog, "Copy")->click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.expected);
        // The list's contains() compares whole entries, so the label must read exactly like this.
        EXPECT_EQ(labelTexts(&dialog).contains("Parameter:"), c.item);
        EXPECT_EQ(labelTexts(&dialog).contains("Log Messages:"), !c.log.isEmpty());
        // One list widget per non-empty list: 2 for the first case, 1 for each of the other two.
        EXPECT_EQ(dialog.findChildren<QListWidget*>().size(),
                  int(!c.log.isEmpty()) + int(!c.errors.isEmpty()));
    }
}

TEST(DiaVekState, OkHasTheFocusAndAccepts) {
    vek::DiaVekState dialog;
    dialog.setInfos(runParams(false), {}, {}, 0);
    EXPECT_EQ(dialog.vekType(), "DiaVekState");
    // The fields are compared in the order in which findChildren returns them, program first and
    // then command.
    QStringList fields;
    for (QLineEdit* e : dialog.findChildren<QLineEdit*>()) fields << e->text();
    EXPECT_EQ(fields, (QStringList{"/p", "app"}));
    // Must be armed before exec(), which blocks until the dialog ends. The callback runs from the
    // dialog's own event loop.
    auto seen = vektest::endModalLater([](QWidget* w) {
        QPushButton* ok = button(w, "OK");
        // An ASSERT inside the lambda leaves just the lambda, and the test body goes on after
        // exec().
        ASSERT_NE(ok, nullptr);
        // Focus is the active window's: the timer may see the dialog before it is activated.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_TRUE(ok->hasFocus());
        // The key is sent straight to the button and would reach it without focus, so the focus is
        // checked on its own beforehand.
        QTest::keyClick(ok, Qt::Key_Space);
    });
    EXPECT_EQ(dialog.exec(), int(QDialog::Accepted));
    // Tells that the callback's box really turned up, as the result of exec() alone would not show
    // that the checks ran.
    EXPECT_TRUE(seen->seen);
}

TEST(DiaVekState, Screenshot) {
    vek::DiaVekState dialog;
    dialog.setInfos(runParams(true), {"[000001] [INFO ] started", "[000002] [INFO ] done"},
                    {"[000003] [ERROR] no folder"}, 4);
    dialog.resize(800, 500);
    dialog.show();
    const QImage image = vektest::grabScreen(&dialog, "run_state");
    // The first list found is taken as the log and the last as the errors. This holds as long as
    // the dialog creates the log list before the error list.
    QListWidget* log = dialog.findChildren<QListWidget*>().first();
    EXPECT_EQ(log->item(1)->text(), "[000002] [INFO ] done");
    // visualItemRect() gives viewport coordinates. The minimum height below guards against rows
    // that have collapsed.
    const QRect row = log->visualItemRect(log->item(0));
    EXPECT_GT(row.height(), 8);
    // The log rows are plain, the error rows red.
    QListWidget* errors = dialog.findChildren<QListWidget*>().last();
    const QRect errRow = errors->visualItemRect(errors->item(0));
    // The image shows the whole dialog, so the point is mapped from the list's viewport to the
    // dialog. It lies 20 pixels in from the right end of the row, at mid-height, to meet the
    // background rather than the short text.
    const QPoint at =
        errors->viewport()->mapTo(&dialog, QPoint(errRow.right() - 20, errRow.center().y()));
    EXPECT_TRUE(vektest::colourNear(image, at.x(), at.y(), QColor(0xF7, 0x81, 0x81), 12));
    // A label narrower than its size hint would cut off its text.
    for (QLabel* l : dialog.findChildren<QLabel*>())
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
}

TEST(DiaAbout, WithoutSubtitleOrFlagEndsWithEscape) {
    // The flag is static and shared by all about boxes. Both about tests set it themselves, so
    // neither depends on the order in which they run.
    vek::DiaAbout::atomicFlagCloseButton = false;
    // Set after the ASSERTs in the callback have passed. A callback that gives up early leaves it
    // false and fails the test at the end.
    bool checked = false;
    auto seen = vektest::endModalLater(
        [&checked](QWidget* w) {
            auto* about = dynamic_cast<vek::DiaAbout*>(w);
            ASSERT_NE(about, nullptr);
            EXPECT_EQ(about->vekType(), "DiaAbout");
            EXPECT_EQ(about->windowTitle(), "About");
            EXPECT_EQ(button(w, "OK"), nullptr);
            // The null subtitle passed to show() below must leave out the widget altogether, not
            // just leave it blank.
            EXPECT_EQ(w->findChild<QWidget*>("subtitle"), nullptr);
            EXPECT_TRUE(about->windowFlags().testFlag(Qt::FramelessWindowHint));
            EXPECT_TRUE(about->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            EXPECT_GE(about->width(), 500);
            EXPECT_GE(about->height(), 680);
            // The page's variables are filled in.
            const QString text = about->getBrowser()->toPlainText();
            EXPECT_TRUE(text.contains("Vekron")) << text.toStdString();
            // The raw placeholder must be gone, which shows that the page was expanded before it
            // was loaded.
            EXPECT_FALSE(text.contains("$(VekVersion)"));
            checked = true;
            // There is no OK button in this setup, so the box is ended by key. The flag is set
            // first because show() returns once the box has closed.
            QTest::keyClick(w, Qt::Key_Escape);
        },
        "about");
    vek::DiaAbout::show(nullptr, ":/res/html/about.html", "About", QString());
    EXPECT_TRUE(seen->seen);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(vektest::isBlank(seen->image));
}

TEST(DiaAbout, SubtitleAndCloseButton) {
    vek::DiaAbout::atomicFlagCloseButton = true;
    bool checked = false;
    auto seen = vektest::endModalLater([&checked](QWidget* w) {
        QPushButton* ok = button(w, "OK");
        ASSERT_NE(ok, nullptr);
        // The default button is the one that Enter presses in a dialog.
        EXPECT_TRUE(ok->isDefault());
        // A frameless box need not become the active window offscreen: ask where its focus
        // goes.
        EXPECT_EQ(w->focusWidget(), ok);
        EXPECT_NE(w->findChild<QWidget*>("subtitle"), nullptr);
        checked = true;
        ok->click();
    });
    vek::DiaAbout::show(nullptr, ":/res/html/about.html", "About", "Test window");
    // Put back because the static flag outlives this test and would give later about boxes a
    // button.
    vek::DiaAbout::atomicFlagCloseButton = false;
    EXPECT_TRUE(checked);
    EXPECT_TRUE(seen->text.contains("Test window"));
}

// Builds the page from a fixed map, so the result depends neither on a dialog nor on the machine's
// real environment.
TEST(DiaVekEnv, PageSortsBoldsAndEscapes) {
    // QMap keeps its keys sorted, so the mixed order of the inserts must not show in the page.
    QMap<QString, QString> vars;
    vars.insert("PATH", "/usr/bin");
    vars.insert("b_var", "<b>&x</b>");
    vars.insert("HOME", "/root");
    vars.insert("A", "1");
    const QString page = vek::DiaVekEnv::environmentPage(vars);
    EXPECT_TRUE(page.startsWith(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n<html>\n<body>\n"
        "<table><tr>"));
    EXPECT_TRUE(page.endsWith("</tr></table></body>\n</html>\n"));
    // PATH and HOME are expected in weight 800 and A in weight 400. For PATH the value cell is
    // checked too, as name and value share the style.
    const QString bold = "\"font-size:12px;font-weight:800;\"";
    const QString plain = "\"font-size:12px;font-weight:400;\"";
    EXPECT_TRUE(
        page.contains("<td style=" + bold + ">PATH</td><td style=" + bold + ">/usr/bin</td>"));
    EXPECT_TRUE(page.contains("<td style=" + bold + ">HOME</td>"));
    EXPECT_TRUE(page.contains("<td style=" + plain + ">A</td>"));
    // In b_var's value the ampersand becomes &amp; and the angle brackets become &lt; and &gt;.
    // Unescaped, the browser would read the value as bold markup and swallow the tags.
    EXPECT_TRUE(page.contains("&lt;b&gt;&amp;x&lt;/b&gt;"));
    EXPECT_FALSE(page.contains("<b>&x"));
    // Ascending UTF-16 order: upper case before lower case.
    const int a = page.indexOf(">A<"), home = page.indexOf(">HOME<"), path = page.indexOf(">PATH<"),
              b = page.indexOf(">b_var<");
    // The search texts include the angle brackets around the name, so they match a whole cell and
    // not a letter inside another name.
    EXPECT_LT(a, home);
    EXPECT_LT(home, path);
    EXPECT_LT(path, b);
}

TEST(DiaVekEnv, ShowsTheVariablesAsText) {
    // Set before show(), because the dialog reads the environment of the running process.
    vek::setEnv("TROVEX_ENV_SAMPLE", "<b>&x</b>");
    bool checked = false;
    auto seen = vektest::endModalLater(
        [&checked](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Vekron / Environment");
            auto* browser = w->findChild<vek::XBrowser*>();
            ASSERT_NE(browser, nullptr);
            const QString text = browser->toPlainText();
            EXPECT_TRUE(text.contains("TROVEX_ENV_SAMPLE")) << text.toStdString();
            // Plain text shows the value with its tags again: the escaping on the page and the
            // parsing in the browser cancel out.
            EXPECT_TRUE(text.contains("<b>&x</b>"));
            EXPECT_TRUE(text.contains("PATH"));
            QPushButton* ok = button(w, "OK");
            ASSERT_NE(ok, nullptr);
            // Focus can be judged only once the window is active, and the callback may come
            // earlier than that.
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            EXPECT_TRUE(ok->hasFocus());
            checked = true;
            ok->click();
        },
        "environment");
    vek::DiaVekEnv::show(nullptr);
    EXPECT_TRUE(checked);
    // The comparison is case-sensitive, so the variable name PATH would not satisfy it.
    EXPECT_TRUE(seen->text.contains("path"));
    EXPECT_TRUE(seen->text.contains("cmd"));
    // The environment belongs to the whole process, so the marked-up sample value is not left
    // there for later tests.
    vek::setEnv("TROVEX_ENV_SAMPLE", QString());
}

}  // namespace
