// The start-process dialog (fields from a URL, adding and removing parameters, the three
// answers with real processes) and the XML display dialog.
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "ModalBoxes.h"
#include "Screens.h"
#include "vek/CommandLine.h"
#include "vek/XNode.h"
#include "vek/XProcess.h"
#include "vek/XRecord.h"
#include "vek/plind/DiaStartProcess.h"
#include "vek/plind/DiaXmlShowSimple.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XTextEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using vek::DiaStartProcess;

namespace {

vek::CommandLine fromUrl(const QString& url) {
    vek::CommandLine cmd;
    cmd.fromURL(url);
    return cmd;
}

QPushButton* processButton(QWidget* w, const QString& text) {
    return qobject_cast<QPushButton*>(vektest::findButton(w, text));
}

// The keys and values the edited program would get.
QStringList keys(const vek::XProgramStraight& program) {
    QStringList out;
    // Keeps the order that getItems() gives, which the comparisons in the tests depend on.
    for (const vek::CommandLineItem& item : program.getCmd().getItems())
        out << item.key + "=" + item.value;
    return out;
}

// Answers the next text input with the name.
std::shared_ptr<vektest::ModalSeen> answerName(const QString& name) {
    // The name is captured by value, because the callback runs after this function has returned.
    // The result may be ignored by callers that check the outcome in the dialog instead.
    return vektest::endModalLater([name](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->windowTitle(), "New Parameter");
        EXPECT_EQ(input->labelText(), "Parameter name:");
        input->setTextValue(name);
        input->accept();
    });
}

// A script that writes its arguments and one variable to the file named by its first key.
QString writeScript(const QTemporaryDir& dir) {
    const QString path = dir.filePath("report.sh");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The script gets --out as its first argument and the path as its second, hence $2. It writes
    // to a side file and renames it at the end, so a waiting test never reads a half-written
    // report.
    f.write(
        "out=\"$2\"\n"
        "printf '%s\\n' \"$@\" > \"$out.tmp\"\n"
        "printf 'env:%s\\n' \"$TROVEX_SAMPLE\" >> \"$out.tmp\"\n"
        "mv \"$out.tmp\" \"$out\"\n");
    // Returning closes the file and so writes it out. It needs no execute permission, as /bin/sh
    // is started with the script as an argument.
    return path;
}

QString waitForFile(const QString& path) {
    // Polls every 50 ms for up to 20 seconds and keeps the event loop running meanwhile. A file
    // that never comes gives a null string, so the caller's comparison fails.
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path) && t.elapsed() < 20000) QTest::qWait(50);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

