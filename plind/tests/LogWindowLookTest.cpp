// The look record of the log window: defaults, the standard palette, and what it writes into
// the "LogWindow" node.
#include "QtPrint.h"

#include "vek/XNode.h"
#include "vek/plind/Config_XLogWindow.h"

#include <gtest/gtest.h>

TEST(ConfigXLogWindowTest, DefaultsAndStandardPalette) {
    const vek::Config_XLogWindow config;
    EXPECT_STREQ(config.timeFormat, "%H:%M:%S");
    EXPECT_EQ(config.afterComma, 2u);
    EXPECT_EQ(config.textOffset, 14u);
    EXPECT_EQ(config.lineHeight, 18u);
    EXPECT_EQ(config.fontFamily, QStringLiteral("Courier new"));
    EXPECT_EQ(config.fontHeight, 11u);
    // No dark style in force: error rows black on red, info rows on light green, selection
    // dark blue, the view white.
    EXPECT_EQ(config.colors[1], QColor(Qt::black));
    EXPECT_EQ(config.colors[13], QColor(Qt::red));
    EXPECT_EQ(config.colors[14], QColor(Qt::green).lighter(150));
    EXPECT_EQ(config.colors[27], QColor(Qt::darkBlue));
    EXPECT_EQ(config.colors[vek::Config_XLogWindow::SLOT_VIEW], QColor(Qt::white));

    vek::Config_XLogWindow dark;
    dark.setup_colors_dark();
    EXPECT_EQ(dark.colors[12], QColor(Qt::red).darker(200));
    EXPECT_EQ(dark.colors[vek::Config_XLogWindow::SLOT_VIEW], QColor(QStringLiteral("#2d3339")));
}

TEST(ConfigXLogWindowTest, WritesGeometryFontAndTimeFormat) {
    vek::XNode node;
    vek::Config_XLogWindow config;
    config.lineHeight = 21;
    config.afterComma = 1;
    config.toXNode(&node);
    vek::XNode* line = node.query(QStringLiteral("RendererLine"));
    vek::XNode* format = node.query(QStringLiteral("FormatTime"));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(line->getString(QStringLiteral("fontFamily"), QString()),
              QStringLiteral("Courier new"));
    EXPECT_EQ(line->getUInt(QStringLiteral("textOffset"), 0), 14u);
    EXPECT_EQ(line->getUInt(QStringLiteral("fontHeight"), 0), 11u);
    EXPECT_EQ(line->getUInt(QStringLiteral("lineHeight"), 0), 21u);
    EXPECT_EQ(format->getString(QStringLiteral("format"), QString()), QStringLiteral("%H:%M:%S"));
    EXPECT_EQ(format->getUInt(QStringLiteral("afterComma"), 9), 1u);
    // Writing again updates the same children.
    config.toXNode(&node);
    EXPECT_EQ(node.countChildren(), 2u);
}
