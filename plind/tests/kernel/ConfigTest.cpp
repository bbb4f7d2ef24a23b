// The configuration file: built from its defaults, read back, rebuilt on request, damaged
// files kept aside, and the font scale of its root. HOME and XDG are private to the test.
#include "GuiKernel.h"

#include "vek/FileTools.h"
#include "vek/LogLevel.h"
#include "vek/VekVersion.h"
#include "vek/plind/PlindTesting.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XTools.h"

#include "CaptureAppender.h"
#include "ChildProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using vek::PlindTesting;
using vek::Vekron;
using vektest::GuiKernel;

namespace {

// The kernel as the runtime entry builds it: organisation "vekron".
std::unique_ptr<GuiKernel> makeKernel() {
    // Set before the kernel is built, as in the tests that build their own. The name becomes a
    // folder in the path of the configuration, which the first test below spells out.
    vek::Kernel::setCompanyName("vekron");
    return std::make_unique<GuiKernel>();
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// expected content also covers a missing file as long as that content is not empty.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folders on the way to the file and replaces what is there. A failed ASSERT leaves
// this helper but not the test that called it.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The copies of damaged files next to the configuration.
QStringList damagedCopies(const QString& path) {
    // Copies keep the full file name and add ".damaged-" and a suffix, so the pattern finds those
    // of this path and not those of another configuration in the same folder.
    const QFileInfo info(path);
    return info.absoluteDir().entryList({info.fileName() + ".damaged-*"}, QDir::Files, QDir::Name);
}

std::unique_ptr<vek::XNode> parse(const QString& path) {
    // The creator decides which class a node becomes. expectDefaultTree() relies on it when it
    // casts the root to Vekron. The caller owns the tree.
    const vek::CreatorNodesVekTest creator;
    return std::unique_ptr<vek::XNode>(vek::XNode::parseFile(path, &creator));
}

// In the order of the nodes in the file, which is alphabetical by action name; the comparison goes
// index by index, so a new action belongs at its sorted place here and raises the expected count
// of 13.
const char* const actionRows[][2] = {{"vek.tools.log.clear", "Ctrl+Alt+C"},
                                     {"vek.tools.log.console", "Ctrl+K"},
                                     {"vek.tools.log.line.debug", "Ctrl+D"},
                                     {"vek.tools.log.line.info", "Ctrl+I"},
                                     {"vek.tools.log.window.pause", "Ctrl+Space"},
                                     {"vek.tools.log.window.toggle", "Ctrl+L"},
                                     {"vek.tools.stats", "Ctrl+P"},
                                     {"vek.win.about", "Alt+A"},
                                     {"vek.win.close", "Esc"},
                                     {"vek.win.debug", "Ctrl+Shift+D"},
                                     {"vek.win.fullScreen.toggle", "Ctrl+Shift+F"},
                                     {"vek.win.help", "F1"},
                                     {"vek.win.panel.drawLines", "Ctrl+Alt+P"}};

// The default tree, as read back from the file.
void expectDefaultTree(const vek::XNode* root) {
    // The ASSERTs return from this helper alone, so a caller runs on after a failure. Null is
    // checked first because parse() hands over whatever the parser gave.
    ASSERT_NE(root, nullptr);
    // The class is checked besides the type name, because the tests use the root as a Vekron and
    // not as a plain node.
    ASSERT_NE(dynamic_cast<const Vekron*>(root), nullptr);
    EXPECT_EQ(root->getType(), "Vekron");
    EXPECT_EQ(root->getName(), "Ludra");
    // The fallback values here and below differ from the expected ones, so a missing attribute
    // fails too and cannot pass for the default.
    EXPECT_EQ(root->getInt("fontScale", 0), 100);
    EXPECT_DOUBLE_EQ(root->getDouble("version", 0), vek::VekVersion::getVersionNumber());
    // A default tree must not carry this attribute: it asks for a rebuild, and the file would be
    // replaced again at the next read.
    EXPECT_FALSE(root->hasAttribute("initialState"));
    // The number of children is asserted before they are fetched by index, here and for the nodes
    // further down, so nodeAt() is not asked for a child that is missing.
    ASSERT_EQ(root->countChildren(), 1u);
    const vek::XNode* app = root->nodeAt(0);
    EXPECT_EQ(app->getType(), vek::application_name());
    ASSERT_EQ(app->countChildren(), 3u);

    const vek::XNode* mono = app->nodeAt(0);
    EXPECT_EQ(mono->getType(), "MonoFontEverywhere");
    EXPECT_EQ(mono->getString("monoFont", ""), "widget Code Pro");
    EXPECT_EQ(mono->getString("size", ""), "10");
    EXPECT_EQ(mono->getString("antialias", ""), "true");
    EXPECT_EQ(mono->getString("enabled", ""), "false");

    const vek::XNode* logger = app->nodeAt(1);
    EXPECT_EQ(logger->getType(), "Logger");
    EXPECT_EQ(logger->getInt("BitMask", 0), 8190);
    ASSERT_EQ(logger->countChildren(), 2u);
    EXPECT_EQ(logger->nodeAt(0)->getType(), "AppenderTerminal");
    EXPECT_EQ(logger->nodeAt(0)->getString("enabled", ""), "true");
    const vek::XNode* file = logger->nodeAt(1);
    EXPECT_EQ(file->getType(), "AppenderFile");
    EXPECT_EQ(file->getString("enabled", ""), "false");
    // The folder of this run, not a fixed text: the log file would lie beside the configuration of
    // the private home.
    EXPECT_EQ(file->getString("dir", ""), PlindTesting::getAppPath());
    EXPECT_EQ(file->getString("file", ""), "log-" + vek::application_name() + ".txt");
    EXPECT_EQ(file->getInt("maxLen", -1), 0);

    const vek::XNode* actions = app->nodeAt(2);
    EXPECT_EQ(actions->getType(), "ActionsGlobal");
    ASSERT_EQ(actions->countChildren(), 13u);
    for (unsigned i = 0; i < 13; ++i) {
        EXPECT_EQ(actions->nodeAt(i)->getType(), "Action");
        EXPECT_EQ(actions->nodeAt(i)->getName(), actionRows[i][0]);
        EXPECT_EQ(actions->nodeAt(i)->getString("keySequence", ""), actionRows[i][1]);
    }
}

}  // namespace

TEST(Config, MissingFileGetsTheDefaultTreeAndIsReadBackAfterwards) {
    auto gui = makeKernel();
    const QString path = PlindTesting::getAppConfigPath();
    EXPECT_EQ(path, qEnvironmentVariable("XDG_DATA_HOME") + "/vekron/" +
                        QCoreApplication::applicationName() + "/" + vek::application_name() +
                        "-config.xml");
    // A precondition: a file left over from elsewhere would be read, and the building of the
    // defaults would go untested.
    ASSERT_FALSE(QFileInfo::exists(path));

    // The call returns a plain pointer that the caller has to delete, hence the unique_ptr around
    // it throughout these tests.
    std::unique_ptr<Vekron> built(PlindTesting::getCreateNodeConfig(path));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getFile(), path);
    expectDefaultTree(built.get());
    // The tree is checked twice, once as returned and once parsed again from disk, so that a value
    // lost in writing or reading is noticed.
    auto fromFile = parse(path);
    expectDefaultTree(fromFile.get());
    const QString text = QString::fromUtf8(readBytes(path));
    EXPECT_TRUE(
        text.contains("Basic * Configuration of vekron / " + QCoreApplication::applicationName()));
    EXPECT_TRUE(text.contains("Initial * date:"));
    EXPECT_TRUE(text.contains(" (UTC)"));

