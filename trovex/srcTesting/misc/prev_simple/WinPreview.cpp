/*
 * Joins a folder tree and a preview container in one window and connects them in both directions.
 * A selection in the tree picks a preview and opens the file in it; a double click in the folder
 * preview goes back to the tree as a selection. Splitter position, header switch and tree state
 * are read from the window's node during setUp and written back to it later. The standard set-up
 * comes before setUp, which ends fatally when the window has no node.
 */
#include "WinPreview.h"

#include "dir/AbstractPreviewDir.h"
#include "gui/panPreview/XContainerPreviews.h"

#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/FormatHelpers.h"
#include "vek/QtConversions.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/Preview.h"
#include "vek/plind/TestGuiContext.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTreeViewFiles.h"

#include <QSizePolicy>

namespace testPlind {
namespace showPreview {

namespace {

const QString kSplitter = QStringLiteral("splitter");
const QString kHeader = QStringLiteral("header");

}  // namespace

WinPreview::WinPreview() : vek::XTestWindow(nullptr, Qt::WindowFlags()) {}

WinPreview::~WinPreview() { vek::logDebugF("WinPreview::~WinPreview"); }

void WinPreview::setUp(const QString& select, const QString& openDir) {
    // The tree pointer doubles as the mark that the content exists. A second call returns here,
    // and its select and openDir have no effect.
    if (treeView != nullptr) return;
    vek::XNode* nodeWindow = getNodeWin();
    if (nodeWindow == nullptr) VEK_NULL_FATAL(QStringLiteral("nWin == NULL"));
    // The tree's state and the header switch live in this child node, while the splitter writes to
    // the window's node directly.
    vek::XNode* nodeTree = nodeWindow->getCreateNode(QStringLiteral("XTreeView"), QString());

    vek::XMainPanel* content = createContentPanel(true);
    previews = new trovex::XContainerPreviews();
    // Has to come before the folder preview is looked up further down, where a null answer is
    // fatal.
    previews->addStandardPreviews();
    treeView = new vek::XTreeViewFiles();
    // Sorted as the main window's tree: the header's default indicator (column 0, descending)
    // gives folders first, each group by name.
    treeView->setSortingEnabled(true);

    vek::XSplitter* splitter = content->createSplitter(true, treeView, previews, true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    splitter->setSizePolicy(policy);
    // Restores the saved position; the "&end" button writes it back under the same key.
    splitter->nodeToState(nodeWindow, kSplitter);

    vek::XTreeViewFiles* tree = treeView;
    trovex::XContainerPreviews* box = previews;
    // The handler captures the local pointers and not this, so it depends on the two widgets
    // alone.
    tree->listenerFileSelected = [box](const QFileInfo& file) {
        vek::logDebugF("WinPreview::setUp,treeView->listenerSelectedFile, fi:<<<$>>>",
                       vek::qt::toString(file));
        vek::Preview* preview = nullptr;
        // Folders are tested before the extension is looked at, so a folder named "photos.zip"
        // goes to the folder preview. With no such preview the current page stays as it is.
        if (file.isDir()) {
            preview = box->previewDirectory();
            if (preview == nullptr) return;
        } else {
            preview = box->previewByExtension(vek::getFileExtension(file.fileName(), true));
            // An extension without a preview of its own falls back to the default one.
            if (preview == nullptr) preview = box->defaultPreview();
        }
        // The file is opened before its page is brought to the front, so the earlier page stays
        // current until open_file returns.
        preview->open_file(file);
        box->setCurrentWidget(preview->widget_preview());
    };

    trovex::AbstractPreviewDir* previewDir = previews->previewDirectory();
    if (previewDir == nullptr) VEK_NULL_FATAL(QStringLiteral("previewDir == NULL"));
    previewDir->listenerMouseOver = [](const QFileInfo& entry) {
        vek::logDebugF("WinPreview::setUp, hoover:$", vek::qt::toString(entry));
    };
    previewDir->listenerContextMenu += [](const QFileInfo& entry) {
        vek::logDebugF("WinPreview::setUp, context menu:$", vek::qt::toString(entry));
    };
    previewDir->listenerDoubleClick = [tree](const QFileInfo& entry) {
        vek::logDebugF("WinPreview::setUp, doubleClick:$", vek::qt::toString(entry));
        vek::logDebugF("WinPreview::onDoubleClick_rightSide, <<<$>>>", vek::qt::toString(entry));
        tree->selectFile(entry.absoluteFilePath(), true);
    };
    tree->listenerFileEntered = [](const QFileInfo&) {};

    vek::XPanel* row = content->createPanelHorizontal(false);
    row->createButton(QStringLiteral("get sel"), QString())->listenerClicked = [tree]() {
        vek::XBox::info(tree, QStringLiteral("Info"), vek::qt::toString(tree->selectedFile()));
    };
    vek::XCheckBox* header =
        row->createCheckBox(kHeader, nodeTree->getBool(kHeader, false), QString());
    // The switch is stored at each change and not at the close, so the node and the visible header
    // stay in step.
    header->listenerChecked = [tree, nodeTree](bool on) {
        nodeTree->setBool(kHeader, on);
        tree->showHeaderDetails(on);
    };
    row->createSpacer();
    row->createButton(QStringLiteral("&end"), QString())->listenerClicked = [this, splitter,
                                                                             nodeWindow]() {
        // The splitter is stored before close() runs, while the window is still open. The tree's
        // state follows in the close listener.
        splitter->stateToNode(nodeWindow, kSplitter);
        close();
    };

    // The check box got its first value before its listener was attached, so the stored setting
    // has to be applied to the tree by hand.
    tree->showHeaderDetails(nodeTree->getBool(kHeader, false));
    tree->restoreStates(nodeTree);

    // The start position is chosen when the window first appears, with both paths captured as
    // copies because the references end with setUp. Given select "/tmp/a.txt" and openDir "/home",
    // the file is selected and openDir is ignored; the root is expanded when both are empty.
    listenerFirstShown = [tree, select, openDir](std::uint64_t micros) {
        vek::logDebugF("WinPreview::setUp, win appeared within $ sec",
                       vek::formatMicrosecond_as_Sec(micros));
        if (!select.isEmpty()) {
            tree->selectFile(select, true);
        } else if (!openDir.isEmpty()) {
            tree->openDir(openDir);
        } else {
            tree->expandRoot();
        }
    };
    // Tied to the close itself, so the tree's state is saved whether the button or the window
    // frame ended it.
    listenerClosed += [tree, nodeTree]() { tree->saveStates(nodeTree); };
}

std::unique_ptr<WinPreview> buildWinPreview(vek::KernelGUI& kernel) {
    kernel.addOptionalKeys(QStringLiteral("select,openDir"));
    // An absent key gives an empty text, which the first-shown listener takes as not requested.
    const QString select = kernel.getStringExt(QStringLiteral("select"), QString());
    const QString openDir = kernel.getStringExt(QStringLiteral("openDir"), QString());
    auto win = std::make_unique<WinPreview>();
    win->setTestingStandard(kernel, true, QString(), true, QString());
    win->setUp(select, openDir);
    win->setBounds(50, 50, 840, 600);
    return win;
}

namespace {

int dirPreviewSimple(vek::KernelGUI& kernel) {
    std::unique_ptr<WinPreview> win = buildWinPreview(kernel);
    win->show();
    // The window must stay alive while the loop runs, because its handlers use its widgets. It is
    // destroyed once the loop has ended and the result is kept.
    const int result = kernel.execute();
    win.reset();
    return result;
}

vek::TestGuiContextAdder registerDirPreviewSimple(&dirPreviewSimple,
                                                  QStringLiteral("misc.dir_preview_simple"),
                                                  QString());

}  // namespace

}  // namespace showPreview
}  // namespace testPlind
