// The special editors: check box, combo boxes, colour, font with its dialog, time zones,
// base64 text and the user-defined placeholder.
#include "EditorLog.h"
#include "vek/LogLevel.h"
#include "vek/plind/EditorBool.h"
#include "vek/plind/EditorCombo.h"
#include "vek/plind/EditorQColor.h"
#include "vek/plind/EditorQFont.h"
#include "vek/plind/EditorQTimeZone.h"
#include "vek/plind/EditorString64.h"
#include "vek/plind/EditorStringEnum.h"
#include "vek/plind/EditorUserDefined.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XColorLabel.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XPanelTypeEditors.h"
#include "vek/plind/TextForms.h"
#include "vek/plind/XTextEdit.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using editortest::linesAt;
using editortest::linesOfLevel;

TEST(SpecialEditors, BoolClickFiresOnceSettingFiresNothing) {
    vek::EditorBool editor;
    std::vector<bool> seen;
    // The callback is registered before the value is set, so an unwanted notification from the
    // setter would show up in the list.
    editor.listenerAccept += [&](const bool& v) { seen.push_back(v); };
    editor.setValueCurrent(true);
    // The box is found by its object name, so renaming it inside the editor breaks this test. The
    // ASSERT is needed because the pointer is used right after it.
    auto* box = editor.findChild<vek::XCheckBox*>(QStringLiteral("checker"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(seen.empty());
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    // The click goes near the left edge, where the indicator is drawn. With a short title, the
    // middle of a wide box can lie outside the area that reacts to a click. The box was checked,
    // so one click announces false.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_EQ(seen, (std::vector<bool>{false}));
    EXPECT_FALSE(editor.valueCurrent());
    editor.setCheckTitle(QStringLiteral("enabled"));
    EXPECT_EQ(box->text(), QStringLiteral("enabled"));
    editor.setToolTip(QStringLiteral("t"));
    EXPECT_EQ(box->toolTip(), QStringLiteral("t"));
    box->setChecked(true);
    // parseField takes the state of the box over into the value, which the click had left at
    // false.
    EXPECT_TRUE(editor.parseField());
    EXPECT_TRUE(editor.valueCurrent());
}

TEST(SpecialEditors, ComboEntries) {
    vektest::CaptureLogger log;
    vek::EditorCombo editor;
    std::vector<int> seen;
    editor.listenerAccept += [&](const int& v) { seen.push_back(v); };
    // Both commas and blanks separate entries, so this text gives three of them. Adding the first
    // entry to an empty combo box makes it current, and that is the single 0 in the list.
    editor.buildByString(QStringLiteral("red, green blue"));
    EXPECT_EQ(editor.combo->count(), 3);
    EXPECT_EQ(editor.combo->itemText(2), QStringLiteral("blue"));
    EXPECT_EQ(seen, (std::vector<int>{0})) << "the first entry becomes current";
    EXPECT_EQ(editor.valueCurrent(), 0);

    editor.setValueCurrent(2);
    EXPECT_EQ(editor.combo->currentIndex(), 2);
    // The setter stores the number without comparing it with the entries, so value and combo box
    // can differ: here 9 against a selected entry 2.
    editor.setValueCurrent(9);
    EXPECT_EQ(editor.valueCurrent(), 9);
    EXPECT_EQ(editor.combo->currentIndex(), 2) << "an index beyond the entries selects nothing";

    vek::EditorCombo blanks;
    // A text of nothing but separators gives no entries and no warning; only the empty text
    // further down is reported.
    blanks.buildByString(QStringLiteral(" ,\t, "));
    EXPECT_EQ(blanks.combo->count(), 0);
    EXPECT_EQ(linesOfLevel(log, vek::LOG_WARN), 0);
    blanks.buildByString(QString());
    EXPECT_EQ(linesAt(log, vek::LOG_WARN, QStringLiteral("EditorCombo::buildByString, no items ?")),
              1);
    // An empty combo box is no parse error.
    EXPECT_TRUE(blanks.parseField());
}

TEST(SpecialEditors, StringEnumShowsItsEntries) {
    vek::EditorStringEnum editor;
    int fired = 0;
    editor.listenerAccept += [&](const vek::StringEnum&) { ++fired; };
    // The text form is the index followed by the entries, so this one has three entries and
    // selects number 1, "green", counted from 0.
    editor.setValueCurrent(vek::StringEnum(QStringLiteral("1,red,green,blue")));
    EXPECT_EQ(editor.combo->count(), 3);
    EXPECT_EQ(editor.combo->currentText(), QStringLiteral("green"));
    EXPECT_EQ(editor.valueCurrent().index(), 1);

    // Index 7 does not exist among two entries. The correction to 0 is written back into the value
    // as well, so it does not keep the 7.
    editor.setValueCurrent(vek::StringEnum(QStringLiteral("7,a,b")));
    EXPECT_EQ(editor.combo->currentText(), QStringLiteral("a"));
    EXPECT_EQ(editor.valueCurrent().index(), 0) << "an index out of range shows the first entry";
    // Only the fact of a notification is checked, not the number, because refilling the combo box
    // can cause several.
    EXPECT_GT(fired, 0);

    // With true as second argument the change made from code reaches the value, as if the user had
    // picked the entry.
    editor.combo->setCurrentIndex(1, true);
    EXPECT_EQ(editor.valueCurrent().enumStr(), QStringLiteral("b"));
    EXPECT_EQ(editor.valueCurrentAsString(), QStringLiteral("1,a,b"));
}

TEST(SpecialEditors, String64KeepsEveryCharacter) {
    vek::EditorString64 editor;
    // The text mixes a bar, a line break, Cyrillic letters and markup. Each could be lost if the
    // text were split, stored as Latin-1 or shown as rich text.
    const QString text = QStringLiteral("a|b\n\u041f\u0440\u0438\u0432\u0435\u0442 <b>x</b>");
    vek::String64 value;
    value.fromString(text);
    editor.setValueCurrent(value);
    EXPECT_EQ(editor.textEdit->toPlainText(), text);
    // The two string forms differ: the plain one is the readable text, the XML one is the stored
    // base64.
    EXPECT_EQ(editor.valueCurrentAsString(), text);
    EXPECT_EQ(editor.valueCurrentAsXMLString(), value.getString64());
    // The XML form is decoded here with Qt alone, which shows that it is base64 over UTF-8 and
    // does not just agree with the String64 class.
    EXPECT_EQ(
        QString::fromUtf8(QByteArray::fromBase64(editor.valueCurrentAsXMLString().toLatin1())),
        text);
    editor.textEdit->setPlainText(QStringLiteral("x|y\nz"));
    EXPECT_TRUE(editor.parseField());
    EXPECT_EQ(editor.valueCurrent().toString(), QStringLiteral("x|y\nz"));
    editor.setReadOnly(true);
    EXPECT_TRUE(editor.textEdit->isReadOnly());
    // The string setter takes the stored form as it is.
    editor.setStringCurrent(value.getString64());
    // The edit field held "x|y" and "z" before, so the old text can only have come back by
    // decoding the base64 that was passed in.
    EXPECT_EQ(editor.textEdit->toPlainText(), text);
}

TEST(SpecialEditors, ColourFromTheSwatch) {
    vek::EditorQColor editor;
    editor.setValueCurrent(QColor(Qt::red));
    auto* swatch = editor.findChild<vek::XColorLabel*>(QStringLiteral("colLabel"));
    ASSERT_NE(swatch, nullptr);
    // Setting the value has to reach the swatch too, since that is what the user sees.
    EXPECT_EQ(swatch->color(), QColor(Qt::red));
    EXPECT_GE(swatch->minimumWidth(), 30);
    EXPECT_EQ(swatch->minimumHeight(), 24);
    // The listener is added after red was set, so the list holds just the colour that comes from
    // the swatch.
    std::vector<QColor> seen;
    editor.listenerAccept += [&](const QColor& c) { seen.push_back(c); };
    swatch->listenerColor.fire(QColor(Qt::blue));  // as when the user picks one
    EXPECT_EQ(editor.valueCurrent(), QColor(Qt::blue));
    EXPECT_EQ(seen, (std::vector<QColor>{QColor(Qt::blue)}));
    // The XML form is the hash sign with two lower-case hex digits each for red, green and blue,
    // so pure blue gives 0000ff.
    EXPECT_EQ(editor.valueCurrentAsXMLString(), QStringLiteral("#0000ff"));
    editor.setWidthMinColorLabel(55);
    EXPECT_EQ(swatch->minimumWidth(), 55);
}

TEST(SpecialEditors, TimeZones) {
    vektest::CaptureLogger log;
    vek::EditorQTimeZone editor;
    auto* combo = editor.findChild<vek::XComboBox*>(QStringLiteral("comboTZ"));
    ASSERT_NE(combo, nullptr);
    // The box offers each zone id that Qt knows on this machine, so the expected count is asked
    // from Qt and not written down.
    EXPECT_EQ(combo->count(), QTimeZone::availableTimeZoneIds().size());
    // A filled combo box already has a current entry, but the value stays an invalid zone until
    // one is set or chosen.
    EXPECT_FALSE(editor.valueCurrent().isValid()) << "filling does not reach the value";
    editor.setValueCurrent(QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(editor.valueCurrentAsString(), QStringLiteral("Asia/Tokyo"));

    // An id that Qt does not know is added by hand, because the regular entries cannot lead to the
    // invalid case. Choosing it logs a warning and keeps Tokyo as the value, although the box now
    // shows the other text.
    combo->addItem(QStringLiteral("Not/AZone"));
    combo->setCurrentIndex(combo->count() - 1, true);
    EXPECT_EQ(linesAt(log, vek::LOG_WARN,
                      QStringLiteral("EditorQTimeZone::EditorQTimeZone, listenerCombo, timezone "
                                     "not valid")),
              1);
    EXPECT_EQ(editor.valueCurrent().id(), QByteArray("Asia/Tokyo"));
    const int utc = combo->findText(QStringLiteral("UTC"));
    // findText returns -1 when the entry is missing, and selecting -1 would clear the box instead
    // of choosing UTC.
    ASSERT_GE(utc, 0);
    combo->setCurrentIndex(utc, true);
    EXPECT_EQ(editor.valueCurrent().id(), QByteArray("UTC"));
}

// Drives the modal font dialog from a timer: points at two fonts, then ends it.
void driveFontDialog(bool accept, const QFont& first, const QFont& second) {
    // The lambda copies the fonts and the flag, because this function has returned long before the
    // timer fires.
    QTimer::singleShot(100, [=]() {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        // Without a dialog there is nothing to steer, so the failure is recorded and the null
        // pointer is not touched.
        if (dialog == nullptr) {
            ADD_FAILURE() << "no font dialog";
            return;
        }
        // Two fonts are pointed at in turn, so that cancel has to go back to the font from before
        // the dialog and not merely to the previous choice.
        dialog->setCurrentFont(first);
        dialog->setCurrentFont(second);
        if (accept) {
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

TEST(SpecialEditors, FontDialogCancelRestoresAcceptKeeps) {
    const QStringList families = QFontDatabase().families();
    ASSERT_GE(families.size(), 1);
    // The sizes 11, 14 and 20 tell the fonts apart even on a machine with a single family, where
    // first and last are the same.
    const QFont first(families.first(), 11);
    const QFont second(families.last(), 14);
    vek::EditorQFont editor;
    int fired = 0;
    editor.listenerAccept += [&](const QFont&) { ++fired; };
    const QFont before(families.first(), 20);
    editor.setValueCurrent(before);
    auto* line = editor.findChild<vek::XLineEdit*>(QStringLiteral("edFont"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->unTrimmed_text(), QStringLiteral("%1,20,false,false").arg(families.first()));
    auto* button = editor.findChild<vek::XButton*>();
    ASSERT_NE(button, nullptr);
    // The icon comes from the compiled-in resources. The file check and the pixel check together
    // tell a missing resource from an icon that loads but does not draw.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/res/icons/font-tt16.png")));
    EXPECT_EQ(button->icon().pixmap(16, 16).toImage().pixelColor(5, 8).alpha(), 255)
        << "the stem of the big T";

    // The timer has to be started before the click, since the click does not return until the
    // modal dialog has ended.
    driveFontDialog(false, first, second);
    button->click();
    EXPECT_EQ(editor.valueCurrent().pointSize(), 20) << "cancel restores the font from before";
    EXPECT_EQ(editor.valueCurrent().family(), families.first());

    driveFontDialog(true, first, second);
    button->click();
    EXPECT_EQ(editor.valueCurrent().pointSize(), 14) << "accept keeps the last one";
    // After accept, the line, the value and the sample label must agree, so each is checked
    // against the second font.
    EXPECT_EQ(line->unTrimmed_text(), vek::typeToString(editor.valueCurrent()));
    auto* sample = editor.findChild<vek::XLabel*>(QStringLiteral("fontLabel"));
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->font().pointSize(), 14);
    EXPECT_EQ(fired, 0) << "the font editor never announces";

    // Return in the line reads the typed font; a wrong one changes nothing.
    line->setText(QStringLiteral("%1,9,true,false").arg(families.first()));
    // The list is fired directly with the line's text, so this part needs neither a shown window
    // nor the focus.
    line->listenerReturnPressed.fire(line->text());
    EXPECT_EQ(editor.valueCurrent().pointSize(), 9);
    EXPECT_TRUE(editor.valueCurrent().bold());
    line->listenerReturnPressed.fire(QStringLiteral("bad"));
    EXPECT_EQ(editor.valueCurrent().pointSize(), 9);
}

TEST(SpecialEditors, UserDefinedHandsEverythingToItsCallables) {
    vektest::CaptureLogger log;
    vek::EditorUserDefined editor;
    // With no callables set, the editor still answers: parsing succeeds, both texts are empty and
    // setting a string does nothing but log.
    EXPECT_TRUE(editor.parseField());
    EXPECT_TRUE(editor.valueCurrentAsString().isEmpty());
    EXPECT_TRUE(editor.valueCurrentAsXMLString().isEmpty());
    editor.setStringCurrent(QStringLiteral("ignored"));
    EXPECT_EQ(editor.getType(), QStringLiteral("userDefined"));
    EXPECT_EQ(editor.toString(), QStringLiteral("EditorUserDefined"));
    EXPECT_EQ(linesAt(log, vek::LOG_TEST, QStringLiteral("EditorUserDefined::EditorUserDefined")),
              1);
    EXPECT_EQ(
        linesAt(log, vek::LOG_DEBUG, QStringLiteral("EditorUserDefined::setFunction_val_xml")), 1);
    EXPECT_EQ(linesAt(log, vek::LOG_DEBUG,
                      QStringLiteral("EditorUserDefined::setStringCurrent, sValue:'ignored'")),
              1);

    QString stored;
    // The callables share one string through their captures, so what is set through the editor can
    // be followed into the other three answers.
    editor.funcSetString = [&](QString t) { stored = t; };
    editor.funcValueXml = [&]() { return QStringLiteral("xml:") + stored; };
    editor.funcValueString = [&]() { return stored; };
    editor.funcParse = [&]() { return !stored.isEmpty(); };
    // Nothing is stored yet, so the callable says false. The same call gave true before the
    // callable was set, so the answer really comes from it.
    EXPECT_FALSE(editor.parseField());
    editor.setStringCurrent(QStringLiteral("v"));
    EXPECT_TRUE(editor.parseField());
    EXPECT_EQ(editor.valueCurrentAsXMLString(), QStringLiteral("xml:v"));
    EXPECT_EQ(editor.valueCurrentAsString(), QStringLiteral("v"));
    vek::XLabel* label = editor.insertLabel(QStringLiteral("own"), 40, 0);
    EXPECT_EQ(editor.widgetAt(0), label);
    EXPECT_EQ(label->minimumWidth(), 40);
}

TEST(SpecialEditors, PanelCreateFamily) {
    vek::XPanelTypeEditors panel;
    // The flag is set before the first create call because the panel passes it on when it creates
    // an editor.
    panel.setFlagFocusNextChild(false);
    vek::EditorBool* b = panel.createEditorBool(true);
    EXPECT_TRUE(b->valueCurrent());
    EXPECT_FALSE(b->isFlagFocusNextChild());
    EXPECT_EQ(panel.createEditorCombo(0)->valueCurrent(), 0);
    EXPECT_EQ(panel.createEditorQColor(QColor(Qt::red))->valueCurrent(), QColor(Qt::red));
    EXPECT_EQ(
        panel.createEditorQFont(QFont(QStringLiteral("Serif"), 8))->valueCurrent().pointSize(), 8);
    EXPECT_EQ(panel.createEditorQTimeZone(QTimeZone("UTC"))->valueCurrent().id(),
              QByteArray("UTC"));
    vek::String64 s;
    s.fromString(QStringLiteral("hi"));
    EXPECT_EQ(panel.createEditorString64(s)->valueCurrentAsString(), QStringLiteral("hi"));
    // The entries can be given as a list or, as below, as one text that begins with the index:
    // "1,p,q" selects "q".
    vek::EditorStringEnum* e1 = panel.createEditorStringEnum(
        std::vector<QString>{QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_EQ(e1->combo->count(), 2);
    vek::EditorStringEnum* e2 = panel.createEditorStringEnum(QStringLiteral("1,p,q"));
    EXPECT_EQ(e2->combo->currentText(), QStringLiteral("q"));
    vek::EditorUserDefined* u = panel.createEditorUserDefined(nullptr);
    EXPECT_FALSE(u->isFlagFocusNextChild());
    // The nine are one each of bool, combo, colour, font, time zone, base64 and user-defined, plus
    // the two string enums.
    EXPECT_EQ(panel.countChildren(), 9);
    // Each editor is a child of the panel and is deleted with it, so the test frees none of them.
    for (int i = 0; i < panel.countChildren(); ++i)
        EXPECT_EQ(panel.widgetAt(i)->parentWidget(), &panel);
}

}  // namespace
