/*
 * Holds the look of the log rows: time format, fraction setting, font, line geometry and a colour
 * table. The constructor fills the table for the dark or the normal style, fromXNode() then
 * overlays the values stored under the RendererLine and FormatTime nodes, and toXNode() writes the
 * same keys back. Colours are not stored, so they follow the style in force when the object is
 * made. For a message, mapLogMessageToColors() picks a foreground and background pair from the
 * table.
 */
#include "vek/plind/Config_XLogWindow.h"

#include "vek/plind/XColors.h"
#include "vek/plind/XTools.h"

#include "vek/ExitHandling.h"
#include "vek/LogMessage.h"
#include "vek/XNode.h"

#include <cstring>

namespace vek {

namespace {

// The value when it is a number within lo..hi, else the default.
unsigned int uintIn(const XNode* node, const char* key, unsigned int def, qint64 lo, qint64 hi) {
    const qint64 v = node->getLong(QString::fromLatin1(key), qint64(def));
    // The test runs on the 64-bit value, before the cast narrows it. For the range 1..500,
    // 4294967297 is refused here; cast first, it would turn into 1 and pass.
    return v >= lo && v <= hi ? unsigned(v) : def;
}

}  // namespace

Config_XLogWindow::Config_XLogWindow() {
    std::strncpy(timeFormat, "%H:%M:%S", sizeof timeFormat);
    // strncpy() writes no terminator when the text fills the buffer, so the last byte is set by
    // hand.
    timeFormat[sizeof timeFormat - 1] = '\0';
    if (XTools::isVekStyleDark())
        setup_colors_dark();
    else
        setup_colors_normal();
}

// Slot i, from 0 to 11, is the text colour of a level and slot i + 12 its background; ERROR, for
// example, has 1 and 13. Both setup methods must fill the same slots, since
// mapLogMessageToColors() relies on this pairing.
void Config_XLogWindow::setup_colors_dark() {
    const QColor fatalBg = QColor(Qt::red).darker(200);
    const QColor sendBg(Qt::darkGreen);
    colors[0] = Qt::yellow;
    colors[12] = fatalBg;  // FATAL
    colors[1] = Qt::white;
    colors[13] = fatalBg;  // ERROR
    colors[2] = Qt::white;
    colors[14] = colorPanelBackgroundDark;  // INFO
    colors[3] = Qt::white;
    colors[15] = colorPanelBackgroundDark;  // DEBUG
    colors[4] = Qt::white;
    colors[16] = colorPanelBackgroundDark;  // WARN
    colors[5] = Qt::black;
    colors[17] = QColor(QStringLiteral("#ffaa00"));  // CMD
    colors[6] = Qt::white;
    colors[18] = sendBg;  // send
    colors[7] = Qt::white;
    colors[19] = sendBg;  // receive
    colors[8] = Qt::white;
    colors[20] = colorPanelBackgroundDark;  // TEST
    colors[9] = Qt::white;
    colors[21] = colorPanelBackgroundDark;  // STATE
    colors[10] = Qt::white;
    colors[22] = colorPanelBackgroundDark;  // destruct
    colors[11] = Qt::white;
    colors[23] = QColor(QStringLiteral("#003366"));  // EVENT
    colors[24] = Qt::white;
    colors[25] = QColor(QStringLiteral("#404040"));
    colors[SLOT_SELECTED] = QColor(QStringLiteral("#3399FF"));
    colors[SLOT_MOUSE_FG] = Qt::yellow;
    colors[SLOT_MOUSE_BG] = Qt::darkRed;
    colors[SLOT_VIEW_PEN] = Qt::white;
    colors[SLOT_VIEW] = colorPanelBackgroundDark;
}

void Config_XLogWindow::setup_colors_normal() {
    const QColor sendBg(QStringLiteral("#FFCCE5"));
    const QColor stateBg(QStringLiteral("#66ffff"));
    colors[0] = Qt::yellow;
    colors[12] = Qt::red;  // FATAL
    colors[1] = Qt::black;
    colors[13] = Qt::red;  // ERROR
    colors[2] = Qt::black;
    // Pure green is at full brightness already, so lighter(150) takes the excess out of the
    // saturation instead: the result is a pale green near 127, 255, 127.
    colors[14] = QColor(Qt::green).lighter(150);  // INFO
    colors[3] = Qt::black;
    colors[15] = Qt::white;  // DEBUG
    colors[4] = Qt::black;
    colors[16] = Qt::yellow;  // WARN
    colors[5] = Qt::black;
    colors[17] = QColor(QStringLiteral("#ffaa00"));  // CMD
    colors[6] = Qt::black;
    colors[18] = sendBg;  // send
    colors[7] = Qt::black;
    colors[19] = sendBg;  // receive
    colors[8] = Qt::black;
    colors[20] = Qt::white;  // TEST
    colors[9] = Qt::black;
    colors[21] = stateBg;  // STATE
    colors[10] = Qt::black;
    colors[22] = stateBg;  // destruct
    colors[11] = Qt::black;
    colors[23] = QColor(QStringLiteral("#CCFFFF"));  // EVENT
    colors[24] = Qt::black;
    colors[25] = QColor(QStringLiteral("#006600"));
    colors[SLOT_SELECTED] = Qt::darkBlue;
    colors[SLOT_MOUSE_FG] = Qt::black;
    colors[SLOT_MOUSE_BG] = Qt::lightGray;
    colors[SLOT_VIEW_PEN] = Qt::black;
    colors[SLOT_VIEW] = Qt::white;
}

Config_XLogWindow Config_XLogWindow::fromXNode(XNode* node) {
    if (node == nullptr)
        nullPointerHandling("plind/src/tools/log/Config_XLogWindow", 139,
                            QStringLiteral("nLogWindow == NULL"));
    // Starts from the defaults for the current style. The numeric fields are passed below as their
    // own fallback, so a missing or refused value leaves the default standing.
    Config_XLogWindow config;
    const XNode* line = node->getCreateNode(QStringLiteral("RendererLine"), QString());
    // A missing family keeps the default; an empty one keeps the view's font.
    config.fontFamily = line->getString(QStringLiteral("fontFamily"), config.fontFamily);
    // Zero or huge geometry would divide by zero or paint nothing: out of range.
    config.textOffset = uintIn(line, "textOffset", config.textOffset, 0, 1000);
    config.fontHeight = uintIn(line, "fontHeight", config.fontHeight, 1, 500);
    config.lineHeight = uintIn(line, "lineHeight", config.lineHeight, 1, 1000);
    const XNode* format = node->getCreateNode(QStringLiteral("FormatTime"), QString());
    const QByteArray text = format->getString(QStringLiteral("format"), QString()).toUtf8();
    // An empty or overlong format leaves the default in place. The limit counts UTF-8 bytes, not
    // characters: 254 bytes plus the terminator written at index 254 take 255 bytes of the buffer.
    if (text.size() >= 1 && text.size() <= 254) {
        std::memcpy(config.timeFormat, text.constData(), std::size_t(text.size()));
        config.timeFormat[text.size()] = '\0';
    }
    config.afterComma = uintIn(format, "afterComma", config.afterComma, 0, 2);
    return config;
}

void Config_XLogWindow::mapLogMessageToColors(const LogMessage* message, QColor& foreground,
                                              QColor& background) const {
    foreground = Qt::black;
    background = Qt::white;
    if (message == nullptr) return;
    if (message->isFatal()) {
        foreground = colors[0];
        background = colors[12];
    }
    // The first level the message has, in this order, wins over FATAL.
    const bool levels[] = {message->isDebug(),    message->isError(),   message->isWarning(),
                           message->isInfo(),     message->isRequest(), message->isResponse(),
                           message->isTest(),     message->isCommand(), message->isState(),
                           message->isDestruct(), message->isEvent()};
    // Slots of DEBUG, ERROR, WARN, INFO, send, receive, TEST, CMD, STATE, destruct, EVENT.
    static const int levelSlots[] = {3, 1, 4, 2, 6, 7, 8, 5, 9, 10, 11};
    // The index ties the two arrays together, so their order must stay in step. An error message
    // matches at i = 1 and takes slots 1 and 1 + 12 = 13; a message that is both debug and error
    // stops at i = 0 with slots 3 and 15.
    for (int i = 0; i < 11; ++i) {
        if (!levels[i]) continue;
        foreground = colors[levelSlots[i]];
        background = colors[levelSlots[i] + 12];
        return;
    }
}

// Node names and keys must match those in fromXNode(), or a saved value is read back as the
// default. Ranges are checked on reading, not here.
void Config_XLogWindow::toXNode(XNode* node) const {
    if (node == nullptr)
        nullPointerHandling("plind/src/tools/log/Config_XLogWindow", 39,
                            QStringLiteral("nLogWin == NULL"));
    XNode* line = node->getCreateNode(QStringLiteral("RendererLine"), QString());
    line->setString(QStringLiteral("fontFamily"), fontFamily);
    line->setUInt(QStringLiteral("textOffset"), textOffset);
    line->setUInt(QStringLiteral("fontHeight"), fontHeight);
    line->setUInt(QStringLiteral("lineHeight"), lineHeight);
    XNode* format = node->getCreateNode(QStringLiteral("FormatTime"), QString());
    format->setString(QStringLiteral("format"), QString::fromUtf8(timeFormat));
    format->setUInt(QStringLiteral("afterComma"), afterComma);
}

}  // namespace vek
