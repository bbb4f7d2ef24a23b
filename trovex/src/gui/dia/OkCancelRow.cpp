/*
 * Builds the two closing buttons but connects neither: the caller gets both back and must attach
 * its own handlers.
 */
#include "gui/dia/OkCancelRow.h"

#include "vek/plind/XButton.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XTools.h"

#include <QIcon>

namespace trovex {

OkCancelRow create_ok_cancel_row(vek::XPanel* panel, bool translated) {
    auto text = [translated](const char* s) {
        const QString plain = QString::fromLatin1(s);
        // With translated false the labels remain the plain English words, whatever language the
        // program runs in.
        return translated ? vek::xt(plain) : plain;
    };
    vek::XPanel* row = panel->createPanelHorizontal(false);
    OkCancelRow out;
    out.ok =
        row->createButton(QIcon(QStringLiteral(":/res/icons/apply-ok.svg")), text("OK"), QString());
    out.cancel = row->createButton(QIcon(QStringLiteral(":/res/icons/apply-cancel.svg")),
                                   text("Cancel"), QString());
    row->createSpacer();
    return out;
}

}  // namespace trovex
