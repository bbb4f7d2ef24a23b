// The program records and the programs file: defaults of missing keys, expansion of the
// file's variables, deep copies, the file's round trip and damaged files in its place.
#include "gui/apps/XApp.h"
#include "gui/apps/XType_App.h"

#include "AppKernel.h"
#include "LoggedTest.h"
#include "QtPrint.h"
#include "TestFiles.h"

#include "vek/XTreeArray.h"
#include "vek/XVal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

using trovex::XApp;
using trovex::XType_App;
using trovextest::AppKernel;

namespace {

// Each test starts from its own temporary configuration folder and an empty program tree. The
// reset is needed because XApp reaches the tree and the current file through static functions, so
// what one test sets would otherwise still be there for the next.
class XAppTest : public vektest::LoggedTest {
protected:
    // The order matters: the root's file is pointed into the temporary folder first, then the
    // configuration folder is created and the programs file set up. The programs file and its
    // ".damaged" copy are removed last, so a test finds neither unless it writes them itself.
    void SetUp() override {
        vektest::LoggedTest::SetUp();
        // A fatal failure here also keeps the test body from running, so no test goes on without a
        // temporary folder.
        ASSERT_TRUE(configDir.isValid());
        app.root->setFile(configDir.filePath("conf/trovex.xml"));
        QDir().mkpath(vek::XTools::get_absolute_config_dir().absolutePath());
        XApp::ini_programs_file();
        QFile::remove(path());
        QFile::remove(path() + ".damaged");
        XApp::set_program_tree(vek::XTree());
    }
    static QString path() { return XApp::programs_file().absoluteFilePath(); }

    AppKernel app;
    QTemporaryDir configDir;
};

// A record with all twelve keys, told apart by n.
XApp fullRecord(int n) {
    XApp a;
    const QString s = QString::number(n);
    a.setName("name" + s);
    a.setTitle("Title " + s);
    a.setPath("/usr/bin/prog" + s);
    a.setIconPath("/icons/i" + s + ".svg");
    a.setWorkingDir("/work " + s);
    // The value holds a variable, quotes and blanks, so a round trip shows that the raw text is
    // stored, not its expansion.
    a.setArguments("--n=" + s + " \"$(G_PATH)\"");
    a.setEnviro("A=" + s + " B=\"x y\"");
    a.setToolTip("tip ü " + s);
    // The divisors differ so that the flags vary independently: n = 1 turns all four off, n = 6
    // turns on enabled and terminal only. Over 1 to 6 each flag takes both values, the last one
    // being true only at 5.
    a.setFlagEnabled(n % 2 == 0);
    a.setFlagTerminal(n % 3 == 0);
    a.setFlagTermWinOpen(n % 4 == 0);
    a.setFlagShowOutput(n % 5 == 0);
    return a;
}

// Texts are read with false, which gives them unexpanded, so the result doesn't depend on the file
// last passed to set_file. The checks are non-fatal, so one run reports every differing key.
void expectSame(const XApp& a, const XApp& b) {
    EXPECT_EQ(a.name(false), b.name(false));
    EXPECT_EQ(a.title(false), b.title(false));
    EXPECT_EQ(a.path(false), b.path(false));
    EXPECT_EQ(a.iconPath(false), b.iconPath(false));
    EXPECT_EQ(a.workingDir(false), b.workingDir(false));
    EXPECT_EQ(a.arguments(false), b.arguments(false));
    EXPECT_EQ(a.enviro(false), b.enviro(false));
    EXPECT_EQ(a.toolTip(false), b.toolTip(false));
    EXPECT_EQ(a.isEnabled(), b.isEnabled());
    EXPECT_EQ(a.isFlagTerminal(), b.isFlagTerminal());
    EXPECT_EQ(a.isFlagTermWinOpen(), b.isFlagTermWinOpen());
    EXPECT_EQ(a.isFlagShowOutput(), b.isFlagShowOutput());
}

// Replaces the whole program list with the given records, in their order. The vector is taken by
// value so that its records can be moved out.
void putPrograms(std::vector<XApp> records) {
    vek::XTree tree;
    vek::XTreeArray array;
    // The pointer leads into storage held by the array, so the elements are filled before the
    // array itself is moved into the value.
    XApp* elements = array.createArray<XApp>(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) elements[i] = std::move(records[i]);
    vek::XVal value;
    value.setValMove(std::move(array));
    value.setCategory(vek::CAT_ARRAY);
    tree.getMap()["programs"] = std::move(value);
    XApp::set_program_tree(std::move(tree));
}

}  // namespace

