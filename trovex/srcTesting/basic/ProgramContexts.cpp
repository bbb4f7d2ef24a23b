/*
 * Opens single windows and dialogs of the application without its main program, each under a
 * context name registered at start-up. The two window contexts build their window, show it and
 * stay in the kernel's loop until that ends. The three dialog contexts call a static function that
 * returns the answer, log it and return 0 without entering the loop. The program list and the
 * configuration are the two that write anything back: the list when the kernel quits, the
 * configuration right after the dialog was accepted.
 */
#include "ProgramContexts.h"

#include "gui/apps/PanelProgram.h"
#include "gui/apps/WinEditorApps.h"
#include "gui/apps/XType_App.h"
#include "gui/config/DiaTrovexConfig.h"
#include "gui/config/WinFinderConfig.h"
#include "gui/dia/DiaFirstMessage.h"
#include "gui/dia/DiaHistory.h"

#include "vek/Logger.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/PlindTesting.h"
#include "vek/plind/TestGuiContext.h"
#include "vek/plind/XTools.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace testTrovex {

namespace {

// Objects at namespace scope: their constructors register the contexts during static
// initialisation, so no other code has to call them.
vek::TestGuiContextAdder registerRun(&runProgram, QStringLiteral("apps.run"), QString());
vek::TestGuiContextAdder registerEdit(&editPrograms, QStringLiteral("apps.edit"), QString());
vek::TestGuiContextAdder registerConfig(&configDialog, QStringLiteral("dia.config"), QString());
vek::TestGuiContextAdder registerFirst(&firstMessage, QStringLiteral("dia.showFirstMessage"),
                                       QString());
vek::TestGuiContextAdder registerHistory(&editHistory, QStringLiteral("dia.editHist"), QString());

// No run-state dialog at the end, every level logged.
void logEverything() {
    vek::XTools::hideVekShowState();
    vek::Logger::setLogLevelSimple(vek::SIMPLE_LOG_ALL);
}

}  // namespace

trovex::XApp sampleProgram() {
    // findExecutable searches PATH and returns an empty string when nothing is found; the fixed
    // path then keeps the record filled.
    QString path = QStandardPaths::findExecutable(QStringLiteral("zcat"));
    if (path.isEmpty()) path = QStringLiteral("/bin/zcat");
    const QString folder = QFileInfo(path).absolutePath();
    trovex::XApp app;
    app.setName(QStringLiteral("zcat"));
    app.setPath(path);
    app.setIconPath(QStringLiteral(":/trx/icons/app.svg"));
    app.setTitle(QStringLiteral("Show a compressed file"));
    app.setFlagTerminal(true);
    app.setFlagTermWinOpen(false);
    app.setArguments(QStringLiteral("a b c"));
    app.setToolTip(QStringLiteral("Alles Quatsch"));
    app.setWorkingDir(folder);
    // With zcat found as /usr/bin/zcat this gives SAMPLE_DIR="/usr/bin" SAMPLE_NAME=zcat
    // SAMPLE_MODE=demo.
    app.setEnviro(
        QStringLiteral("SAMPLE_DIR=\"%1\" SAMPLE_NAME=zcat SAMPLE_MODE=demo").arg(folder));
    return app;
}

std::unique_ptr<WinRunProgram> buildRunProgram(vek::KernelGUI& kernel) {
    auto win = std::make_unique<WinRunProgram>(nullptr);
    win->setTestingStandard(kernel, true, QString(), true, QString());
    win->panelProgram->set_app(sampleProgram());
    win->setBounds(50, 50, 800, 500);
    return win;
}

int runProgram(vek::KernelGUI& kernel) {
    logEverything();
    // Held here until the loop has returned, since the window has to outlive execute().
    const std::unique_ptr<WinRunProgram> win = buildRunProgram(kernel);
    win->show();
    return kernel.execute();
}

