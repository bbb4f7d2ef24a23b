#pragma once
#include "vek/plind/PlindExport.h"

#include <QString>

namespace vek {

class VEK_PLIND_EXPORT XClipboard {
public:
    XClipboard() = delete;
    // Onto the system clipboard (not the selection).
    static void setText(const QString& text);
};

}  // namespace vek
