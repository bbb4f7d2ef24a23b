/*
 * Tries out the file dialog from a small test window: a label for the result above a row of
 * buttons, each opening the dialog with other filters or previews. A context goes through
 * runWindow, which creates the window, lets a setup function call build() and add the buttons,
 * then shows it and runs the loop. A click fetches the window's test node, hands a child of it to
 * the dialog and passes the chosen path to show_result().
 */
#include "SelectFileContexts.h"

#include "PreviewXYZ.h"
#include "dialogs/DiaSelectFile.h"

#include "vek/Environment.h"
#include "vek/FileTools.h"
#include "vek/XNode.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/TestGuiContext.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanel.h"

#include <QSizePolicy>
#include <QStringList>

namespace testTrovex {

namespace {

const QString kAnyFiles = QStringLiteral("Any files (*)");
const QString kImageFiles = QStringLiteral("Image files (*.png *.gif *.jpg *.svg *.bmp)");
const QString kMultiStatic = QStringLiteral("Multi Filter, static version");

// The long form appends *.nas, *.pc and *.ses to the same list.
QString textFiles(bool more) {
    return more ? QStringLiteral(
                      "Text files (*.txt *.cpp *.h *.c *.hpp *.html *.xml *.nas *.pc "
                      "*.ses)")
                : QStringLiteral("Text files (*.txt *.cpp *.h *.c *.hpp *.html *.xml)");
}

// Passes a null test node on as null, so the button handlers need no check of their own.
vek::XNode* childOf(vek::XNode* nodeTest, const QString& type) {
    return nodeTest == nullptr ? nullptr : nodeTest->getCreateNode(type, QString());
}

QString openCustom(vek::XNode* nodeTest) {
    const QString type = QStringLiteral("DiaSelectFile-xyz");
    // query() does not create the node, which is how a first run is recognised. Creating it at
    // once would hide that, and the start path below would either never be set or replace a stored
    // one on each call.
    vek::XNode* node = nodeTest == nullptr ? nullptr : nodeTest->query(type);
    if (node == nullptr && nodeTest != nullptr) {
        node = nodeTest->getCreateNode(type, QString());
        // The first run starts in the developer's data folder when VEKPATH names one.
        if (vek::hasEnv(QStringLiteral("VEKPATH")))
            node->setString(QStringLiteral("path"),
                            vek::ensureNativePath(
                                vek::replaceEnv(QStringLiteral("$(VEKPATH)/source/vek/data/"))));
    }
    trovex::DiaSelectFile dia;
    dia.setup(node);
    // The dialog is local to this call, so each call adds a freshly created preview to it.
    dia.addPreview(new testPlind::diaSelImageExtendedPlugin_Test::PreviewXYZ());
    dia.setNameFilters({QStringLiteral("XYZ files (*.xyz)"), kAnyFiles});
    return dia.getSelectedFile();
}

// The window lives on this stack frame until the loop ends. The button handlers hold a plain
// pointer to it, so it must not go away earlier.
int runWindow(vek::KernelGUI& kernel, void (*setup)(WinSelectFileTest&, vek::KernelGUI&)) {
    WinSelectFileTest win;
    setup(win, kernel);
    win.show();
    return kernel.execute();
}

// A lambda without captures fixes the setup function, which gives the plain one-argument form the
// registration takes.
vek::TestGuiContextAdder registerPluginTest(
    [](vek::KernelGUI& kernel) { return runWindow(kernel, &setupPluginTest); },
    QStringLiteral("dialogs.selectFile.pluginTest"), QString());
vek::TestGuiContextAdder registerSelFile(
    [](vek::KernelGUI& kernel) { return runWindow(kernel, &setupSelFile); },
    QStringLiteral("dia.selFile"), QString());

}  // namespace

WinSelectFileTest::WinSelectFileTest() : vek::XTestWindow(nullptr, Qt::WindowFlags()) {}

WinSelectFileTest::~WinSelectFileTest() = default;

// Has to run before buttons are added or a result is shown: labelResult and rowButtons are null
// until then.
void WinSelectFileTest::build(vek::KernelGUI& kernel) {
    setTestingStandard(kernel, true, QString(), true, QString());
    vek::XMainPanel* content = createContentPanel(true);
    labelResult = content->createLabel(QStringLiteral("file"), false);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    // The label takes the spare space, which leaves the button row below it at its own height.
    labelResult->setSizePolicy(policy);
    rowButtons = content->createPanelHorizontal(false);
}

void WinSelectFileTest::show_result(const QString& path) {
    // The dialog's empty path stands for a cancelled selection, so an earlier result is replaced
    // in that case too.
    labelResult->setText(path.isEmpty() ? QStringLiteral("CANCELLED SELECTION") : path);
}

void setupPluginTest(WinSelectFileTest& win, vek::KernelGUI& kernel) {
    win.build(kernel);
    vek::XPanel* row = win.rowButtons;
    // Handlers run long after this function has returned, so they copy this pointer instead of
    // referring to a local variable.
    WinSelectFileTest* w = &win;
    *row->createButton(QStringLiteral("open file (standard)"), kMultiStatic) = [w]() {
        // The node is fetched on each click, not once during set-up.
        vek::XNode* node =
            childOf(w->getNodeTest(), QStringLiteral("XFileDialogMultiPreview.multiFilter"));
        w->show_result(trovex::DiaSelectFile::selectFile(
            node, QStringList{textFiles(true), kImageFiles, kAnyFiles}));
    };
    *row->createButton(QStringLiteral("open file (CUSTOM)"), kMultiStatic) = [w]() {
        w->show_result(openCustom(w->getNodeTest()));
    };
    row->createSpacer();
    *row->createButton(QStringLiteral("&end"), QString()) = [w]() { w->close(); };
    win.setBounds(50, 50, 600, 400);
}

void setupSelFile(WinSelectFileTest& win, vek::KernelGUI& kernel) {
    win.build(kernel);
    vek::XPanel* row = win.rowButtons;
    WinSelectFileTest* w = &win;
    // The three buttons share this child node, unlike the plug-in window, where each button has
    // its own. The handlers capture the name by value as it is gone once set-up returns.
    const QString child = QStringLiteral("DiaSelectFile");
    *row->createButton(QStringLiteral("&1 open file"), kMultiStatic) = [w, child]() {
        w->show_result(trovex::DiaSelectFile::selectFile(
            childOf(w->getNodeTest(), child),
            QStringList{kAnyFiles, kImageFiles, textFiles(true)}));
    };
    *row->createButton(QStringLiteral("&2 open file"),
                       QStringLiteral("Simple Filter, static version")) = [w, child]() {
        w->show_result(
            trovex::DiaSelectFile::selectFile(childOf(w->getNodeTest(), child), kAnyFiles));
    };
    *row->createButton(QStringLiteral("&3 open file"),
                       QStringLiteral("Multi Filter, CUSTOM version")) = [w, child]() {
        // Does step by step, on a dialog object, what the first button leaves to the static
        // function; its text filter is the short list.
        trovex::DiaSelectFile dia;
        dia.setup(childOf(w->getNodeTest(), child));
        dia.setNameFilters({kAnyFiles, kImageFiles, textFiles(false)});
        w->show_result(dia.getSelectedFile());
    };
    row->createSpacer();
    *row->createButton(QStringLiteral("&end"), QString()) = [w]() { w->close(); };
    win.setBounds(50, 50, 600, 400);
}

}  // namespace testTrovex