trovex::WinEditorApps* buildEditPrograms(vek::KernelGUI& kernel) {
    vek::XNode* node = kernel.getCreateNodeTest(QString())->getCreateNode(
        QStringLiteral("WinPrograms"), QString());
    const trovex::XType_App& types = trovex::XType_App::instance();

    // The file is set up before the load, and the load comes before the copy, so the editor starts
    // from the stored list or the defaults.
    trovex::XApp::ini_programs_file();
    bool unreadable = false;
    if (!trovex::XApp::load_programs()) {
        const QFileInfo file = trovex::XApp::programs_file();
        // A file that is simply absent leaves this false, so the defaults may be saved in its
        // place. exists() follows links and is false for a dangling one, hence the extra test for
        // a link.
        unreadable = file.exists() || file.isSymLink();
        trovex::XApp::reset_programs();
    }
    const vek::XTree copy = trovex::XApp::copy_programs();
    copy.show(types, 0, QString(), false, -1);

    // No owner is kept here: the window is already visible on return and the caller must not
    // delete it.
    auto* win = new trovex::WinEditorApps();
    win->setup(node, copy);
    win->setBounds(50, 50, 800, 500);
    win->setVisible(true);

    // The flag is captured by value because this function has long returned when the kernel quits;
    // the path is asked for again at that moment.
    kernel.listenerQuit = [unreadable] {
        const QString path = trovex::XApp::programs_file().absoluteFilePath();
        // The default list stands in for a file that could not be read: writing it over that
        // file would lose what the user had.
        if (unreadable) {
            vek::logErrorF("apps.edit, the program list '$' could not be read, not overwritten",
                           path);
            return;
        }
        if (!trovex::XApp::save_programs())
            vek::logErrorF("apps.edit, the program list '$' could not be written", path);
    };
    return win;
}

int editPrograms(vek::KernelGUI& kernel) {
    logEverything();
    // The returned pointer can be dropped, as the window needs neither showing nor deleting by its
    // caller.
    buildEditPrograms(kernel);
    return kernel.execute();
}

int configDialog(vek::KernelGUI& kernel) {
    vek::XNode* record =
        kernel.getCreateNodeTest(QString())->getCreateNode(QStringLiteral("cfg"), QString());
    trovex::WinFinderConfig cfg;
    cfg.fromNode(record);
    cfg.show(4);
    vek::logDebugF("---------------------");
    cfg = trovex::DiaTrovexConfig::edit(nullptr, cfg);
    // A thread count of 0 in the returned configuration means the dialog was cancelled. Leaving
    // here keeps the record and the stored configuration as they were, even though cfg itself is
    // already overwritten.
    if (cfg.countThreads == 0) {
        vek::logDebugF("dialog cancelled");
        return 0;
    }
    cfg.show(4);
    // The record has to receive the new values before the configuration is saved.
    cfg.toNode(record);
    vek::PlindTesting::saveConfig();
    return 0;
}

int firstMessage(vek::KernelGUI& /*kernel*/) {
    vek::XTools::lang = QStringLiteral("de");
    const std::pair<QString, trovex::DiaFirstMessage::RESULT> answer =
        trovex::DiaFirstMessage::show();
    QString text;
    switch (answer.second) {
    case trovex::DiaFirstMessage::CANCEL: text = QStringLiteral("CANCEL"); break;
    case trovex::DiaFirstMessage::OK: text = QStringLiteral("OK"); break;
    case trovex::DiaFirstMessage::OK_SAVE: text = QStringLiteral("OK_SAVE"); break;
    }
    // A cancelled dialog has no language to report. Choosing German with OK logs "sLang:OK,
    // return:de", cancelling logs "sLang:CANCEL".
    if (answer.second != trovex::DiaFirstMessage::CANCEL)
        text += QStringLiteral(", return:") + answer.first;
    vek::logDebugF("sLang:$", text);
    return 0;
}

std::vector<QString> sampleHistory() {
    return {QStringLiteral("Anna"),  QStringLiteral("Bernd"),       QStringLiteral("quorksel"),
            QStringLiteral("Clara"), QStringLiteral("fimbelwusch"), QStringLiteral("Dieter"),
            QStringLiteral("Emil"),  QStringLiteral("zappeldorn")};
}

int editHistory(vek::KernelGUI& /*kernel*/) {
    // Set before the dialog is created, so that its texts are looked up in German.
    vek::XTools::lang = QStringLiteral("de");
    const trovex::DiaHistory::Result edited = trovex::DiaHistory::edit(nullptr, sampleHistory());
    // Cancelling logs nothing, and neither does accepting an emptied list.
    if (edited.accepted) {
        for (const QString& entry : edited.list) vek::logDebugF("$", entry);
    }
    return 0;
}

}  // namespace testTrovex
