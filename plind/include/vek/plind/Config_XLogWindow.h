#pragma once
// The look of the log window's rows: colours by log level (dark or standard palette), the
// time format, the row geometry and the font; stored in the "LogWindow" node.
#include "vek/plind/PlindExport.h"

#include <QColor>
#include <QString>

namespace vek {

class LogMessage;
class XNode;

struct VEK_PLIND_EXPORT Config_XLogWindow {
    // Slots 0-11 foregrounds and 12-23 backgrounds by level, 24/25 the thread marker, 27 the
    // selected row's background, 28/29 the row under the mouse, 30 the pen before the view is
    // filled, 31 the view's background; 26 is not used.
    static constexpr int COLOR_SLOTS = 32;
    static constexpr int SLOT_MARKER_PEN = 24;
    static constexpr int SLOT_MARKER = 25;
    static constexpr int SLOT_SELECTED = 27;
    static constexpr int SLOT_MOUSE_FG = 28;
    static constexpr int SLOT_MOUSE_BG = 29;
    static constexpr int SLOT_VIEW_PEN = 30;
    static constexpr int SLOT_VIEW = 31;

    // The defaults, with the palette of the style in force.
    Config_XLogWindow();

    // The look from a "LogWindow" node (its children are made when missing): missing,
    // non-numeric or out-of-range values keep their defaults.
    static Config_XLogWindow fromXNode(XNode* node);
    // Black on white, then the colours of the message's level (null: black on white).
    void mapLogMessageToColors(const LogMessage* message, QColor& foreground,
                               QColor& background) const;

    // Writes the geometry, font and time format (not the colours) into the node's children
    // "RendererLine" and "FormatTime".
    void toXNode(XNode* node) const;

    void setup_colors_dark();
    void setup_colors_normal();

    QColor colors[COLOR_SLOTS];
    char timeFormat[256];          // strftime format
    unsigned int afterComma = 2;   // 0 nothing, 1 milliseconds, 2 microseconds
    unsigned int textOffset = 14;  // row top to text origin, pixels
    unsigned int lineHeight = 18;  // pixels
    QString fontFamily = QStringLiteral("Courier new");
    unsigned int fontHeight = 11;  // points
};

}  // namespace vek
