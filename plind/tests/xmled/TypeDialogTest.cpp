// The type dialog: its buttons, OK that only checks and closes, Accept that writes and stays,
// and contentsToNode with and without creating attributes.
#include "Screens.h"
#include "XmledSupport.h"
#include "vek/LogLevel.h"
#include "vek/plind/AbstractEditor.h"
#include "vek/plind/EditorUserDefined.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XPanelTypeEditors.h"
#include "vek/plind/XTypeDialog.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using xmledtest::lines;

// Drives a dialog that edits the attributes of a values node as a description lays them out, with
// mouse clicks on its buttons and texts put into its line edits. A click on OK or Accept first
// checks the fields; a refused one keeps the dialog open and the node unchanged. After a good
// check OK only closes, and writing is left to Accept or to a call of contentsToNode. The nodes
// are declared before the dialog in each test, so they outlive it.
const char* const TYPE_DESCRIPTION =
    "<D><Attr name='name' type='string' label='Name'/>"
    "<Attr name='age' type='int' label='Age' default='30'/>"
    "<Attr name='size' type='QSize' label='Size'/>"
    "<Attr name='custom' type='userDefined' label='Custom'/></D>";

// The list keeps the order in which the buttons are found, so a comparison covers their order as
// well as their texts.
QStringList buttonTexts(QWidget& dialog) {
    QStringList out;
    for (auto* b : dialog.findChildren<vek::XButton*>()) out << b->text();
    return out;
}

// Gives the first button with exactly this text, or nullptr. The tests use the result without a
// check, so the dialog must have been built with the flag that adds the button.
vek::XButton* button(QWidget& dialog, const QString& text) {
    for (auto* b : dialog.findChildren<vek::XButton*>()) {
        if (b->text() == text) return b;
    }
    return nullptr;
}

// Works only for fields that have a line edit. ASSERT_NE returns from this helper alone, so after
// a failed lookup the calling test still goes on.
void typeInto(vek::XTypeDialog& dialog, const QString& name, const QString& text) {
    vek::AbstractEditor* e = dialog.getPanelEditors()->getEditorByName(name);
    ASSERT_NE(e, nullptr);
    e->getLineEditor()->setText(text);
}

TEST(TypeDialog, ButtonsFollowTheFlags) {
    struct Row {
        bool accept, cancel;
        QStringList texts;
    };
    // OK has no flag and is there in each row. The flags only add buttons behind it, Accept before
    // Cancel.
    const Row rows[] = {{false, false, {"OK"}},
                        {true, false, {"OK", "Accept"}},
                        {false, true, {"OK", "Cancel"}},
                        {true, true, {"OK", "Accept", "Cancel"}}};
    auto description = xmledtest::parseSchema(TYPE_DESCRIPTION);
    auto values = xmledtest::parse("<V/>");
    for (const Row& row : rows) {
        vek::XTypeDialog dialog(description.get(), values.get(), row.accept, row.cancel);
        EXPECT_EQ(buttonTexts(dialog), row.texts);
        EXPECT_EQ(dialog.vekType(), "XTypeDialog");
    }
}

