#include "gui/dia/DiaHistory.h"

#include "vek/inline/Logger_inline.h"

namespace trovex {

DiaHistory::DiaHistory(QWidget* parent) : vek::XDialog(parent) {}

DiaHistory::~DiaHistory() = default;

DiaHistory::Result DiaHistory::edit(QWidget*, const std::vector<QString>& list) {
    // The editor's dialog is not built yet: the combo box keeps its items.
    vek::logWarningF("DiaHistory::edit, the history editor is not built yet ($ entries kept)",
                     int(list.size()));
    return Result();
}

}  // namespace trovex
