#include "vek/plind/XPanelTypeEditors.h"

namespace vek {

XPanelTypeEditors::XPanelTypeEditors(bool vertical) : XPanel(vertical) {}

XPanelTypeEditors::~XPanelTypeEditors() = default;

}  // namespace vek