    // A file that is there is read, not rebuilt: the user's own attribute stays.
    fromFile->setString("mine", "kept");
    // The extra attribute serves as a marker: a rebuild from the defaults would drop it, and
    // finding it again proves that the file was read. The tests below use it the same way.
    ASSERT_TRUE(fromFile->saveNodeToXml(path, ""));
    std::unique_ptr<Vekron> read(PlindTesting::getCreateNodeConfig(path));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getString("mine", ""), "kept");
    EXPECT_TRUE(damagedCopies(path).isEmpty());
}

// Runs in a process of its own when a test calls runChild("configRead"), so that what the read
// prints can be examined. The return value becomes the exit code: 0 for a configuration, 3 for
// none.
VEK_TEST_CHILD_NOAPP(configRead) {
    auto gui = makeKernel();
    std::unique_ptr<Vekron> config(
        PlindTesting::getCreateNodeConfig(PlindTesting::getAppConfigPath()));
    return config != nullptr ? 0 : 3;
}

TEST(Config, ConsoleOnlyTellsWhereTheDefaultsWereSaved) {
    auto gui = makeKernel();
    // This process works out the path and leaves the file alone; the child, with a kernel built
    // the same way, has to arrive at the same path and create it.
    const QString path = PlindTesting::getAppConfigPath();
    QProcessEnvironment env;
    // Put into the environment handed to the child; the variables of the test process itself are
    // not touched.
    env.insert("CONSOLEONLY", "1");
    const vektest::ChildResult child = vektest::runChild("configRead", {}, env);
    ASSERT_EQ(child.exitCode, 0) << child.all().toStdString();
    EXPECT_TRUE(child.all().contains(
        QString("Basic Config of '%1' saved at '%2'").arg(vek::application_name(), path)))
        << child.all().toStdString();
    EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST(Config, ForeignRootIsKeptAsideAndReplaced) {
    auto gui = makeKernel();
    const QString path = PlindTesting::getAppConfigPath();
    // Well-formed and with the right root type, but named "Other" where the default root is named
    // "Ludra". The name alone is enough to have the file replaced.
    const QByteArray foreign = "<Vekron name=\"Other\" mine=\"1\"><X/></Vekron>\n";
    writeBytes(path, foreign);
    const vektest::ChildResult child = vektest::runChild("configRead");
    ASSERT_EQ(child.exitCode, 0) << child.all().toStdString();
    const QString out = child.all();
    EXPECT_TRUE(out.contains("****** FILE " + path));
    EXPECT_TRUE(out.contains("****** OLD Congiguration 'Other' "));
    EXPECT_TRUE(out.contains("****** NEW Congiguration 'Ludra' "));
    EXPECT_TRUE(out.contains(QString(40, '*')));

    // The user's file is not lost: it lies beside the new one with its bytes unchanged, and the
    // configuration path holds the default tree.
    const QStringList copies = damagedCopies(path);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readBytes(QFileInfo(path).absoluteDir().filePath(copies[0])), foreign);
    expectDefaultTree(parse(path).get());
}

