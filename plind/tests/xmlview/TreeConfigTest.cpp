// The XML tree's configuration: defaults written and read back, sparse nodes completed,
// configuration files with a schema, and icons by node type with their fallbacks.
#include "ChildProcess.h"
#include "LoggedTest.h"
#include "QtPrint.h"
#include "TestKernel.h"
#include "TestFiles.h"
#include "XmlViewFixtures.h"
#include "vek/XNode.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XMLTreeConfig.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using vek::XMLTreeConfig;
using vek::XNode;

namespace {

class TreeConfigTest : public vektest::LoggedTest {};

// Takes one pixel from the middle, which is enough because the test icons have a single colour. An
// icon without a pixmap gives an invalid colour, which equals none of those compared here.
QColor pixelOf(const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); }

// Round trip of the built-in configuration: the node is created, read into a fresh object and
// compared value by value.
TEST_F(TreeConfigTest, DefaultConfigurationReadsBackWithoutSchema) {
    std::unique_ptr<XNode> node(XMLTreeConfig::createDefaultConfig());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getType(), "XTreeConfig");
    XMLTreeConfig cfg;
    // False reports only the absent schema. The font, sizes and colours are still taken from the
    // node, as the checks below show.
    EXPECT_FALSE(cfg.fromXML(node.get()));  // no "XGenericTypes"
    EXPECT_EQ(cfg.font.pixelSize(), 16);
    // Each row holds a name for the failure message, the value read and the value expected. The
    // values are copied here, so the table has to come after fromXML.
    const std::pair<const char*, std::pair<int, int>> ints[] = {
        {"borderLeft", {cfg.borderLeft, 0}},    {"borderTop", {cfg.borderTop, 0}},
        {"borderRight", {cfg.borderRight, 0}},  {"borderBottom", {cfg.borderBottom, 0}},
        {"lineDist", {cfg.lineDist, 0}},        {"xOffsetSign", {cfg.xOffsetSign, 0}},
        {"xOffsetIcon", {cfg.xOffsetIcon, 20}}, {"xOffsetText", {cfg.xOffsetText, 20}},
        {"yOffsetSign", {cfg.yOffsetSign, 1}},  {"yOffsetIcon", {cfg.yOffsetIcon, 2}},
        {"yOffsetText", {cfg.yOffsetText, 14}},
    };
    for (const auto& c : ints) EXPECT_EQ(c.second.first, c.second.second) << c.first;
    EXPECT_EQ(cfg.bg, QColor(Qt::white));
    EXPECT_EQ(cfg.vg, QColor(Qt::black));
    EXPECT_EQ(cfg.bgMouseOver.name(), "#dedede");
    EXPECT_EQ(cfg.bgSelect.name(), "#7fff7f");
    // Light and dark colours sit side by side in the node. The object above holds the light ones,
    // so the dark value is looked up in the XML.
    EXPECT_EQ(node->query("ColorsDark")->getString("bgSelect", ""), "#7f0000");
    EXPECT_EQ(node->query("Types/Plus")->getString("icon", ""), ":/res/icons/plus1.svg");
    EXPECT_EQ(cfg.vekTypesXML, nullptr);
    // The built-in signs come from the resources.
    EXPECT_FALSE(cfg.iconPlus.pixmap(16, 16).isNull());
    EXPECT_FALSE(cfg.iconMinus.pixmap(16, 16).isNull());
    EXPECT_FALSE(cfg.iconDefault.pixmap(16, 16).isNull());
}

