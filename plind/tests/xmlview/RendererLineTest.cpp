// Lines of the XML tree read back from grabbed pixels: indentation per depth, selection
// background, expand and collapse signs, and the crosses of disabled and hidden nodes.
#include "LoggedTest.h"
#include "QtPrint.h"
#include "Screens.h"
#include "XmlViewFixtures.h"
#include "vek/plind/XTools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using xmltest::Tree;

namespace {

class RendererLineTest : public vektest::LoggedTest {};

bool isColour(const QImage& image, int x, int y, const QColor& c) {
    return vektest::colourNear(image, x, y, c, 30);
}

// Leftmost pixel of the colour in the row, or -1.
int leftmost(const QImage& image, int y, const QColor& c) {
    for (int x = 0; x < image.width(); ++x)
        if (isColour(image, x, y, c)) return x;
    return -1;
}

int countIn(const QImage& image, QRect r, const std::function<bool(QColor)>& test) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixelColor(x, y))) ++n;
    return n;
}

TEST_F(RendererLineTest, IndentIsTwentyPixelsPerDepthAtAnyFontSize) {
    for (int px : {14, 30}) {
        SCOPED_TRACE(px);
        Tree t("<r><a><b><c/></b></a></r>");
        t.tree->setFont(vek::XTools::getMonoFont(px));
        t.tree->cfg()->iconPlus = xmltest::solidIcon(Qt::red, 64);
        t.tree->cfg()->iconMinus = xmltest::solidIcon(Qt::red, 64);
        t.tree->setIconRenderer({});
        t.tree->expand(t.doc->query("a/b"), true);
        ASSERT_EQ(t.lines(), "r+ a+ b+ c");
        const QImage shot = t.tree->grab().toImage();
        const int pitch = px + 4;
        for (int depth = 0; depth < 3; ++depth)
            EXPECT_EQ(leftmost(shot, depth * pitch + pitch / 2, Qt::red), 20 * depth) << depth;
        // The leaf has no sign.
        EXPECT_EQ(leftmost(shot, 3 * pitch + pitch / 2, Qt::red), -1);
    }
}

TEST_F(RendererLineTest, SelectedLineIsFilledAndSignsShowTheState) {
    Tree t("<r><a><x/></a><b/></r>");
    t.tree->cfg()->iconPlus = xmltest::solidIcon(Qt::green);
    t.tree->cfg()->iconMinus = xmltest::solidIcon(Qt::magenta);
    t.tree->setIconRenderer({});
    t.tree->expand(t.doc.get(), true);
    t.tree->select(t.doc->query("b"), true, false);
    ASSERT_EQ(t.lines(), "r+ a b*");
    const QImage shot = t.tree->grab().toImage();
    const int right = shot.width() - 8;
    const int mid = 9;  // half of the 18-pixel line of the 14-pixel font
    EXPECT_TRUE(isColour(shot, right, 2 * 18 + mid, QColor("#7fff7f")));
    EXPECT_TRUE(isColour(shot, right, 1 * 18 + mid, Qt::white));
    // Open root: minus; collapsed line with children: plus; leaf: no sign.
    EXPECT_EQ(leftmost(shot, mid, Qt::magenta), 0);
    EXPECT_EQ(leftmost(shot, 18 + mid, Qt::green), 20);
    EXPECT_EQ(leftmost(shot, 18 + mid, Qt::magenta), -1);
    EXPECT_EQ(leftmost(shot, 2 * 18 + mid, Qt::green), -1);
}

TEST_F(RendererLineTest, DisabledAndHiddenNodesAreCrossed) {
    Tree t("<r><d enabled='false'/><h visible='false'/><e enabled='true' visible='true'/></r>");
    t.tree->cfg()->iconDefault = xmltest::solidIcon(QColor(200, 200, 200));
    t.tree->expand(t.doc.get(), true);
    const QImage shot = t.tree->grab().toImage();
    const int signSize = 18 * 60 / 100;
    auto iconRect = [&](int line) {
        // depth 1: sign at 20, icon 20 further (xOffsetIcon of the default configuration)
        return QRect(40, line * 18 + (18 - signSize) / 2, 17, 17);
    };
    auto red = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    // The thin blue cross is antialiased: bluish pixels, not pure ones.
    auto blue = [](QColor c) { return c.blue() > c.red() + 60 && c.blue() > c.green() + 60; };
    auto grey = [](QColor c) { return qAbs(c.red() - 200) < 10 && qAbs(c.blue() - 200) < 10; };
    EXPECT_GT(countIn(shot, iconRect(1), red), 20);
    EXPECT_EQ(countIn(shot, iconRect(1), blue), 0);
    EXPECT_GT(countIn(shot, iconRect(2), blue), 10);
    EXPECT_EQ(countIn(shot, iconRect(2), red), 0);
    EXPECT_EQ(countIn(shot, iconRect(3), red) + countIn(shot, iconRect(3), blue), 0);
    EXPECT_GT(countIn(shot, iconRect(3), grey), 200);
}

TEST_F(RendererLineTest, SchemaConfigurationShowsTypeIcons) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Tree t(
        "<item name='top'><item name='inner' x='1'><leaf t='a'/></item>"
        "<leaf t='off' enabled='false'/><leaf t='on'/></item>",
        QSize(360, 160));
    auto* cfg = new vek::XMLTreeConfig();
    ASSERT_TRUE(vek::XMLTreeConfig::readTreeConfiguration(*cfg, xmltest::writeTreeConfig(dir)));
    t.tree->setCfg(cfg, true);
    t.tree->expand(t.doc->query("item@inner"), true);
    t.tree->select(t.doc->query("item@inner"), true, false);
    ASSERT_EQ(t.lines(), "item+ item+* leaf leaf leaf");
    const QImage screen = vektest::grabScreen(t.pane.get(), "xml-tree-icons");
    EXPECT_FALSE(vektest::isBlank(screen));
    const QImage shot = t.tree->grab().toImage();
    // Borders of 20 from the file's missing "Dimensions"; icons 14 right of the sign.
    const int pitch = 18;
    auto lineRect = [&](int line, int depth) {
        return QRect(20 + 20 * depth + 14, 20 + line * pitch + 4, 16, 12);
    };
    auto green = [](QColor c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; };
    auto red = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    EXPECT_GT(countIn(shot, lineRect(0, 0), green), 100);  // "item" icon from the file
    EXPECT_GT(countIn(shot, lineRect(1, 1), green), 100);
    EXPECT_EQ(countIn(shot, lineRect(3, 1), green), 0);  // "leaf": missing file, default icon
    EXPECT_GT(countIn(shot, lineRect(3, 1), red), 20);   // disabled leaf
    EXPECT_EQ(countIn(shot, lineRect(4, 1), red), 0);
    EXPECT_TRUE(isColour(shot, 300, 20 + pitch + pitch / 2, QColor(Qt::yellow)));  // bgSelect
}

}  // namespace