TEST_F(XAppTest, MissingFileGivesExactlyTheDefaultListAndWritesNothing) {
    // A missing file makes the load return false; the default list comes from the separate reset
    // call.
    EXPECT_FALSE(XApp::load_programs());
    XApp::reset_programs();
    const std::vector<XApp*> list = XApp::programs();
    ASSERT_EQ(list.size(), 1u);
    const XApp& a = *list[0];
    EXPECT_EQ(a.name(false), "notepad");
    EXPECT_EQ(a.path(false), "xdg-open");
    EXPECT_EQ(a.title(false), "Default program");
    EXPECT_EQ(a.arguments(false), "$(G_PATH)");
    EXPECT_EQ(a.toolTip(false), "Opens the file with the desktop's default program");
    EXPECT_TRUE(a.isEnabled());
    EXPECT_FALSE(a.isFlagTerminal());
    EXPECT_FALSE(a.isFlagTermWinOpen());
    EXPECT_FALSE(a.isFlagShowOutput());
    // These keys must be absent, not merely empty: isEnabled() is true above although flagEnabled
    // was never written, so that default is applied on reading.
    for (const char* unwritten :
         {"iconPath", "workingDir", "enviro", "flagEnabled", "flagTermWinOpen", "flagShowOutput"})
        EXPECT_FALSE(a.containsKey(unwritten)) << unwritten;
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(XAppTest, FlagsDefaultAndReadBack) {
    XApp a;
    EXPECT_TRUE(a.isEnabled());
    EXPECT_FALSE(a.isFlagTerminal() || a.isFlagTermWinOpen() || a.isFlagShowOutput());
    EXPECT_FALSE(a.hasArguments());
    a.setFlagEnabled(false);
    a.setName("n");
    EXPECT_FALSE(a.isEnabled());
    EXPECT_TRUE(a.hasName("n"));
    // Names are compared with regard to case.
    EXPECT_FALSE(a.hasName("N"));
}

TEST_F(XAppTest, FileVariablesExpandWithoutTouchingTheProcessEnvironment) {
    QTemporaryDir dir;
    // Two dots and a blank tell the parts apart: the suffix is "gz", the base name "my file", and
    // the blank must survive without quoting.
    const QString file = dir.filePath("my file.tar.gz");
    vektest::writeFile(file, "x");
    const QByteArray before = qgetenv("G_PATH");
    qputenv("XAPP_OTHER", "other");

    XApp a;
    a.setArguments("-x $(G_PATH) $(G_DIR)|$(G_FILE)|$(G_SUFFIX)|$(G_BASE) $(XAPP_OTHER) $(NOPE)");
    // The file is set after the arguments, so the variables have to be expanded on reading, not
    // when the text is stored.
    XApp::set_file(QFileInfo(file));
    const QFileInfo info(file);
    // XAPP_OTHER comes from the process environment, while the unknown NOPE stays in the text as
    // written.
    EXPECT_EQ(a.arguments(true), QString("-x %1 %2|my file.tar.gz|%3|%4 other $(NOPE)")
                                     .arg(info.absoluteFilePath(), info.absolutePath(),
                                          info.suffix(), info.baseName()));
    EXPECT_EQ(a.arguments(false),
              "-x $(G_PATH) $(G_DIR)|$(G_FILE)|$(G_SUFFIX)|$(G_BASE) $(XAPP_OTHER) $(NOPE)");
    EXPECT_TRUE(a.hasArguments());
    EXPECT_EQ(qgetenv("G_PATH"), before);

    // The last file handed over counts.
    const QString second = dir.filePath("b.txt");
    vektest::writeFile(second, "y");
    XApp::set_file(QFileInfo(second));
    a.setArguments("$(G_PATH)");
    EXPECT_EQ(a.arguments(true), QFileInfo(second).absoluteFilePath());
}

TEST_F(XAppTest, WordsSplitAtBlanksOutsideQuotes) {
    const struct {
        const char* in;
        // Quotes are dropped and only protect blanks, so --in="a b" stays one word. An empty pair
        // still yields an empty word, and an unclosed quote runs to the end of the text.
        QStringList out;
    } cases[] = {{"", {}},
                 {"  a \t b  ", {"a", "b"}},
                 {"\"a b\" c", {"a b", "c"}},
                 {"--in=\"a b\" -v", {"--in=a b", "-v"}},
                 {"A=1 B=\"two words\"", {"A=1", "B=two words"}},
                 {"\"\" x", {"", "x"}},
                 {"\"open", {"open"}}};
    for (const auto& c : cases) EXPECT_EQ(XApp::split_words(c.in), c.out) << c.in;
}

TEST_F(XAppTest, CopiesAreDeep) {
    XApp source = fullRecord(1);
    XApp copy(source);
    copy.setTitle("changed");
    // Record 1 has this flag off, so the change would show in the source if the two shared data.
    copy.setFlagTerminal(true);
    expectSame(source, fullRecord(1));
    XApp assigned;
    assigned = source;
    assigned.setPath("/other");
    expectSame(source, fullRecord(1));
    EXPECT_EQ(assigned.path(false), "/other");

    putPrograms({fullRecord(1), fullRecord(2)});
    vek::XTree copied = XApp::copy_programs();
    // programs() gives pointers to the records in use, so this edits the live list after the copy
    // was taken; the copy must keep "Title 1".
    XApp::programs()[0]->setTitle("edited in use");
    const auto* array = copied.getVal("programs").as<vek::XTreeArray>();
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->size(), 2u);
    expectSame(array->getArrayAs<XApp>()[0], fullRecord(1));
}