TEST(Config, RebuildRequestsNeedNoCopy) {
    auto gui = makeKernel();
    const QString path = PlindTesting::getAppConfigPath();
    // Either the variable or the attribute is enough for a rebuild. The variable counts with "1"
    // and "true" but not with "yes", and null here stands for a variable that is not set.
    const struct {
        const char* newConfig;  // VEK_NEW_CONFIG
        bool initialState;
        bool rebuilt;
    } cases[] = {{"1", false, true},
                 {"true", false, true},
                 {"yes", false, false},
                 {nullptr, true, true},
                 {nullptr, false, false}};
    for (const auto& c : cases) {
        std::unique_ptr<Vekron> fresh(PlindTesting::createDefaultConfig());
        // The marker goes into the file before each read; whether it is still there afterwards
        // tells reading from rebuilding.
        fresh->setString("mine", "kept");
        if (c.initialState) fresh->setBool("initialState", true);
        ASSERT_TRUE(fresh->saveNodeToXml(path, ""));
        // Set or removed in each round, as a value left from the round before would trigger a
        // rebuild in the cases that test the attribute or nothing at all.
        if (c.newConfig)
            qputenv("VEK_NEW_CONFIG", c.newConfig);
        else
            qunsetenv("VEK_NEW_CONFIG");

        std::unique_ptr<Vekron> read(PlindTesting::getCreateNodeConfig(path));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->hasAttribute("mine"), !c.rebuilt) << c.newConfig << c.initialState;
        // Holds for the rebuilt files too: the new tree lacks the attribute, so the request is
        // used up by one read and does not wipe the user's settings at each start.
        EXPECT_FALSE(read->is_initial_state());
        // The file on disk must agree with the returned tree; a rebuild in memory alone would
        // bring the old content back at the next start.
        EXPECT_EQ(parse(path)->hasAttribute("mine"), !c.rebuilt);
    }
    qunsetenv("VEK_NEW_CONFIG");
    EXPECT_TRUE(damagedCopies(path).isEmpty());

    // The always flag rebuilds every read.
    PlindTesting::setAlwaysDefaultConfig();
    std::unique_ptr<Vekron> fresh(PlindTesting::createDefaultConfig());
    fresh->setString("mine", "kept");
    ASSERT_TRUE(fresh->saveNodeToXml(path, ""));
    std::unique_ptr<Vekron> read(PlindTesting::getCreateNodeConfig(path));
    EXPECT_FALSE(read->hasAttribute("mine"));
    // A rebuild on request leaves no copy, in contrast to a damaged file or a foreign root, which
    // are put aside first.
    EXPECT_TRUE(damagedCopies(path).isEmpty());
}