TEST(DiaStartProcess, FieldsComeFromTheUrl) {
    struct Case {
        QString url;
        QString program;
        QString command;
        QStringList rows;
    };
    // After "vek:?" the parts are split at semicolons: program, command, then key=value pairs. The
    // second address has no such part and gives empty fields and no rows.
    const Case cases[] = {
        {"vek:?/usr/bin/app;run;file=/tmp;mode=fast", "/usr/bin/app", "run", {"file", "mode"}},
        {"vek://host/path", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        DiaStartProcess dialog(nullptr);
        // The fields do not exist before setupGui(), so it must come before any access to them.
        EXPECT_EQ(dialog.edProgram, nullptr);
        dialog.setupGui(fromUrl(c.url));
        EXPECT_EQ(dialog.vekType(), "DiaStartProcess");
        EXPECT_EQ(dialog.edProgram->text(), c.program);
        EXPECT_EQ(dialog.edCommand->text(), c.command);
        QStringList rows;
        // Each value field carries its parameter's key as its object name, which is how the rows
        // are recognised.
        for (const auto& edit : dialog.paramEdits) rows << edit->objectName();
        EXPECT_EQ(rows, c.rows);
        // The header row is always there.
        EXPECT_NE(dialog.findChild<QWidget*>("vek.parameter.add"), nullptr);
    }
}

TEST(DiaStartProcess, AddRefusesADuplicateNameButNotOtherCase) {
    DiaStartProcess dialog(nullptr);
    dialog.setupGui(fromUrl("vek:?/bin/app;run;file=/tmp"));
    auto* add = qobject_cast<QPushButton*>(dialog.findChild<QWidget*>("vek.parameter.add"));
    ASSERT_NE(add, nullptr);

    // The warning follows the answer; the answer's timer arms the one that ends it.
    auto warned = std::make_shared<std::shared_ptr<vektest::ModalSeen>>();
    // The inner pointer is filled only when the callback runs, so the test and the callback share
    // one holder for it. Arming the second answer earlier could let it end the name input instead
    // of the warning.
    auto asked = vektest::endModalLater([warned](QWidget* w) {
        auto* input = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(input, nullptr);
        *warned = vektest::endModalLater(QString());
        input->setTextValue("file");
        input->accept();
    });
    // Returns after both boxes are closed, so the results can be read straight away.
    add->click();
    EXPECT_TRUE(asked->seen);
    ASSERT_NE(*warned, nullptr);
    EXPECT_TRUE((*warned)->seen);
    EXPECT_EQ((*warned)->title, "Error");
    EXPECT_TRUE((*warned)->text.contains("name of Parameter ist not unique !"))
        << (*warned)->text.toStdString();
    EXPECT_EQ(dialog.paramEdits.size(), 1u);

    answerName("File");
    add->click();
    ASSERT_EQ(dialog.paramEdits.size(), 2u);
    // The blanks around the value are trimmed when the result is built.
    dialog.paramEdits[1]->setText("  x.txt ");
    // File comes before file although it was added later: the items are sorted by key, and upper
    // case goes first.
    EXPECT_EQ(keys(dialog.fromGUI()), (QStringList{"File=x.txt", "file=/tmp"}));

    // A cancelled or empty name adds nothing.
    answerName("");
    add->click();
    EXPECT_EQ(dialog.paramEdits.size(), 2u);
}

TEST(DiaStartProcess, RemovedRowIsGoneFromTheResult) {
    DiaStartProcess dialog(nullptr);
    dialog.setupGui(fromUrl("vek:?/bin/app;run;a=1;b=2;c=3"));
    dialog.show();
    const auto removers = dialog.findChildren<QPushButton*>("vek.parameter.remove");
    ASSERT_EQ(removers.size(), 3);
    // The parent of the value field is the row itself. The QPointer shows when it has been
    // deleted.
    QPointer<QWidget> row(dialog.findChild<vek::XLineEdit*>("b")->parentWidget());
    QTest::mouseClick(removers[1], Qt::LeftButton);
    // At once: the field no longer counts, even before its row is deleted.
    EXPECT_EQ(keys(dialog.fromGUI()), (QStringList{"a=1", "c=3"}));
    // The row is deleted later from the event loop, as its own button is still handling the click.
    // The wait lets that loop run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return row.isNull(); }, 10000));
    EXPECT_EQ(dialog.paramEdits.size(), 2u);
    EXPECT_EQ(keys(dialog.fromGUI()), (QStringList{"a=1", "c=3"}));
}

TEST(DiaStartProcess, ResultCarriesTheEditedFields) {
    DiaStartProcess dialog(nullptr);
    dialog.setupGui(fromUrl("vek:?/bin/app;run;file=/tmp"));
    dialog.edProgram->setText(" /bin/other ");
    dialog.edCommand->setText("go");
    // Variables are separated by semicolons, in the same key=value form as in the address.
    dialog.edEnv->setText("TROVEX_A=1;TROVEX_B=two");
    const vek::XProgramStraight program = dialog.fromGUI();
    EXPECT_EQ(program.getCmd().getProgram(), "/bin/other");
    EXPECT_EQ(program.getCmd().getCommand(), "go");
    const vek::XRecord env = program.getRecEnv();
    EXPECT_EQ(env.getString("TROVEX_A", ""), "1");
    EXPECT_EQ(env.getString("TROVEX_B", ""), "two");
    // The process environment comes first.
    EXPECT_EQ(env.getString("HOME", ""), qgetenv("HOME"));
}

TEST(DiaStartProcess, EscapeCancels) {
    vektest::CaptureLogger log;
    vek::XNode node;
    node.setType("Root");
    // Armed before the call below, which blocks until the dialog ends. The name given here is the
    // one for the screenshot.
    auto seen = vektest::endModalLater(QString(), "start_process");
    vek::XProcess* process =
        DiaStartProcess::start_or_restart_Process(nullptr, &node, "vek:?/bin/app;run;file=/tmp");
    // A cancelled dialog starts no process, and the caller has to expect null.
    EXPECT_EQ(process, nullptr);
    EXPECT_TRUE(seen->seen);
    EXPECT_TRUE(seen->text.contains("Program:"));
    EXPECT_TRUE(seen->text.contains("Environment:"));
    EXPECT_FALSE(vektest::isBlank(seen->image));
    log.flush();
    EXPECT_TRUE(log->contains("DiaStartProcess::start_or_restart_Process, PROCESS_CANCEL"));
    // The bounds went to the dialog's own node.
    EXPECT_NE(node.query("Dialog"), nullptr);
}

TEST(DiaStartProcess, StartsTheEditedProgram) {
    QTemporaryDir dir;
    const QString script = writeScript(dir);
    const QString out = dir.filePath("out.txt");
    vek::XNode node;
    node.setType("Root");
    auto seen = vektest::endModalLater([&](QWidget* w) {
        auto* dialog = dynamic_cast<DiaStartProcess*>(w);
        ASSERT_NE(dialog, nullptr);
        // The address holds just a placeholder for out. The report can turn up at the real path
        // only if the edited field was used.
        dialog->paramEdits[0]->setText(out);
        dialog->edEnv->setText("TROVEX_SAMPLE=edited");
        processButton(w, "Start new Process")->click();
    });
    // Held in a QPointer, so that it reads as null and does not dangle if the process object is
    // deleted.
    QPointer<vek::XProcess> process = DiaStartProcess::start_or_restart_Process(
        nullptr, &node, "vek:?/bin/sh;" + script + ";out=placeholder");
    ASSERT_TRUE(seen->seen);
    EXPECT_NE(process.data(), nullptr);
    // One argument per line: the key out arrives as --out, followed by its value. The last line
    // shows that the edited environment reached the program.
    EXPECT_EQ(waitForFile(out), "--out\n" + out + "\nenv:edited\n");
}

// Runs in a process of its own, because replacing the process ends the program that asks for it,
// which would be the test run itself.
VEK_TEST_CHILD_NOAPP(replaceProcess) {
    QApplication app(argc, argv);
    // The paths come through the environment set by the test below, as the parent created the
    // folder.
    const QString script = QString::fromLocal8Bit(qgetenv("TROVEX_TEST_SCRIPT"));
    const QString out = QString::fromLocal8Bit(qgetenv("TROVEX_TEST_OUT"));
    vek::XNode node;
    node.setType("Root");
    // Armed before the dialog opens, as the call below blocks. The dialog is looked up as the
    // active modal widget when the timer fires.
    QTimer::singleShot(200, [] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* dialog = dynamic_cast<DiaStartProcess*>(w)) {
            dialog->edEnv->setText("TROVEX_SAMPLE=replaced");
            processButton(w, "Replace Process")->click();
        }
    });
    DiaStartProcess::start_or_restart_Process(nullptr, &node,
                                              "vek:?/bin/sh;" + script + ";out=" + out);
    return 42;  // reached only when the replacement failed
}