// Reading also writes: fromXML puts missing or unusable values into the node it is given. These
// fill-in values are not those of createDefaultConfig; the borders become 20 here but 0 there, and
// xOffsetIcon 14 instead of 20.
TEST_F(TreeConfigTest, SparseNodeIsCompletedWithDefaults) {
    std::unique_ptr<XNode> node(XNode::parseString(
        "<XTreeConfig><XFont size='big'/><Dimensions><Line lineDist='3'/></Dimensions>"
        "</XTreeConfig>"));
    ASSERT_NE(node, nullptr);
    XMLTreeConfig cfg;
    EXPECT_FALSE(cfg.fromXML(node.get()));
    EXPECT_EQ(node->query("XFont")->getString("size", ""), "16");  // not a number: default
    // The input has no ViewPort element, so finding one shows that whole elements are added, not
    // just attributes.
    XNode* view = node->query("Dimensions/ViewPort");
    ASSERT_NE(view, nullptr);
    for (const char* key : {"borderLeft", "borderTop", "borderRight", "borderBottom"})
        EXPECT_EQ(view->getString(key, ""), "20") << key;
    XNode* line = node->query("Dimensions/Line");
    // Only lineDist was in the input, and its 3 must survive; the other six are filled in.
    const std::pair<const char*, const char*> written[] = {
        {"lineDist", "3"},    {"xOffsetSign", "0"}, {"xOffsetIcon", "14"}, {"xOffsetText", "16"},
        {"yOffsetSign", "1"}, {"yOffsetIcon", "0"}, {"yOffsetText", "14"}};
    for (const auto& kv : written) EXPECT_EQ(line->getString(kv.first, ""), kv.second) << kv.first;
    EXPECT_EQ(cfg.lineDist, 3);
    // Missing colours take the reading defaults.
    EXPECT_EQ(cfg.bgSelect, QColor(Qt::yellow));
    EXPECT_EQ(cfg.bgMouseOver, QColor(Qt::black));
    EXPECT_FALSE(cfg.fromXML(nullptr));
}

TEST_F(TreeConfigTest, ConfigurationFileWithSchema) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = xmltest::writeTreeConfig(dir);
    XMLTreeConfig cfg;
    EXPECT_TRUE(XMLTreeConfig::readTreeConfiguration(cfg, good));
    EXPECT_EQ(cfg.absoluteFile, QFileInfo(good).absoluteFilePath());
    EXPECT_EQ(cfg.dir, QFileInfo(good).absolutePath());
    ASSERT_NE(cfg.vekTypesXML, nullptr);
    // The schema lists leaf as a child of item and not the reverse, so the order of the two
    // arguments matters.
    EXPECT_TRUE(cfg.checkTypeRelation("item", "leaf"));
    EXPECT_FALSE(cfg.checkTypeRelation("leaf", "item"));

    // A second folder is needed because writeTreeConfig uses the fixed name "tree.xml" and would
    // overwrite the first file.
    QTemporaryDir other;
    // "Float" ends up as the value type of the attribute x of item. It is not a known type, so the
    // check fails although the XML itself is well formed.
    const QString bad = xmltest::writeTreeConfig(other, "Float");
    XMLTreeConfig cfgBad;
    EXPECT_FALSE(XMLTreeConfig::readTreeConfiguration(cfgBad, bad));
    log.flush();
    EXPECT_TRUE(log->contains("XTreeConfig::checkStandardTypes, Type 'Float' not found"));
    EXPECT_TRUE(log->contains("XTreeConfig::readTreeConfiguration, Standard Type Checking failed"));

    // Damaged and missing files: one failure, the defaults stay.
    const QString damaged = vektest::writeFileIn(other, "damaged.xml", "<XTreeConfig><a>");
    XMLTreeConfig cfgDamaged;
    EXPECT_FALSE(XMLTreeConfig::readTreeConfiguration(cfgDamaged, damaged));
    EXPECT_FALSE(XMLTreeConfig::readTreeConfiguration(cfgDamaged, other.filePath("none.xml")));
    // 10 is the value before any reading; the created default would be 0 and the fill-in value 20.
    // It shows that neither failed read touched the object.
    EXPECT_EQ(cfgDamaged.borderLeft, 10);
    log.flush();
    EXPECT_TRUE(log->contains("cannot parse treeConfig '" + damaged + "'"));

    // Without a schema the checks answer false.
    XMLTreeConfig empty;
    EXPECT_FALSE(empty.checkStandardTypes());
    EXPECT_FALSE(empty.checkTypeRelation("a", "b"));
    log.flush();
    EXPECT_TRUE(log->contains("XTreeConfig::checkTypeRelation, vekTypesXML == nullptr"));
}

