// Rename and delete of a file or folder from the context menus.
#include "gui/WinFinder.h"

#include "vek/inline/Logger_inline.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTools.h"

#include <QPointer>

namespace trovex {

void WinFinder::add_modify_entries(vek::XMenu* menu, const QFileInfo& file) {
    QPointer<WinFinder> self(this);
    menu->createAction(vek::xt(QStringLiteral("Rename")), false, false, true, 200)
        ->listener.set([self, file] {
            if (self) self->rename_file(file);
        });
    menu->createAction(vek::xt(QStringLiteral("Delete")), false, false, true, 200)
        ->listener.set([self, file] {
            if (self) self->on_delete(file);
        });
}

void WinFinder::rename_file(const QFileInfo& file) {
    vek::logWarningF("WinFinder_modify::rename_file, renaming is not built yet, '$' unchanged",
                     file.absoluteFilePath());
}

void WinFinder::on_delete(const QFileInfo& file) {
    vek::logWarningF("WinFinder_modify::on_delete, deleting is not built yet, '$' unchanged",
                     file.absoluteFilePath());
}

}  // namespace trovex