TEST(DiaStartProcess, ReplaceRunsTheEditedProgramInThisProcess) {
    QTemporaryDir dir;
    const QString script = writeScript(dir);
    const QString out = dir.filePath("out.txt");
    QProcessEnvironment env;
    env.insert("TROVEX_TEST_SCRIPT", script);
    env.insert("TROVEX_TEST_OUT", out);
    const vektest::ChildResult r = vektest::runChild("replaceProcess", {}, env);
    // 0 is the exit code of the script, which now runs in place of the child. Had the replacement
    // failed, the child would have returned 42.
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    EXPECT_EQ(waitForFile(out), "--out\n" + out + "\nenv:replaced\n");
}

TEST(DiaXmlShowSimple, ShowsTheNodeAndCloses) {
    vek::XNode root;
    root.setType("Root");
    root.setString("name", "a&b");
    root.getCreateNode("Child", "one");
    vek::XNode single;
    single.setType("Single");

    vek::DiaXmlShowSimple dialog;
    EXPECT_EQ(dialog.vekType(), "DiaXmlShowSimple");
    dialog.setShowNode(&single);
    EXPECT_TRUE(dialog.getTextEdit()->toPlainText().contains("Single"));
    // A second call on the same dialog replaces the node on display, and the text then shows the
    // type of the root and of its child.
    dialog.setShowNode(&root);
    const QString text = dialog.getTextEdit()->toPlainText();
    EXPECT_TRUE(text.contains("Root"));
    EXPECT_TRUE(text.contains("Child"));
    dialog.resize(500, 300);
    // Shown without exec(), so the test goes on and can press the button itself.
    dialog.show();
    const QImage image = vektest::grabScreen(&dialog, "xml_show");
    EXPECT_FALSE(vektest::isBlank(image));
    QPushButton* close = processButton(&dialog, "close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->shortcut(), QKeySequence("Alt+C"));
    close->click();
    // The dialog object lives on the stack and is still there, so closing shows as no longer being
    // visible.
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
