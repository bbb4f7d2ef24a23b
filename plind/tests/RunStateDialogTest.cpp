// The run-state dialog: what it shows for a run and what Copy puts on the clipboard.
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/StartTestParameter.h"
#include "vek/plind/DiaVekState.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Each item is a pair of name and value, shown by the dialog as --name value. Without items the
// run has no parameters at all.
vek::StartTestParameter params(bool withItems) {
    vek::StartTestParameter p;
    p.program = QStringLiteral("/opt/trovex/trovex");
    p.command = QStringLiteral("app");
    if (withItems) p.items = {{QStringLiteral("cfg"), QStringLiteral("/tmp/x.xml")},
                              {QStringLiteral("logLevel"), QStringLiteral("info")}};
    return p;
}

// findChildren also goes through nested widgets, so labels inside inner panels are included.
QStringList labelTexts(QWidget* w) {
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>()) out << l->text();
    return out;
}

// Gives null both when no button has the text and when the widget found is not a QPushButton.
QPushButton* button(QWidget* w, const QString& text) {
    return qobject_cast<QPushButton*>(vektest::findButton(w, text));
}

}  // namespace

TEST(DiaVekStateTest, ShowsTheRunWithErrorsAndCopiesTheReport) {
    vek::DiaVekState dialog;
    // The arguments after the parameters are the log lines, the error lines and the exit code. The
    // error line appears in both lists, as an error is part of the log too.
    dialog.setInfos(params(true), {QStringLiteral("[000001] [INFO ] started"),
                                   QStringLiteral("[000002] [ERROR] no folder")},
                    {QStringLiteral("[000002] [ERROR] no folder")}, 4);
    EXPECT_EQ(dialog.vekType(), QStringLiteral("DiaVekState"));
    const QStringList labels = labelTexts(&dialog);
    EXPECT_TRUE(labels.contains(QStringLiteral("Log Messages:")));
    // The heading joins the exit code with its error text, so 4 reads as "file not found".
    EXPECT_TRUE(labels.contains(QStringLiteral("Log Error Messages - Error Code:4 - file not found")))
        << labels.join(QLatin1Char('|')).toStdString();
    QStringList fields;
    for (QLineEdit* e : dialog.findChildren<QLineEdit*>()) fields << e->text();
    // Fixes the order program, command, parameters. Each parameter is followed by a space, which
    // leaves one at the end of the field.
    EXPECT_EQ(fields, (QStringList{"/opt/trovex/trovex", "app", "--cfg /tmp/x.xml --logLevel info "}));
    EXPECT_EQ(dialog.findChildren<QListWidget*>().size(), 2);

    // A fixed, roomy size, so that the label widths below do not depend on the window's default
    // size.
    dialog.resize(1000, 600);
    dialog.show();
    // No field label is cut off.
    for (QLabel* l : dialog.findChildren<QLabel*>())
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
    const QImage image = vektest::grabScreen(&dialog, QStringLiteral("run-state"));
    EXPECT_FALSE(vektest::isBlank(image));
    // The error rows carry their own background.
    QListWidget* errors = dialog.findChildren<QListWidget*>().last();
    const QRect row = errors->visualItemRect(errors->item(0));
    // The item's rectangle is in viewport coordinates and the image shows the dialog, hence the
    // mapping. The point lies a third of the row's width right of its centre, clear of the short
    // text at the left: in a row 600 wide, about x 500.
    const QPoint at = errors->viewport()->mapTo(&dialog, row.center() + QPoint(row.width() / 3, 0));
    EXPECT_TRUE(vektest::colourNear(image, at.x(), at.y(), QColor(0xF7, 0x81, 0x81), 12));

    QPushButton* copy = button(&dialog, QStringLiteral("Copy"));
    ASSERT_NE(copy, nullptr);
    copy->click();
    // In the report each parameter has its own indented line, unlike the single field on screen,
    // and both lists repeat the headings shown above them.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Program:/opt/trovex/trovex\n"
                             "Command:app\n"
                             "Parameter:\n"
                             "  --cfg /tmp/x.xml\n"
                             "  --logLevel info\n"
                             "--------------------------\n"
                             "Log Messages:\n"
                             "[000001] [INFO ] started\n"
                             "[000002] [ERROR] no folder\n"
                             "--------------------------\n"
                             "Log Error Messages - Error Code:4 - file not found\n"
                             "[000002] [ERROR] no folder\n"));

    QPushButton* ok = button(&dialog, QStringLiteral("OK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    ok->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

TEST(DiaVekStateTest, PlainRunHasNoParameterNoListsAndACopyWithoutThem) {
    vek::DiaVekState dialog;
    dialog.setInfos(params(false), {}, {}, 0);
    EXPECT_TRUE(dialog.findChildren<QListWidget*>().isEmpty());
    // Program and command only; the parameter field is left out, not shown empty.
    EXPECT_EQ(dialog.findChildren<QLineEdit*>().size(), 2);
    button(&dialog, QStringLiteral("Copy"))->click();
    // Without log and error lines, their headings and the separator lines are missing as well.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Program:/opt/trovex/trovex\nCommand:app\n"));
}

TEST(DiaVekStateTest, ErrorLinesWithoutLogLinesAndExitCodeZero) {
    vek::DiaVekState dialog;
    dialog.setInfos(params(false), {}, {QStringLiteral("late error")}, 0);
    const QStringList labels = labelTexts(&dialog);
    EXPECT_FALSE(labels.contains(QStringLiteral("Log Messages:")));
    // Only the start of the heading is compared, so the text given for code 0 is left open. An
    // exit code of 0 does not hide the errors.
    EXPECT_TRUE(labels.filter(QStringLiteral("Log Error Messages - Error Code:0 - ")).size() == 1);
    EXPECT_EQ(dialog.findChildren<QListWidget*>().size(), 1);
}