TEST(Config, DamagedFilesAreKeptAsideByteForByteAndRebuilt) {
    // Declared before the kernel and so destroyed after it; the logger is still in place while the
    // kernel ends.
    vektest::CaptureLogger log;
    auto gui = makeKernel();
    const QString path = PlindTesting::getAppConfigPath();
    std::unique_ptr<Vekron> defaults(PlindTesting::createDefaultConfig());
    ASSERT_TRUE(defaults->saveNodeToXml(path, "c"));
    // The bytes of a good file, from which the truncated cases are cut.
    const QByteArray whole = readBytes(path);
    QByteArray binary;
    // Gives 11, 48, 85 and so on. As 37 is odd, the first 256 steps hit each byte value exactly
    // once, zero included, so the 300 bytes hold whatever could upset a text parser.
    for (int i = 0; i < 300; ++i) binary.append(char((i * 37 + 11) % 256));

    // The fourth case is well-formed and has the right name; its root type alone makes it damaged.
    // The last one cuts at a third where the first cuts at half, so the two copies differ in
    // content and can be told apart.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"truncated", whole.left(whole.size() / 2)},
        {"empty", QByteArray()},
        {"binary", binary},
        {"Ludra of another type", "<Config name=\"Ludra\" fontScale=\"200\"/>\n"},
        {"truncated again: a second copy beside the first", whole.left(whole.size() / 3)},
    };
    // Copies pile up, since nothing removes them between the rounds: each case must add exactly
    // one and overwrite none, which makes five at the end.
    int expectedCopies = 0;
    for (const auto& c : cases) {
        writeBytes(path, c.bytes);
        std::unique_ptr<Vekron> read(PlindTesting::getCreateNodeConfig(path));
        ASSERT_NE(read, nullptr) << c.what;
        expectDefaultTree(parse(path).get());

        const QStringList copies = damagedCopies(path);
        ASSERT_EQ(copies.size(), ++expectedCopies) << c.what;
        bool found = false;
        // Searched by content and not by position, so the test does not depend on how the names of
        // the copies sort.
        for (const QString& copy : copies)
            found = found || readBytes(QFileInfo(path).absoluteDir().filePath(copy)) == c.bytes;
        EXPECT_TRUE(found) << c.what;
        // Handed out once, naming the file and its copy, for the start to tell the user.
        const std::vector<PlindTesting::DamagedConfig> told = PlindTesting::takeDamagedConfigs();
        // One entry per damaged read. The second take must come back empty, so a caller that needs
        // the list has to keep what it was given.
        ASSERT_EQ(told.size(), 1u) << c.what;
        EXPECT_EQ(told[0].file, path);
        EXPECT_EQ(readBytes(told[0].copy), c.bytes) << c.what;
        EXPECT_TRUE(PlindTesting::takeDamagedConfigs().empty()) << c.what;
        // The rebuilt file is good: its read has nothing to tell.
        std::unique_ptr<Vekron> again(PlindTesting::getCreateNodeConfig(path));
        ASSERT_NE(again, nullptr) << c.what;
        EXPECT_TRUE(PlindTesting::takeDamagedConfigs().empty()) << c.what;
    }
    log.flush();
    int errors = 0;
    // Level, wording, path and the name of the copy must meet in one line. The second read of each
    // round finds a good file and adds none, so the count equals the number of cases.
    for (const vektest::CapturedLine& line : log->lines())
        if (line.level == vek::LOG_ERROR && line.text.contains("damaged configuration") &&
            line.text.contains(path) && line.text.contains(".damaged-"))
            ++errors;
    EXPECT_EQ(errors, expectedCopies);
}

