// "preview.dir": the folder preview alone, with a panel that shows its hover, select and
// double-click events; its settings live in the window node's child "PreviewDir".
#include "PreviewContexts.h"

#include "dir/PreviewDir.h"

#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/TestGuiContext.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMainPanel.h"

#include <QColor>
#include <QFileInfo>

namespace testTrovex {

namespace {

// Shows a folder preview above a small panel of text fields, in which the last hovered, selected
// and double-clicked entry can be read. The builder checks the keys and the folder, sets up window
// and preview, wires the preview's listeners to the fields and only then opens the folder.
// Settings are read from the window's node at the end of the build and written back when the
// window closes. Running and registering work as for the other preview contexts.
vek::XLineEdit* eventRow(vek::XPanel* events, const QString& label) {
    vek::XPanel* row = events->createPanelHorizontal(false);
    row->setMargins(0, 0, 0, 0);
    return row->createLabelLineEdit(label, 100, QString(), false);
}

}  // namespace

PreviewWindow buildPreviewDir(vek::KernelGUI& kernel) {
    PreviewWindow built;
    kernel.addMustHaveKeys(QStringLiteral("dir,hiddenFiles"));
    if (!kernel.checkKeys()) {
        built.code = kernel.showExample(QStringLiteral("--dir /tmp --hiddenFiles true"), QString());
        return built;
    }
    const QString path = kernel.getStringExt(QStringLiteral("dir"), QString());
    // Tests for a folder where the other builders test for a file, with the same result 4 and
    // still before any window exists.
    if (!vek::dirExists(path)) {
        vek::logErrorF("file '$' does not exist", path);
        built.code = 4;
        return built;
    }
    const bool hidden = kernel.isBool(QStringLiteral("hiddenFiles"), false);

    built.window = std::make_unique<vek::XTestWindow>(nullptr, Qt::WindowFlags());
    vek::XTestWindow* win = built.window.get();
    win->setTestingStandard(kernel, true, QString(), true, QString());
    vek::XMainPanel* content = win->createContentPanel(true);

    // Owned by built.preview from the next line on; the raw pointer serves the setters and
    // listeners of PreviewDir.
    auto* preview = new trovex::PreviewDir();
    built.preview.reset(preview);
    preview->ini();
    // Hidden files and text extensions are set ahead of open_file, so the first load already finds
    // them.
    preview->set_flag_hidden_files(hidden);
    preview->set_text_file_extensions(vek::PreviewAscii::get_text_file_extensions());
    content->add(preview->widget_preview(), true);

    vek::XPanel* events = content->createPanelVertical(false);
    events->setSpacing(0)->setMargins(0, 0, 0, 0)->setBackground(QColor(Qt::lightGray));
    events->createLabel(QStringLiteral("Events:"), false);
    vek::XLineEdit* hoover = eventRow(events, QStringLiteral("hoover"));
    vek::XLineEdit* select = eventRow(events, QStringLiteral("select"));
    vek::XLineEdit* doubleClick = eventRow(events, QStringLiteral("double click"));
    events->setSunken();

    // The listeners are in place before open_file below, so an event raised during the load is not
    // missed.
    preview->listenerWillAppear = [](vek::Preview* shown) {
        if (shown == nullptr) VEK_NULL_FATAL(QStringLiteral("preview == NULL"));
        vek::logDebugF("preview Appeared:$", shown->toString());
    };
    // Each of the three handlers writes to its own field and replaces what stood there: after
    // hovering over a.txt and then b.txt in /tmp, the field holds /tmp/b.txt.
    preview->listenerMouseOver = [hoover](const QFileInfo& entry) {
        vek::logDebugF("testPreviewDir::testPreviewDir - HOOVER");
        hoover->setText(entry.absoluteFilePath());
    };
    preview->listenerSelected = [select](const QFileInfo& entry) {
        vek::logDebugF("testPreviewDir::testPreviewDir - SELECT");
        select->setText(entry.absoluteFilePath());
    };
    preview->listenerDoubleClick = [doubleClick](const QFileInfo& entry) {
        vek::logDebugF("testPreviewDir::testPreviewDir - DOUBLE CLICK");
        doubleClick->setText(entry.absoluteFilePath());
    };
    preview->open_file(QFileInfo(path));

    vek::XPanel* row = content->createPanelHorizontal(false);
    row->createSpacer();
    row->createButton(QStringLiteral("&end"), QString())->listenerClicked = [win]() {
        win->close();
    };

    vek::XNode* nodeWin = win->getNodeWin();
    if (nodeWin == nullptr) VEK_NULL_FATAL(QStringLiteral("nWin == NULL"));
    preview->from_node(nodeWin->getCreateNode(QStringLiteral("PreviewDir"), QString()));
    // Added with += so that handlers already on the list stay. to_node is given no node here, so
    // from_node has to come first.
    win->listenerClosed += [preview]() { preview->to_node(); };
    win->setBounds(50, 50, 600, 400);
    return built;
}

namespace {

int previewDir(vek::KernelGUI& kernel) { return runPreviewWindow(kernel, buildPreviewDir(kernel)); }

vek::TestGuiContextAdder registerDir(&previewDir, QStringLiteral("preview.dir"), QString());

}  // namespace

}  // namespace testTrovex