TEST_F(TreeConfigTest, IconsByTypeResolveFallBackAndWarnOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    XMLTreeConfig cfg;
    ASSERT_TRUE(XMLTreeConfig::readTreeConfiguration(cfg, xmltest::writeTreeConfig(dir)));
    // Blue differs from the green and magenta of the icon files, so the pixel tells which source
    // was used.
    const QIcon fallback = xmltest::solidIcon(Qt::blue);

    // Relative to the configuration file's folder; the light style ignores "iconDark".
    EXPECT_EQ(pixelOf(cfg.iconByType("item", fallback)), QColor(Qt::green));
    EXPECT_EQ(pixelOf(cfg.iconByType("unknown", fallback)), QColor(Qt::blue));
    // No "icon": the fallback, cached.
    EXPECT_EQ(pixelOf(cfg.iconByType("plain", fallback)), QColor(Qt::blue));

    // The icon file of leaf does not exist. The first request logs the problem and keeps the
    // fallback; the next two get that result without another warning.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pixelOf(cfg.iconByType("leaf", fallback)), QColor(Qt::blue));
    log.flush();
    // The expected message names the full path: the folder of the configuration file joined with
    // the relative path from the schema.
    const QString missing = QDir(dir.path()).absolutePath() + "/icons/missing.png";
    EXPECT_EQ(log->count("XTreeConfig::iconByType, problems with icon: '" + missing +
                         "' - set to default"),
              1);
    // A copy shares the entries and their cache: no second warning.
    XMLTreeConfig copy = cfg;
    // Red is passed but blue comes back, because the first fallback is already in the cache shared
    // with the original.
    EXPECT_EQ(pixelOf(copy.iconByType("leaf", xmltest::solidIcon(Qt::red))), QColor(Qt::blue));
    log.flush();
    // The count covers icon problems of any type, so it also shows that "unknown" and "plain" fell
    // back without a warning.
    EXPECT_EQ(log->count("problems with icon"), 1);
}

// The dark style needs a GUI kernel of its own: a child without the suite's application.
// Exit codes: 0 the dark icon, 2 no dark style, 3 no configuration, 4 a wrong icon.
VEK_TEST_CHILD_NOAPP(darkStyleIcons) {
    // Set inside the child process only, so the suite's own process keeps the light style that the
    // other tests expect.
    qputenv("VEKSTYLE", "dark");
    // Declared before the kernel and so destroyed after it, which keeps the argument storage valid
    // for the kernel's whole life.
    vektest::ProgramArgs args = vektest::ProgramArgs::fromList({"plind_xmlview_tests", "dark"});
    vek::KernelGUI kernel(args.argc, args.pointers.data(), nullptr, false);
    XNode root;
    kernel.setNodeApp(root.createNode("App", ""));
    kernel.setupVekStyle();
    if (!vek::KernelGUI::isVekStyleDark()) return 2;
    QTemporaryDir dir;
    XMLTreeConfig cfg;
    // Read only once the dark style is confirmed, so a wrong icon further down cannot be blamed on
    // the style setup.
    if (!XMLTreeConfig::readTreeConfiguration(cfg, xmltest::writeTreeConfig(dir))) return 3;
    const QIcon fallback = xmltest::solidIcon(Qt::blue);
    // "iconDark" where the type has one; the fallback stays for a type without icons.
    if (pixelOf(cfg.iconByType("item", fallback)) != QColor(Qt::magenta)) return 4;
    if (pixelOf(cfg.iconByType("plain", fallback)) != QColor(Qt::blue)) return 4;
    return 0;
}

// Runs the child by its registered name and prints its output if the exit code is not 0. A crash
// is checked separately from the code.
TEST(TreeConfigDark, DarkStyleTakesTheDarkIcon) {
    const vektest::ChildResult r = vektest::runChild("darkStyleIcons");
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    EXPECT_FALSE(r.crashed);
}

}  // namespace