TEST(TypeDialog, EmptyDescriptionClosesOnOKAndAcceptWritesNothing) {
    vektest::CaptureLogger log;
    auto description = xmledtest::parseSchema("<D/>");
    auto values = xmledtest::parse("<V keep='1'/>");
    // Comparing the whole serialised node also reveals an attribute that was added or removed, not
    // just a changed value.
    const QString before = vek::XNode::saveNodeToString(values.get());
    vek::XTypeDialog dialog(description.get(), values.get(), true, true);
    dialog.show();
    QTest::mouseClick(button(dialog, "Accept"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(vek::XNode::saveNodeToString(values.get()), before);
    EXPECT_EQ(lines(log, vek::LOG_TEST, "Accept"), 1);
    EXPECT_EQ(lines(log, vek::LOG_DEBUG, "keep", 4), 1);  // the node shown as it is

    QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // A hidden dialog could also have been cancelled; only the result tells the two apart.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(TypeDialog, AcceptWritesEveryValueAndStaysOpen) {
    auto description = xmledtest::parseSchema(TYPE_DESCRIPTION);
    auto values = xmledtest::parse("<V name='Bob' other='untouched'/>");
    vek::XTypeDialog dialog(description.get(), values.get(), true, false);
    dialog.show();
    // Loaded from the values, else the description's default.
    EXPECT_EQ(dialog.getPanelEditors()->getEditorByName("name")->valueCurrentAsString(), "Bob");
    EXPECT_EQ(dialog.getPanelEditors()->getEditorByName("age")->valueCurrentAsString(), "30");

    // With this input one Accept covers three sources: name comes from the node, age from the
    // default and size from the user.
    typeInto(dialog, "size", "4,5");
    QTest::mouseClick(button(dialog, "Accept"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(values->getString("name", ""), "Bob");
    // The node had no age before, so Accept creates missing attributes and does not just update
    // those present.
    EXPECT_EQ(values->getString("age", ""), "30");
    EXPECT_EQ(values->getString("size", ""), "4,5");
    // The user defined field is written as well; only its presence is checked, not its value.
    EXPECT_TRUE(values->hasAttribute("custom"));
    EXPECT_EQ(values->getString("other", ""), "untouched");
}

TEST(TypeDialog, OKWithARefusedFieldStaysOpenAndWritesNothing) {
    vektest::CaptureLogger log;
    auto description = xmledtest::parseSchema(TYPE_DESCRIPTION);
    auto values = xmledtest::parse("<V name='Bob' age='3'/>");
    const QString before = vek::XNode::saveNodeToString(values.get());
    vek::XTypeDialog dialog(description.get(), values.get(), true, true);
    dialog.show();
    // 'old' is no integer, so the check refuses age, which is field 1 counting from 0.
    typeInto(dialog, "age", "old");
    QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(vek::XNode::saveNodeToString(values.get()), before);
    EXPECT_EQ(lines(log, vek::LOG_WARN, "'age': PARSE PROBLEM, field:1", 4), 1);
    vek::AbstractEditor* age = dialog.getPanelEditors()->getEditorByName("age");
    // The red mark does not last, so it is looked at right after the refused click.
    EXPECT_TRUE(vektest::colourNear(age->grab().toImage(), 0, 0, Qt::red));

    // Accept refuses too; Cancel closes without writing.
    QTest::mouseClick(button(dialog, "Accept"), Qt::LeftButton);
    EXPECT_EQ(vek::XNode::saveNodeToString(values.get()), before);
    QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(vek::XNode::saveNodeToString(values.get()), before);
}

TEST(TypeDialog, ContentsToNodeWithoutCreating) {
    vektest::CaptureLogger log;
    auto description = xmledtest::parseSchema(TYPE_DESCRIPTION);
    auto values = xmledtest::parse("<V name='Bob' age='3' size='1,1' custom=''/>");
    vek::XTypeDialog dialog(description.get(), values.get(), false, false);
    typeInto(dialog, "name", "Eve");
    typeInto(dialog, "age", "44");
    // This is not the node the dialog was built with: contentsToNode writes into whichever node it
    // is given.
    auto target = xmledtest::parse("<T name='x' size='0,0' custom=''/>");
    // With false only attributes that the target already has are written. The 44 is a good value,
    // yet age is left out with a warning because the target lacks it.
    dialog.contentsToNode(target.get(), false);
    EXPECT_EQ(target->getString("name", ""), "Eve");
    // Nobody typed a size, so the 1,1 loaded from the dialog's own values node replaces the 0,0 of
    // the target.
    EXPECT_EQ(target->getString("size", ""), "1,1");
    EXPECT_FALSE(target->hasAttribute("age"));
    EXPECT_EQ(lines(log, vek::LOG_WARN,
                    "XTypeDialog::contentsToNode, field 'age' does not exist within:"),
              1);
    // The shorter text matches any warning with the method's name, so a count of 1 proves that age
    // was the only field skipped.
    EXPECT_EQ(lines(log, vek::LOG_WARN, "XTypeDialog::contentsToNode"), 1);

    // A refused field is reported and the others are still written.
    typeInto(dialog, "age", "x");
    typeInto(dialog, "name", "Max");
    // With true a missing attribute may be created, so age stays absent here because of its text
    // 'x' and not because of the flag.
    dialog.contentsToNode(target.get(), true);
    EXPECT_EQ(target->getString("name", ""), "Max");
    EXPECT_FALSE(target->hasAttribute("age"));
    EXPECT_EQ(lines(log, vek::LOG_WARN, "'age': PARSE PROBLEM", 4), 1);
}

TEST(TypeDialog, UserDefinedEditorsByName) {
    auto description = xmledtest::parseSchema(TYPE_DESCRIPTION);
    auto values = xmledtest::parse("<V/>");
    vek::XTypeDialog dialog(description.get(), values.get(), false, false);
    EXPECT_NE(dialog.getUserDefinedEditor("custom"), nullptr);
    // This editor exists but is of type string, so the result is the same nullptr as for an
    // unknown name.
    EXPECT_EQ(dialog.getUserDefinedEditor("name"), nullptr);
    EXPECT_EQ(dialog.getUserDefinedEditor("none"), nullptr);
}

TEST(TypeDialog, ModalRunEndsAcceptedOnOK) {
    auto description = xmledtest::parseSchema(TYPE_DESCRIPTION);
    auto values = xmledtest::parse("<V name='Bob'/>");
    vek::XTypeDialog dialog(description.get(), values.get(), true, true);
    // exec blocks in its own event loop, so the click has to be scheduled beforehand. The captured
    // reference holds because the dialog lives until exec has returned.
    QTimer::singleShot(200,
                       [&dialog]() { QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // OK wrote nothing: the owner calls contentsToNode.
    EXPECT_FALSE(values->hasAttribute("age"));
}

TEST(TypeDialog, ScreenShowsThePanelAndTheButtons) {
    auto description = xmledtest::parseSchema(TYPE_DESCRIPTION);
    auto values = xmledtest::parse("<V name='Alice' age='31' size='640,480'/>");
    vek::XTypeDialog dialog(description.get(), values.get(), true, true);
    const QImage image = vektest::grabScreen(&dialog, "type-dialog");
    EXPECT_FALSE(vektest::isBlank(image));
    EXPECT_EQ(buttonTexts(dialog), QStringList({"OK", "Accept", "Cancel"}));
    for (const char* text : {"OK", "Accept", "Cancel"}) {
        vek::XButton* b = button(dialog, text);
        // The position of a button is relative to its parent widget, so it is mapped to the dialog
        // before it is compared with the picture.
        const QRect r(b->mapTo(&dialog, QPoint(0, 0)), b->size());
        EXPECT_TRUE(image.rect().contains(r)) << text;
        // A button narrower than its text would cut the text off.
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << text;
    }
    // The buttons sit at the left edge, OK first.
    EXPECT_LT(button(dialog, "OK")->x(), button(dialog, "Accept")->x());
    EXPECT_LT(button(dialog, "OK")->mapTo(&dialog, QPoint(0, 0)).x(), dialog.width() / 3);
}

}  // namespace
