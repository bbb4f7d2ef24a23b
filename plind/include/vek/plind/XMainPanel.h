#pragma once
// The content panel every window base gives its window; named "XMainPanel".
#include "vek/plind/XPanel.h"

namespace vek {

class VEK_PLIND_EXPORT XMainPanel : public XPanel {
    Q_OBJECT
public:
    explicit XMainPanel(QLayout* layout);
    explicit XMainPanel(bool vertical);
    ~XMainPanel() override;
};

}  // namespace vek