TEST_F(XAppTest, AllTwelveKeysRoundTripInOrder) {
    std::vector<XApp> records;
    for (int n = 1; n <= 6; ++n) records.push_back(fullRecord(n));
    putPrograms(std::move(records));
    ASSERT_TRUE(XApp::save_programs());
    // Puts the default list in memory, so the six records found later can only have come from the
    // file.
    XApp::reset_programs();
    ASSERT_TRUE(XApp::load_programs());
    const std::vector<XApp*> list = XApp::programs();
    ASSERT_EQ(list.size(), 6u);
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        expectSame(*list[std::size_t(n - 1)], fullRecord(n));
        // The flag must come back as a bool, not as text that merely reads as one.
        EXPECT_EQ(list[std::size_t(n - 1)]->getVal("flagTerminal").getType(), "bool");
    }
}

TEST_F(XAppTest, ArrayTextShowsFiveGapFiveOfTwelve) {
    std::vector<XApp> records;
    for (int n = 1; n <= 12; ++n) records.push_back(fullRecord(n));
    putPrograms(std::move(records));
    const auto* array = XApp::program_tree().getVal("programs").as<vek::XTreeArray>();
    const QString text = XType_App::instance().arrayAsString(*array);
    EXPECT_TRUE(text.startsWith("XApp [12] {(")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(")}")) << text.toStdString();
    // Five records on each side of the gap have four plain separators each, which makes 8; the gap
    // has its own form, counted below.
    EXPECT_EQ(text.count("), ("), 8) << text.toStdString();
    EXPECT_EQ(text.count("), ..., ("), 1) << text.toStdString();
    // A small array shows every record.
    putPrograms({fullRecord(1), fullRecord(2)});
    // The array is fetched again because putPrograms has put a new tree in place of the one the
    // earlier pointer led into.
    const auto* two = XApp::program_tree().getVal("programs").as<vek::XTreeArray>();
    const QString short2 = XType_App::instance().arrayAsString(*two);
    EXPECT_TRUE(short2.startsWith("XApp [2] {(")) << short2.toStdString();
    EXPECT_FALSE(short2.contains("...")) << short2.toStdString();
}