TEST(Config, PathThatIsNoRegularFileIsRefused) {
    vektest::CaptureLogger log;
    auto gui = makeKernel();
    const QString dir = PlindTesting::getAppPath();
    const QString fifo = dir + "/fifo-config.xml";
    // Opening a FIFO for reading blocks until somebody opens it for writing. The kind of file
    // therefore has to be checked before the open, or the program would hang at its start.
    ASSERT_EQ(vektest::runProcess("mkfifo", {fifo}).exitCode, 0);
    const QString folder = dir + "/folder-config.xml";
    ASSERT_TRUE(QDir().mkpath(folder));

    for (const QString& path : {fifo, folder}) {
        EXPECT_EQ(PlindTesting::getCreateNodeConfig(path), nullptr);  // at once, never blocked
        // The refusal leaves the path as it was: neither replaced by a default file nor moved to a
        // copy, unlike a damaged regular file.
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_FALSE(QFileInfo(path).isFile());
        EXPECT_TRUE(damagedCopies(path).isEmpty());
    }
    log.flush();
    // One line for the FIFO and one for the folder.
    EXPECT_EQ(log->count("is no regular file"), 2);
}

TEST(Config, FontScaleOfTheRunningRoot) {
    vektest::CaptureLogger log;
    auto gui = makeKernel();
    std::unique_ptr<Vekron> root(
        PlindTesting::getCreateNodeConfig(PlindTesting::getAppConfigPath()));
    ASSERT_NE(root, nullptr);
    // The static font scale functions take no node; they work on the tree known to the kernel.
    // Handing over the application node is enough, as the next check finds the root through it.
    gui->kernel->setNodeApp(root->query(vek::application_name()));
    ASSERT_EQ(gui->kernel->getNodeRoot(), root.get());

    // The order matters, as each case starts from the value the last one stored. A percent out of
    // range falls back to 100: 99 after 300 gives 100. A factor out of range changes nothing:
    // after 1.255 has stored 125, both 0.9 and 3.01 leave 125. A valid factor is kept as whole
    // percent.
    const struct {
        double factor;  // 0: set the percent instead
        int percent;
        int stored;
    } cases[] = {{0, 301, 100}, {0, 300, 300},  {0, 99, 100}, {1.255, 0, 125},
                 {0.9, 0, 125}, {3.01, 0, 125}, {3.0, 0, 300}};
    for (const auto& c : cases) {
        if (c.factor == 0)
            Vekron::setFontScale(c.percent);
        else
            Vekron::setFontScaleFactor(c.factor);
        EXPECT_EQ(Vekron::getFontScale(), c.stored) << c.factor << " " << c.percent;
    }
    // The factor is the stored percent divided by 100, here 300 / 100.
    EXPECT_DOUBLE_EQ(Vekron::getFontScaleFactor(), 3.0);
    log.flush();
    EXPECT_EQ(
        log->count("Vekron::setFontScaleFactor, factor:0.900000, must be between 1.0 and 3.0"), 1);
    // Two lines for the factors 0.9 and 3.01. The percents 301 and 99 were out of range as well
    // but do not add to this count.
    EXPECT_EQ(log->count("must be between 1.0 and 3.0"), 2);

    EXPECT_EQ(root->get_lang(), "en");
    root->set_lang("de");
    EXPECT_EQ(root->get_lang(), "de");
    EXPECT_TRUE(root->isReadConfigInfo());
    // A static call that takes effect on the running root; the attribute it leaves is the one that
    // has the file rebuilt at the next read.
    Vekron::set_config_to_initial_state();
    EXPECT_TRUE(root->is_initial_state());
    EXPECT_EQ(Vekron::get_absolute_dir(), QDir(PlindTesting::getAppPath()));
}

