#pragma once
// The panel that shows two widgets with a divider bar between them.
#include "vek/plind/XPanel.h"

namespace vek {

class VEK_PLIND_EXPORT XPanelOldSplit : public XPanel {
    Q_OBJECT
public:
    // flagVert: the two widgets side by side.
    explicit XPanelOldSplit(bool flagVert = true);
    ~XPanelOldSplit() override;
};

}  // namespace vek
