// The configuration actions of the main window: the configuration dialog and the language
// editor.
#include "gui/WinFinder.h"

#include "dir/AbstractPreviewDir.h"
#include "gui/config/DiaTrovexConfig.h"
#include "gui/config/WinFinderConfig.h"
#include "gui/lang/WinLang.h"

#include "vek/ExitHandling.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTreeViewFiles.h"

#include <QPointer>

namespace trovex {

// Shows the modal dialog on a copy of the settings and applies the result only when it is
// accepted; every path returns false. config is replaced before the window is checked, so accepted
// settings are kept even if the window vanished while the dialog ran.
bool WinFinder::on_config() {
    // Must be read before config is overwritten, or the theme comparison further down could never
    // see a change.
    const bool darkBefore = config.flagDarkTheme;
    DiaTrovexConfig dia(this);
    dia.setup(config);
    dia.setBounds(50, 50, 600, 400);
    QPointer<WinFinder> self(this);
    if (dia.exec() != QDialog::Accepted) {
        vek::logDebugF("dia cancel");
        return false;
    }
    config = dia.get_cfg();
    config.show(0);
    if (!self) return false;

    // Switching the filter off has to remove it explicitly, since the tree would otherwise keep
    // the one set earlier.
    if (config.flagUseFilter)
        treeView->set_filter(config.filter);
    else
        treeView->remove_filter();
    treeView->setDirOnly(config.flagTreeDirOnly);
    treeView->invalidateModel();
    if (AbstractPreviewDir* dir = containerPreview->previewDirectory())
        dir->set_text_file_extensions(config.ext);

    if (config.flagDarkTheme) {
        vek::logDebugF("WinFinder_config::on_config - DARK THEME");
        vek::KernelGUI::setVekStyleNewDark();
    } else {
        vek::logDebugF("WinFinder_config::on_config - STANDARD THEME");
        vek::KernelGUI::setVekStyleNewStandard();
    }
    // The style is applied on every accept, but the cache is emptied only when the theme flips:
    // light to dark clears it, dark to dark leaves it.
    if (config.flagDarkTheme != darkBefore) {
        vek::logDebugF("THEME CHANGED !");
        vek::logDebugF("del contents of cache dir");
        vek::XTools::empty_out_cache_dir();
        vek::XTools::get_create_cache_dir();
    }
    vek::Vekron::setFontScale(int(dia.selected_scaling()));

    const auto answer = vek::XBox::ask_yes_no(
        this, QStringLiteral("Restart"),
        vek::xt(QStringLiteral(
            "Some options will work only after restart!\nDo you want to restart Trovex ?")));
    // The restart ends the run as every end does, in the kernel's quit handler: the windows
    // close first and write their histories and state into their nodes.
    if (answer == vek::XBox::YES)
        vek::XTools::run_in_gui_thread([]() { vek::XTools::reboot_program(); }, 1000);
    // The question box runs its own event loop, so the window needs a second check before its
    // members are touched.
    if (!self) return false;
    btRegEx->setVisible(true);
    apply_status_bar_flag();
    return false;
}

// Walks application node, GUI, WinLang and creates missing levels on the way; a missing
// application node is fatal.
vek::XNode* WinFinder::node_lang_editor() {
    vek::XNode* app = vek::KernelGUI::kernelGui().getCreateNodeApplication();
    if (app == nullptr) VEK_NULL_FATAL("nApp == NULL");
    return app->getCreateNode(QStringLiteral("GUI"), QString())
        ->getCreateNode(QStringLiteral("WinLang"), QString());
}

void WinFinder::on_lang_editor() {
    vek::logDebugF("WinFinder_config::on_lang_editor, current lang:$", vek::XTools::lang);
    if (WinLang::isOpen()) {
        vek::logErrorF("WinFinder_config::on_lang_editor, one instance only!");
        return;
    }
    // Leaves before a node or window is created, so a missing language root has no side effects.
    if (vek::XTools::nGUI == nullptr) return;
    vek::XNode* node = node_lang_editor();
    auto* win = new WinLang();
    win->setNodeWin(node);
    win->set_lang_root(vek::XTools::nGUI);
    win->setBounds(50, 50, 800, 500);
    win->show();
}

}  // namespace trovex
