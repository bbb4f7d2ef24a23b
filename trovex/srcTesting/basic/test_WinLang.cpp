// The context "winLang": the language editor over the language tree loaded at start. The key
// "file" is required by its usage but its value is not read.
#include "AppWindowContexts.h"

#include "gui/lang/WinLang.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/TestGuiContext.h"
#include "vek/plind/XTools.h"

#include <cstdint>

namespace testTrovex {

int buildLangWindow(vek::KernelGUI& kernel, std::unique_ptr<trovex::WinLang>& out) {
    out.reset();
    kernel.addMustHaveKeys(QStringLiteral("file"));
    if (!kernel.checkKeys())
        return kernel.showExample(QStringLiteral("--file /tmp/myLang.xml"), {});
    vek::XNode* table = vek::XTools::nGUI;
    if (table == nullptr) VEK_NULL_FATAL("nLang == NULL");

    out = std::make_unique<trovex::WinLang>();
    out->set_lang_root(table);
    // It lives with the context, not until its close.
    out->setDeleteOnClose(false);
    out->setBounds(1970, 50, 800, 500);
    out->listenerFirstShown += [](std::uint64_t micros) {
        vek::logDebugF("needed $ sec for the gui", vek::formatMicrosecond_as_Sec(micros));
    };
    return 0;
}

namespace {

int winLang(vek::KernelGUI& kernel) {
    std::unique_ptr<trovex::WinLang> win;
    const int built = buildLangWindow(kernel, win);
    if (built != 0) return built;
    win->show();
    return kernel.execute();
}

vek::TestGuiContextAdder registerLang(&winLang, QStringLiteral("winLang"), QString());

}  // namespace

}  // namespace testTrovex
