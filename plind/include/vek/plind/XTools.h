#pragma once
// Static GUI utilities of the framework: text forms of toolkit values, screens and input,
// hand-over to the GUI thread, configuration and cache folders, translation, fonts, colours
// and style sheets, desktop integration. The members are defined in plind/src/xtools/, one
// source file per group.
#include "vek/plind/PlindExport.h"

#include <QString>

namespace vek {

class VEK_PLIND_EXPORT XTools {
public:
    XTools() = delete;

    // ---- Text forms for logs and event names ----

    // ---- Screen, input, GUI-thread and application helpers ----

    // ---- Configuration and cache folders ----

    // ---- Translation and language file ----

    // ---- Fonts ----

    // ---- Colours, style sheets and flashing ----

    // ---- Widgets and panels ----

    // ---- Desktop integration, images and small dialogs ----
};

}  // namespace vek
