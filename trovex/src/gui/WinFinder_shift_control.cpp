// Control + a key over a file in the folder tree: the file in a forced preview.
#include "gui/WinFinder.h"
#include "gui/config/WinFinderConfig.h"
#include "dir/PreviewDir.h"
#include "gui/panPreview/XContainerPreviews.h"

#include "vek/plind/KernelGUI.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/PreviewHex.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTreeViewFiles.h"

#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"

#include <QPointer>

namespace trovex {

// Shows the file under the mouse as text or as hex when a key is pressed with Control held; Shift
// as well selects text. The key listener is registered with the kernel, not with a widget, so it
// holds the window through a QPointer and does nothing once the window is gone. It asks the tree
// first and the folder preview second, and passes a file from the tree to
// on_treeView_selectFile_tree_forceView.
void WinFinder::setUp_shift_control() {
    vek::KernelGUI& kernel = vek::KernelGUI::kernelGui();
    QPointer<WinFinder> self(this);
    idShiftKeyPress = static_cast<int>(kernel.listenerKeyPress += [self]() {
        if (!self || !vek::XTools::is_modifier_control()) return;
        const QFileInfo hovered = self->treeView->current_hoover();
        if (hovered.exists()) {
            vek::logDebugF("WinFinder::setUp_shift_control, TREE-LEFT, fi:$",
                           hovered.absoluteFilePath());
            self->on_treeView_selectFile_tree_forceView(hovered);
            return;
        }
        // Over the folder preview the key only names the file; no preview is forced there.
        PreviewDir* dir = self->currentPreviewDir();
        // A folder preview behind another preview is not visible, so its file under the cursor
        // must not count.
        if (dir == nullptr || self->containerPreview->currentWidget() != dir->widget_preview())
            return;
        const QFileInfo underCursor = dir->file_under_cursor();
        if (underCursor.filePath().isEmpty()) return;
        vek::logDebugF("WinFinder_shift_control::setUp_shift_control - preview dir");
        vek::logDebugF("WinFinder_shift_control::on_treeView_selectFile_table_forceView, <<<$>>>",
                       underCursor.absoluteFilePath());
    });
    idShiftKeyRelease = static_cast<int>(kernel.listenerKeyRelease += []() {});
}

// Folders have no text or hex form and take the normal selection path.
void WinFinder::on_treeView_selectFile_tree_forceView(const QFileInfo& file) {
    if (!file.exists()) return;
    if (file.isDir()) {
        on_treeView_selectFile(file);
        return;
    }
    vek::logDebugF("WinFinder_shift_control::on_treeView_selectFile_tree_forceView, <<<$>>>",
                   file.absoluteFilePath());
    vek::PreviewHex* hex = nullptr;
    vek::PreviewAscii* text = nullptr;
    // The first preview of each kind is used; later ones are ignored.
    for (vek::Preview* p : containerPreview->previews()) {
        if (auto* ascii = dynamic_cast<vek::PreviewAscii*>(p)) {
            if (text == nullptr) text = ascii;
        } else if (auto* h = dynamic_cast<vek::PreviewHex*>(p)) {
            if (hex == nullptr) hex = h;
        }
    }
    // Both previews take part; without both the key does nothing.
    if (hex == nullptr || text == nullptr) return;
    if (vek::XTools::is_modifier_shift()) {
        // The options are set before each opening, so a changed configuration applies from the
        // next key press.
        text->set_font(vek::XTools::getMonoFont(static_cast<int>(config.fontSize)));
        text->set_ruler(config.flagRuler);
        text->set_line_info_pos(static_cast<vek::PreviewAscii::LINE_INFO_POS>(config.li_pos));
        text->set_auto_wrap(config.flagAutoWrap);
        text->open_file(file);
        containerPreview->setCurrentWidget(text->widget_preview());
    } else {
        hex->set_font_size(static_cast<int>(config.fontSizeHexView));
        hex->open_file(file);
        containerPreview->setCurrentWidget(hex->widget_preview());
    }
    // The container sits in a stack of its own, which may be showing the search results; without
    // this the preview would change unseen.
    if (stackRight->currentWidget() != containerPreview)
        stackRight->setCurrentWidget(containerPreview);
}

}  // namespace trovex
