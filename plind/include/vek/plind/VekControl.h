#pragma once
// The framework control dialog (log mask, event debugging, font scale, language, style). So
// far only what the windows call; until the dialog exists, showControl writes one INFO line.
#include "vek/plind/PlindExport.h"

class QWidget;

namespace vek {

class VEK_PLIND_EXPORT VekControl {
public:
    VekControl() = delete;
    // Runs the dialog over the parent and applies its settings.
    static void showControl(QWidget* parent);
};

}  // namespace vek
