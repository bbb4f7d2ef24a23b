// Message and input boxes: the answers for each way of ending them, ended by a timer as a
// user would (button or Escape), and what the boxes show.
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/plind/XBox.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>

using vek::XBox;
using vek::XBoxInput;

namespace {

struct AnswerCase {
    const char* button;  // empty: Escape
    XBox::YES_NO_CANCEL expected;
};

}  // namespace

TEST(XBoxTest, YesNoAnswers) {
    const AnswerCase cases[] = {{"", XBox::NO}, {"Yes", XBox::YES}, {"No", XBox::NO}};
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.button);
        auto seen = vektest::endModalLater(QString::fromLatin1(c.button));
        EXPECT_EQ(
            XBox::ask_yes_no(nullptr, QStringLiteral("Delete"), QStringLiteral("Delete the file?")),
            c.expected);
        EXPECT_TRUE(seen->seen);
    }
}

TEST(XBoxTest, YesNoCancelAnswers) {
    const AnswerCase cases[] = {
        {"", XBox::CANCEL}, {"Yes", XBox::YES}, {"No", XBox::NO}, {"Cancel", XBox::CANCEL}};
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.button);
        auto seen = vektest::endModalLater(QString::fromLatin1(c.button));
        EXPECT_EQ(XBox::ask_yes_no_cancel(nullptr, QStringLiteral("Save"),
                                          QStringLiteral("Save the changes?")),
                  c.expected);
        EXPECT_TRUE(seen->seen);
    }
}

TEST(XBoxTest, YesNoBoxShowsTitleTextAndBothButtons) {
    QWidget* yes = nullptr;
    QWidget* no = nullptr;
    QWidget* cancel = nullptr;
    auto seen = vektest::endModalLater(
        [&](QWidget* box) {
            yes = vektest::findButton(box, QStringLiteral("Yes"));
            no = vektest::findButton(box, QStringLiteral("No"));
            cancel = vektest::findButton(box, QStringLiteral("Cancel"));
            QTest::keyClick(box, Qt::Key_Escape);
        },
        QStringLiteral("box-yes-no"));
    XBox::ask_yes_no(nullptr, QStringLiteral("Remove bookmark"),
                     QStringLiteral("Remove the bookmark /home/user/projects?"));
    ASSERT_TRUE(seen->seen);
    EXPECT_EQ(seen->title, QStringLiteral("Remove bookmark"));
    EXPECT_TRUE(seen->text.contains(QStringLiteral("Remove the bookmark /home/user/projects?")));
    EXPECT_NE(yes, nullptr);
    EXPECT_NE(no, nullptr);
    EXPECT_EQ(cancel, nullptr);
    EXPECT_FALSE(vektest::isBlank(seen->image));
    EXPECT_GT(seen->image.width(), 200);
}

TEST(XBoxTest, InfoAndWarnEndWithOk) {
    using Show = void (*)(QWidget*, const QString&, const QString&);
    const Show shows[] = {&XBox::info, &XBox::warn};
    for (Show show : shows) {
        auto seen = vektest::endModalLater(QStringLiteral("OK"));
        show(nullptr, QStringLiteral("Test not found"),
             QStringLiteral("Test Method 'x' not found"));
        ASSERT_TRUE(seen->seen);
        EXPECT_EQ(seen->title, QStringLiteral("Test not found"));
        EXPECT_TRUE(seen->text.contains(QStringLiteral("Test Method 'x' not found")));
    }
}

TEST(XBoxInputTest, AcceptedUneditedGivesThePresetText) {
    auto seen = vektest::endModalLater(QStringLiteral("OK"), QStringLiteral("box-input"));
    EXPECT_EQ(XBoxInput::get_text(QStringLiteral("Rename"), QStringLiteral("report.txt"),
                                  QStringLiteral("New name:")),
              QStringLiteral("report.txt"));
    ASSERT_TRUE(seen->seen);
    EXPECT_EQ(seen->title, QStringLiteral("Rename"));
    EXPECT_TRUE(seen->text.contains(QStringLiteral("New name:")));
    EXPECT_EQ(seen->field, QStringLiteral("report.txt"));
    EXPECT_FALSE(vektest::isBlank(seen->image));
}

TEST(XBoxInputTest, ALongPresetShowsWholeWithinTheScreen) {
    // Far wider than the field's default, narrower than the screen.
    const QString longName =
        QStringLiteral("quarterly report of the north office, final version (2).txt");
    const struct {
        const char* shot;
        QString name;
        bool whole;  // else wider than the screen: the box keeps to the screen
    } cases[] = {
        {"box-input-long", longName, true},
        {"", longName.repeated(6), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        auto seen = vektest::endModalLater(
            [&c](QWidget* box) {
                QLineEdit* edit = box->findChild<QLineEdit*>();
                ASSERT_NE(edit, nullptr);
                const QRect screen = box->screen()->availableGeometry();
                EXPECT_LE(box->frameGeometry().width(), screen.width());
                // The cursor after the last letter and the first letter still at the left
                // edge: nothing of the name is scrolled away.
                edit->end(false);
                // The field scrolls to its cursor when it paints; the box may not have painted
                // yet when it is found, so paint it as the screen would before reading.
                edit->grab();
                const int first = edit->cursorPositionAt(QPoint(0, edit->height() / 2));
                if (c.whole)
                    EXPECT_EQ(first, 0);
                else
                    EXPECT_GT(first, 0);
                QTest::keyClick(edit, Qt::Key_Return);
            },
            QString::fromLatin1(c.shot));
        EXPECT_EQ(XBoxInput::get_text(QStringLiteral("Rename"), c.name, QString()), c.name);
        EXPECT_TRUE(seen->seen);
    }
}

TEST(XBoxInputTest, CancelledGivesEmptyTextEvenWithAFilledField) {
    for (const char* button : {"Cancel", ""}) {
        SCOPED_TRACE(button);
        auto seen = vektest::endModalLater(QString::fromLatin1(button));
        QWidget parent;
        EXPECT_EQ(XBoxInput::get_text(&parent, QStringLiteral("Rename"),
                                      QStringLiteral("report.txt"), QString()),
                  QString());
        EXPECT_EQ(seen->field, QStringLiteral("report.txt"));
    }
}

// The parent may go while the box is open (a window closed by a timer or another event of
// the loop the box runs); it takes the box with it, and the answer is an empty text.
TEST(XBoxInputTest, ItsParentDeletedWhileItIsOpenCancelsIt) {
    auto* parent = new QWidget();
    parent->show();
    QPointer<QWidget> watched(parent);
    auto seen = vektest::endModalLater([parent](QWidget* box) {
        QTest::keyClicks(box->findChild<QLineEdit*>(), QStringLiteral("typed"));
        delete parent;
    });
    EXPECT_EQ(XBoxInput::get_text(parent, QStringLiteral("Rename"), QStringLiteral("report.txt"),
                                  QString()),
              QString());
    EXPECT_TRUE(seen->seen);
    EXPECT_TRUE(watched.isNull());
}

TEST(XBoxInputTest, EditedTextIsReturned) {
    auto seen = vektest::endModalLater([](QWidget* box) {
        QLineEdit* edit = box->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("summary.md"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(
        XBoxInput::get_text(QStringLiteral("Rename"), QStringLiteral("report.txt"), QString()),
        QStringLiteral("summary.md"));
    EXPECT_TRUE(seen->seen);
}
