#pragma once
// The "Logger" tab of the control dialog: one check box per level bit of the logger,
// started from the logger's current mask. The event level's box announces its state at once
// through the dialog's property store as "QEVENT".
#include "vek/plind/PlindExport.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XProperties.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vek {

class VEK_PLIND_EXPORT PanelLogger : public XPanel {
public:
    struct LevelItem {
        std::uint32_t bit = 0;
        QString name;
        bool checked = false;
    };

    PanelLogger();
    ~PanelLogger() override;

    void setup(XProperties<QString>* properties);

    std::vector<LevelItem> levels;
};

}  // namespace vek
