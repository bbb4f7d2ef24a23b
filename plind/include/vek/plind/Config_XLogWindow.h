#pragma once
// The look of the log window's rows: colours by log level (dark or standard palette), the
// time format, the row geometry and the font; stored in the "LogWindow" node.
#include "vek/plind/PlindExport.h"

#include <QColor>
#include <QString>

namespace vek {

class XNode;

struct VEK_PLIND_EXPORT Config_XLogWindow {
    // Slots 0-11 foregrounds and 12-23 backgrounds by level, 24/25 the thread marker, 27 the
    // selected row's background, 28/29 the row under the mouse, 31 the background pen, 32
    // the view's background.
    static constexpr int COLOR_SLOTS = 33;

    // The defaults, with the palette of the style in force.
    Config_XLogWindow();

    // Writes the geometry, font and time format (not the colours) into the node's children
    // "RendererLine" and "FormatTime".
    void toXNode(XNode* node) const;

    void setup_colors_dark();
    void setup_colors_normal();

    QColor colors[COLOR_SLOTS];
    char timeFormat[256];             // strftime format
    unsigned int afterComma = 2;      // 0 nothing, 1 milliseconds, 2 microseconds
    unsigned int textOffset = 14;     // row top to text origin, pixels
    unsigned int lineHeight = 18;     // pixels
    QString fontFamily = QStringLiteral("Courier new");
    unsigned int fontHeight = 11;     // points
};

}  // namespace vek
