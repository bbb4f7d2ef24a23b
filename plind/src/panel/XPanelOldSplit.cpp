/*
 * Puts its children side by side for flagVert, otherwise one above another.
 */
#include "vek/plind/XPanelOldSplit.h"

namespace vek {

XPanelOldSplit::XPanelOldSplit(bool flagVert) : XPanel(flagVert ? Qt::Horizontal : Qt::Vertical) {}

XPanelOldSplit::~XPanelOldSplit() = default;

}  // namespace vek
