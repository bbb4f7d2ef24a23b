#pragma once
// Runs the framework control dialog (XDiaVekControl) and applies its settings.
#include "vek/plind/PlindExport.h"

class QWidget;

namespace vek {

class VEK_PLIND_EXPORT VekControl {
public:
    VekControl() = delete;
    // Runs the dialog over the parent and, when it is accepted, applies and stores its
    // settings; a changed style, language or font scale offers a restart.
    static void showControl(QWidget* parent);
};

}  // namespace vek
