#include "dialogs/DiaSelectFile.h"

#include "dialogs/XFileDialogHelper.h"
#include "dir/AbstractPreviewDir.h"
#include "gui/panPreview/XContainerPreviews.h"

#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/PathTools.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/Preview.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTools.h"

#include <QEvent>
#include <QFileInfo>

#include <algorithm>

namespace trovex {

namespace {

// The path the last current-changed report left; the result of the running dialog.
QString theSelectedFile;

// Without a stored divider: at the first show the file part grows past its half, up to three
// fifths, until the toolkit's list has as much room as its side bar (so places and names read
// whole); the preview keeps the rest. A wide enough dialog stays at halves.
class FirstSplit : public QObject {
public:
    explicit FirstSplit(DiaSelectFile* dialog) : QObject(dialog), dia(dialog) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return QObject::eventFilter(watched, event);
        watched->removeEventFilter(this);
        deleteLater();
        vek::XSplitter* splitter = dia->splitter();
        const QList<int> sizes = splitter->sizes();
        if (sizes.size() != 2) return false;
        const int total = sizes[0] + sizes[1];
        const int file = std::min(dia->fileDialog()->widthWanted(), total * 3 / 5);
        if (file > sizes[0]) splitter->setSizes({file, total - file});
        return false;
    }

private:
    DiaSelectFile* dia;
};

}  // namespace

DiaSelectFile::DiaSelectFile() : vek::XDialog(nullptr), dialogFile(new XFileDialogHelper()) {}

DiaSelectFile::~DiaSelectFile() {
    for (vek::Preview* p : added) delete p;
    delete dialogFile;
}

void DiaSelectFile::setup(vek::XNode* node) {
    setNodeWin(node);
    const QString start = node == nullptr ? QString() : node->getString("path", QString());
    if (panPreview != nullptr) {
        vek::logErrorF("XFileDialogMultiPreview::setup, already setup!");
        return;
    }
    setMinimumSize(800, 500);
    vek::XMainPanel* content = createContentPanel(false);

    // A stored folder that is gone leaves the toolkit's default folder.
    if (!start.isEmpty() && QFileInfo(start).isDir()) dialogFile->setDirectory(start);
    dialogFile->setViewMode(QFileDialog::Detail);
    dialogFile->setOption(QFileDialog::DontUseNativeDialog, true);

    panPreview = new XContainerPreviews();
    splitterMain = content->createSplitter(true, dialogFile, panPreview, true);
    // Halves until the user moves the divider (a stored state wins below).
    splitterMain->setSizes({475, 475});

    dialogFile->listenerCurrentChanged += [this](const QString& p) { on_current_changed(p); };
    dialogFile->listenerDone += [this, node](int result) { on_done(result, node); };

    setBounds(50, 50, 950, 600);
    if (node == nullptr || !splitterMain->nodeToState(node, "splitter"))
        installEventFilter(new FirstSplit(this));
    if (panPreview == nullptr) VEK_NULL_FATAL("panPreview == NULL");
    panPreview->addStandardPreviews();
}

void DiaSelectFile::addPreview(vek::Preview* preview) {
    if (panPreview == nullptr) VEK_NULL_FATAL("panPreview == NULL");
    if (preview == nullptr) VEK_NULL_FATAL("preview == NULL");
    panPreview->addPreview(preview, true, true);
    if (std::find(added.begin(), added.end(), preview) == added.end()) added.push_back(preview);
}

void DiaSelectFile::setNameFilters(const QStringList& filters) {
    dialogFile->setNameFilters(filters);
}

QString DiaSelectFile::getSelectedFile() {
    // A path left by an earlier dialog is never this dialog's answer.
    theSelectedFile.clear();
    // Closing the window (or any end but Open) is a cancel, whatever the user pointed at.
    if (exec() != QDialog::Accepted) theSelectedFile.clear();
    const bool debug = vek::XTools::isDebug();
    if (!theSelectedFile.isEmpty()) {
        if (debug)
            vek::logDebugF("XFileDialogMultiPreview::getSelectedFile, selected file '$'",
                           theSelectedFile);
        return theSelectedFile;
    }
    if (debug) vek::logDebugF("XFileDialogMultiPreview::getSelectedFile, Dialog cancelled ...");
    return QString();
}

QString DiaSelectFile::selectFile(vek::XNode* node, const Configure& configure) {
    DiaSelectFile dia;
    dia.setup(node);
    configure(dia);
    return dia.getSelectedFile();
}

QString DiaSelectFile::selectFile(vek::XNode* node, const QString& filter) {
    return selectFile(node,
                      [filter](DiaSelectFile& dia) { dia.dialogFile->setNameFilter(filter); });
}

QString DiaSelectFile::selectFile(vek::XNode* node, const QStringList& filters) {
    return selectFile(node, [filters](DiaSelectFile& dia) { dia.setNameFilters(filters); });
}

void DiaSelectFile::on_current_changed(const QString& path) {
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    vek::Preview* preview = nullptr;
    if (info.isDir()) {
        preview = panPreview->previewDirectory();
        if (preview == nullptr) return;
    }
    theSelectedFile = path;
    setWindowTitle(path);
    if (!info.isDir()) {
        preview = panPreview->previewByExtension(vek::getFileExtension(path, true));
        if (preview == nullptr) preview = panPreview->defaultPreview();
        if (preview == nullptr) return;
    }
    preview->open_file(info);
    panPreview->setCurrentWidget(preview->widget_preview());
}

void DiaSelectFile::on_done(int result, vek::XNode* node) {
    if (result == QDialog::Rejected) {
        theSelectedFile.clear();
        reject();
    } else if (result == QDialog::Accepted) {
        if (node != nullptr) {
            splitterMain->stateToNode(node, "splitter");
            // Nothing pointed at: the folder stored before stays the start folder.
            if (!theSelectedFile.isEmpty())
                node->setString("path", vek::getDirPath(theSelectedFile));
        }
        accept();
    }
}

}  // namespace trovex
