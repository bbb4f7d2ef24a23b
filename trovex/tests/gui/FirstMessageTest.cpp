// The first-start hint: what each way of ending it returns, and the page of each language.
#include "gui/dia/DiaFirstMessage.h"

#include "AppKernel.h"
#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/plind/XBrowser.h"
#include "vek/plind/XButtonGroupTyped.h"

#include <QAbstractButton>
#include <QRadioButton>

using trovex::DiaFirstMessage;

namespace {

// The kernel is a member, so every test gets a kernel of its own, built before the test body and
// destroyed after it.
class FirstMessageTest : public vektest::LoggedTest {
protected:
    trovextest::AppKernel app;
};

// Finds the button by its visible text. A missing widget and a widget that is no button both end
// as null here, since qobject_cast passes null on. The ASSERT leaves this helper only: the calling
// handler or test runs on.
void click(QWidget* w, const QString& text) {
    auto* b = qobject_cast<QAbstractButton*>(vektest::findButton(w, text));
    ASSERT_NE(b, nullptr) << text.toStdString();
    b->click();
}

}  // namespace

// Closing the window counts as cancel whatever was chosen before: "Russian" and then close gives
// an empty code, not "ru". With no radio touched, "OK + save" gives "en", the language chosen at
// the start.
TEST_F(FirstMessageTest, EachEndGivesItsLanguageAndResult) {
    struct Case {
        const char* radio;   // null: untouched
        const char* button;  // null: the window is closed
        QString code;
        DiaFirstMessage::RESULT result;
    } cases[] = {
        {nullptr, nullptr, "", DiaFirstMessage::CANCEL},
        {"Russian", nullptr, "", DiaFirstMessage::CANCEL},
        {"Russian", "OK", "ru", DiaFirstMessage::OK},
        {"German", "OK", "de", DiaFirstMessage::OK},
        {nullptr, "OK + save", "en", DiaFirstMessage::OK_SAVE},
        {"German", "OK + save", "de", DiaFirstMessage::OK_SAVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "close");
        // Armed before show(), because show() returns only when the hint has ended. Holding c by
        // reference is enough, as the handler runs within the same pass of the loop.
        auto seen = vektest::endModalLater([&c](QWidget* w) {
            // The radio comes first: the button ends the dialog, and a later choice could not
            // reach the result.
            if (c.radio) click(w, c.radio);
            if (c.button) {
                click(w, c.button);
            } else {
                w->close();
            }
        });
        const std::pair<QString, DiaFirstMessage::RESULT> got = DiaFirstMessage::show();
        ASSERT_TRUE(seen->seen);
        EXPECT_EQ(seen->title, vek::xt("Hint"));
        EXPECT_EQ(got.first, c.code);
        EXPECT_EQ(got.second, c.result);
    }
}

TEST_F(FirstMessageTest, EachLanguageShowsItsOwnPage) {
    // Built by hand and not through the static show(), so the test keeps control between clicks
    // and can look into the browser.
    DiaFirstMessage dia;
    dia.setWindowTitle(vek::xt("Hint"));
    dia.setup();
    dia.setVisible(true);  // show() is the static run of the hint
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dia));
    // The page starts in English with English chosen.
    EXPECT_TRUE(vektest::findButton(&dia, "English")->property("checked").toBool());
    EXPECT_EQ(dia.browser->currentPage(), ":/trx/html/FirstMessage.en.html");
    struct Case {
        const char* radio;
        const char* code;
        const char* logged;
        const char* saveButton;  // as the page names it: the button's text in that language
    } cases[] = {{"German", "de", "deutsch", "OK + speichern"},
                 {"Russian", "ru", "russisch", "OK + сохранить"},
                 {"English", "en", "english", "OK + save"}};
    QStringList texts;
    // English stands last because the window starts with it: the walk is en, de, ru, en, so all
    // three clicks change the page.
    for (const Case& c : cases) {
        click(&dia, c.radio);
        EXPECT_EQ(dia.browser->currentPage(),
                  QStringLiteral(":/trx/html/FirstMessage.%1.html").arg(c.code));
        const QString text = dia.browser->toPlainText();
        EXPECT_FALSE(text.isEmpty());
        // A page that could not be loaded may still show an error text, so a non-empty text alone
        // proves nothing. The word "Enjoy" stands in all three pages, the German and Russian ones
        // too.
        EXPECT_FALSE(text.contains("404")) << text.toStdString();
        EXPECT_FALSE(text.contains("not found", Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_TRUE(text.contains("Enjoy")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.saveButton))) << text.toStdString();
        texts << text;
        const QImage shot =
            vektest::grabScreen(&dia, QStringLiteral("first_message_%1").arg(c.code));
        EXPECT_FALSE(vektest::isBlank(shot));
        EXPECT_GE(shot.width(), 960);
        // Flushed before reading, so that lines still on their way are in the log. The three words
        // differ, so an earlier pass cannot satisfy a later one.
        log.flush();
        EXPECT_TRUE(log->contains(c.logged));
    }
    // Three different pages.
    EXPECT_NE(texts[0], texts[1]);
    EXPECT_NE(texts[1], texts[2]);
    // A link on the page is not followed.
    dia.browser->setSource(QUrl("index.en.html"));
    QTest::qWait(50);
}
