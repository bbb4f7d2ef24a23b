/*
 * Puts the form of one program record above a button that starts it and one that closes the
 * window. The window keeps no record of its own: each start reads the form again, so edits made
 * since the last click count.
 */
#include "WinRunProgram.h"

#include "gui/apps/PanelProgram.h"
#include "gui/apps/XApp.h"

#include "vek/XProcess.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XMainPanel.h"

namespace testTrovex {

WinRunProgram::WinRunProgram(QWidget* parent) : vek::XTestWindow(parent, Qt::WindowFlags()) {
    panel = createContentPanel(true);
    panelProgram = panel->add(new trovex::PanelProgram(), false);
    panelProgram->setup();
    panel->createSpacer();

    auto* row = panel->add(new vek::XPanel(), false);
    row->set_args(Qt::Horizontal, vek::NOT_GROWABLE, vek::XPanel::QMARGINS_INVALID, -1);
    vek::XButton* exec = row->createButton(QStringLiteral("exec"), QString());
    *exec = [this] { on_exec(); };
    row->createSpacer();
    vek::XButton* end = row->createButton(QStringLiteral("End"), QString());
    *end = [this] { close(); };
}

WinRunProgram::~WinRunProgram() = default;

void WinRunProgram::on_exec() {
    vek::logDebugF("WinRunProgram::on_exec");
    // The flag is static and therefore holds for the whole process. It is set ahead of the start,
    // so the first run is traced too.
    vek::XProcess::atomicFlagDebug = true;
    trovex::XApp app = panelProgram->get_app();
    app.on_exec();
}

}  // namespace testTrovex