TEST(Config, SaveWritesTheSwitchesOfThisRun) {
    vektest::CaptureLogger log;
    QTemporaryDir tmp;
    const QString path = tmp.filePath("given-config.xml");
    vek::Kernel::setCompanyName("vekron");
    // Built directly and not through makeKernel(), because the path has to come in as an argument:
    // with --cfg the configuration is saved to the given file instead of the default place.
    GuiKernel gui({"plind_kernel_tests", "t", "--cfg", path});
    // The three switches are set after the kernel is up and before the save, so their values in
    // the file can only come from the running program.
    vek::XTools::setDebug(true);
    vek::XPanel::atomicFlagDrawDebugRect = true;
    vek::KernelGUI::setVekStyleNewDark();

    ASSERT_TRUE(PlindTesting::saveConfig());
    auto saved = parse(path);
    ASSERT_NE(saved, nullptr);
    // The switches are written to the node of the application, not to the root.
    const vek::XNode* app = saved->query(vek::application_name());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->getString("VEKDEBUG_EVENT", ""), "true");
    EXPECT_EQ(app->getString("VEKDEBUG_DRAW_LAYOUT", ""), "true");
    EXPECT_EQ(app->getString("VEKSTYLE", ""), "dark");
    const QString text = QString::fromUtf8(readBytes(path));
    // The heading tells who wrote the file: this one comes from saveConfig(), while a file built
    // from the defaults says "Basic * Configuration of vekron".
    EXPECT_TRUE(
        text.contains("Basic Configuration of Vekron / " + QCoreApplication::applicationName()));
    EXPECT_TRUE(text.contains("Date:"));
    EXPECT_FALSE(QFileInfo::exists(PlindTesting::getAppConfigPath()));  // the given file only
}

TEST(Config, SaveIntoAFolderThatIsAFileFails) {
    vektest::CaptureLogger log;
    QTemporaryDir tmp;
    // A regular file in the place of a folder makes the path impossible for root too, whereas a
    // folder without write permission would not stop a test that runs as root.
    writeBytes(tmp.filePath("plain"), "not a folder");
    const QString path = tmp.filePath("plain/config.xml");
    vek::Kernel::setCompanyName("vekron");
    GuiKernel gui({"plind_kernel_tests", "t", "--cfg", path});
    // The failure is told by the return value and by one log line with the full path; the kernel
    // itself starts even though its configuration path can never be written.
    EXPECT_FALSE(PlindTesting::saveConfig());
    EXPECT_FALSE(QFileInfo::exists(path));
    log.flush();
    EXPECT_EQ(log->count("PlindTesting::saveConfig, configuration <<<" + path +
                         ">>> could not be written"),
              1);
}
