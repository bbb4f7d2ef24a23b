// The status bar of the main window and the shift control: Control + a key over a file in the
// folder tree shows it in the hex preview, with Shift in the text preview.
#include "gui/WinFinder.h"
#include "gui/config/WinFinderConfig.h"

#include "vek/plind/KernelGUI.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XStatusBar.h"
#include "vek/plind/XTools.h"

#include "vek/FormatHelpers.h"
#include "vek/GuiThread.h"
#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"

#include <QPointer>

namespace trovex {

// Must run before the first status text, since texts that arrive while statusLabel is null are
// dropped. A second call leaves the existing label in place.
void WinFinder::setup_status_bar() {
    if (statusLabel != nullptr) {
        vek::logDebugF("WinFinder_status_bar::setup_status_bar, already set !");
        return;
    }
    statusLabel = new FigureLabel();
    statusLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Stretch 1 lets the label take the free width of the bar, so the centred text sits in the
    // middle of it.
    statusBar->addWidget(statusLabel, 1);
    statusBar->setVisible(config.flagStatusBar);
}

QString WinFinder::status_text(const QFileInfo& file) {
    if (file.isDir()) return QStringLiteral("[%1]").arg(file.absoluteFilePath());
    return QStringLiteral("%1  ( %2 )")
        .arg(file.absoluteFilePath(), vek::formatBytes(static_cast<double>(file.size())));
}

void WinFinder::set_status_bar_file(QWidget* widget, const QFileInfo& file) {
    set_status_bar_text(widget, status_text(file));
}

// Climbs from the widget itself through its parents and hands the text to each WinFinder on the
// way, so a panel need not know its window. A null widget, or one outside such a window, changes
// nothing.
void WinFinder::set_status_bar_text(QWidget* widget, const QString& text, const QString& toolTip) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        auto* win = dynamic_cast<WinFinder*>(w);
        if (win == nullptr) continue;
        QPointer<WinFinder> guard(win);
        vek::qt::run_in_Gui_Thread(
            [guard, text, toolTip]() {
                // Checked when the call runs, as the window may have been deleted since it was
                // queued.
                if (!guard || guard->statusLabel == nullptr) return;
                guard->statusLabel->setText(text);
                guard->statusLabel->setToolTip(toolTip);
            },
            0);
    }
}

// Brings the windows that are already open in line with the flag, which setup_status_bar reads
// only once.
void WinFinder::apply_status_bar_flag() {
    for (vek::AbstractWindow* w : vek::XTools::getAbstractWindows(false, false)) {
        auto* win = dynamic_cast<WinFinder*>(w);
        if (win != nullptr && win->statusBar != nullptr)
            win->statusBar->setVisible(config.flagStatusBar);
    }
}

}  // namespace trovex
