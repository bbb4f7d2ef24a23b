#include "vek/plind/Config_XLogWindow.h"

#include "vek/plind/XTools.h"

#include "vek/ExitHandling.h"
#include "vek/XNode.h"

#include <cstring>

namespace vek {

namespace {

const QColor kDarkPanel(QStringLiteral("#2d3339"));

}  // namespace

Config_XLogWindow::Config_XLogWindow() {
    std::strncpy(timeFormat, "%H:%M:%S", sizeof timeFormat);
    timeFormat[sizeof timeFormat - 1] = '\0';
    if (XTools::isVekStyleDark())
        setup_colors_dark();
    else
        setup_colors_normal();
}

void Config_XLogWindow::setup_colors_dark() {
    const QColor fatalBg = QColor(Qt::red).darker(200);
    const QColor sendBg(Qt::darkGreen);
    colors[0] = Qt::yellow;   colors[12] = fatalBg;                      // FATAL
    colors[1] = Qt::white;    colors[13] = fatalBg;                      // ERROR
    colors[2] = Qt::white;    colors[14] = kDarkPanel;                   // INFO
    colors[3] = Qt::white;    colors[15] = kDarkPanel;                   // DEBUG
    colors[4] = Qt::white;    colors[16] = kDarkPanel;                   // WARN
    colors[5] = Qt::black;    colors[17] = QColor(QStringLiteral("#ffaa00"));  // CMD
    colors[6] = Qt::white;    colors[18] = sendBg;                       // send
    colors[7] = Qt::white;    colors[19] = sendBg;                       // receive
    colors[8] = Qt::white;    colors[20] = kDarkPanel;                   // TEST
    colors[9] = Qt::white;    colors[21] = kDarkPanel;                   // STATE
    colors[10] = Qt::white;   colors[22] = kDarkPanel;                   // destruct
    colors[11] = Qt::white;   colors[23] = QColor(QStringLiteral("#003366"));  // EVENT
    colors[24] = Qt::white;
    colors[25] = QColor(QStringLiteral("#404040"));
    colors[27] = QColor(QStringLiteral("#3399FF"));  // selected row (the rows paint it from 27)
    colors[28] = Qt::yellow;                         // row under the mouse
    colors[29] = Qt::darkRed;
    colors[32] = kDarkPanel;
}

void Config_XLogWindow::setup_colors_normal() {
    const QColor sendBg(QStringLiteral("#FFCCE5"));
    const QColor stateBg(QStringLiteral("#66ffff"));
    colors[0] = Qt::yellow;   colors[12] = Qt::red;                      // FATAL
    colors[1] = Qt::black;    colors[13] = Qt::red;                      // ERROR
    colors[2] = Qt::black;    colors[14] = QColor(Qt::green).lighter(150);  // INFO
    colors[3] = Qt::black;    colors[15] = Qt::white;                    // DEBUG
    colors[4] = Qt::black;    colors[16] = Qt::yellow;                   // WARN
    colors[5] = Qt::black;    colors[17] = QColor(QStringLiteral("#ffaa00"));  // CMD
    colors[6] = Qt::black;    colors[18] = sendBg;                       // send
    colors[7] = Qt::black;    colors[19] = sendBg;                       // receive
    colors[8] = Qt::black;    colors[20] = Qt::white;                    // TEST
    colors[9] = Qt::black;    colors[21] = stateBg;                      // STATE
    colors[10] = Qt::black;   colors[22] = stateBg;                      // destruct
    colors[11] = Qt::black;   colors[23] = QColor(QStringLiteral("#CCFFFF"));  // EVENT
    colors[24] = Qt::black;
    colors[25] = QColor(QStringLiteral("#006600"));
    colors[27] = Qt::darkBlue;   // selected row (the rows paint it from 27)
    colors[28] = Qt::black;      // row under the mouse
    colors[29] = Qt::lightGray;
    colors[32] = Qt::white;
}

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
    format->setString(QStringLiteral("format"), QString::fromLatin1(timeFormat));
    format->setUInt(QStringLiteral("afterComma"), afterComma);
}

}  // namespace vek