TEST_F(XAppTest, RandomNameIsNineCapitalsUnusedInTheList) {
    putPrograms({fullRecord(1)});
    const XApp fresh = XApp::create_random();
    EXPECT_TRUE(QRegularExpression("^[A-Z]{9}$").match(fresh.name(false)).hasMatch())
        << fresh.name(false).toStdString();
    EXPECT_TRUE(fresh.isEnabled());
    // The record counts as enabled by default alone, whereas enviro is present as a key.
    EXPECT_FALSE(fresh.containsKey("flagEnabled"));
    EXPECT_TRUE(fresh.containsKey("enviro"));
    // Nine letters allow about 5.4 million million names, so two equal ones by chance are not a
    // practical concern.
    EXPECT_NE(fresh.name(false), XApp::create_random().name(false));
}

TEST_F(XAppTest, DamagedFilesGiveTheDefaultListAndAreKeptAside) {
    putPrograms({fullRecord(1), fullRecord(2)});
    ASSERT_TRUE(XApp::save_programs());
    const QByteArray good = vektest::readFile(path());
    // Keeps the changed positions inside the file and apart: at 25 bytes they would be 3 and 22.
    ASSERT_GT(good.size(), 24);
    QByteArray random(400, '\0');
    // A fixed seed gives the same 400 bytes on every run, so a failure can be repeated.
    QRandomGenerator gen(11);
    for (char& c : random) c = char(gen.bounded(256));
    QByteArray wrongDigest = good;
    // XOR with a non-zero value is certain to change the byte, whatever it was.
    wrongDigest[3] = char(wrongDigest[3] ^ 0x5A);
    QByteArray changedData = good;
    changedData[good.size() - 3] = char(changedData[good.size() - 3] ^ 0x11);

    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"truncated", good.left(good.size() / 2)},
                 {"random", random},
                 {"wrong digest", wrongDigest},
                 {"changed data", changedData}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the copy left by the previous case could be mistaken for one made by this
        // load.
        QFile::remove(path() + ".damaged");
        vektest::writeFile(path(), c.bytes);
        log->clear();
        EXPECT_FALSE(XApp::load_programs());
        log.flush();
        XApp::reset_programs();
        ASSERT_EQ(XApp::programs().size(), 1u);
        EXPECT_EQ(XApp::programs()[0]->name(false), "notepad");
        // The copy must match byte for byte, so that nothing of the user's file is lost when the
        // default list takes over.
        EXPECT_EQ(vektest::readFile(path() + ".damaged"), c.bytes);
        EXPECT_EQ(log->count(QString("kept as '%1.damaged'").arg(path())), 1);
    }

    // An empty file, a pipe or a folder in its place: not read, nothing copied.
    QFile::remove(path() + ".damaged");
    vektest::writeFile(path(), QByteArray());
    EXPECT_FALSE(XApp::load_programs());
    QFile::remove(path());
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a load
    // that did so would hang the test.
    ASSERT_TRUE(vektest::makeFifo(path()));
    EXPECT_FALSE(XApp::load_programs());
    QFile::remove(path());
    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_FALSE(XApp::load_programs());
    // One check covers all three cases, since nothing removes a copy between them.
    EXPECT_FALSE(QFileInfo::exists(path() + ".damaged"));
    // Saving over the folder fails and leaves it.
    XApp::reset_programs();
    // There are default records to write here, so the failure comes from the folder standing at
    // the file's path, not from an empty list.
    EXPECT_FALSE(XApp::save_programs());
    EXPECT_TRUE(QFileInfo(path()).isDir());
}
