// The configuration actions of the main window: the configuration dialog and the language
// editor.
#include "gui/WinFinder.h"

#include "vek/inline/Logger_inline.h"

namespace trovex {

bool WinFinder::on_config() {
    vek::logWarningF("WinFinder_config::on_config, the configuration dialog is not built yet");
    return false;
}

void WinFinder::on_lang_editor() {
    vek::logWarningF("WinFinder_config::on_lang_editor, the language editor is not built yet");
}

}  // namespace trovex
