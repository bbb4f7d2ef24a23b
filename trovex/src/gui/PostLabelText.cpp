/*
 * Passes a text to the GUI thread, where a QPointer tells whether the label still exists.
 */
#include "gui/PostLabelText.h"

#include "vek/GuiThread.h"
#include "vek/plind/XLabel.h"

#include <QPointer>

namespace trovex {

void postLabelText(vek::XLabel* label, const QString& text) {
    QPointer<vek::XLabel> guard(label);
    vek::qt::run_in_Gui_Thread(
        [guard, text]() {
            if (guard) guard->setText(text);
        },
        0);
}

}  // namespace trovex
