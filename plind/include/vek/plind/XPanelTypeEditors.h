#pragma once
// The panel of typed value editors: one editor per value of a description node.
#include "vek/plind/XPanel.h"

namespace vek {

class VEK_PLIND_EXPORT XPanelTypeEditors : public XPanel {
    Q_OBJECT
public:
    // A vertical box layout for true, a horizontal one for false.
    explicit XPanelTypeEditors(bool vertical = true);
    ~XPanelTypeEditors() override;
};

}  // namespace vek
