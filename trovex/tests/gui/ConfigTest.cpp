// The application configuration against real "Config" records: defaults of an empty record,
// the value forms of every key, bad values, and the round trip through the XML text.
#include "gui/config/WinFinderConfig.h"

#include "CaptureAppender.h"
#include "LoggedTest.h"
#include "QtPrint.h"

#include "vek/Base64.h"
#include "vek/LogLevel.h"
#include "vek/XNode.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/XTools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <set>

namespace {

using trovex::WinFinderConfig;

// Feeds stored texts into WinFinderConfig::fromNode and reads back what toNode writes. Most tests
// build a small "Config" element in memory with record(), load it and compare fields; the stored
// forms are checked in the other direction, and the round trip goes through a real XML file. Sets
// are compared through sorted() and paths(), because their own order is not fixed. Missing or
// unusable values do not make fromNode fail: they fall back to defaults, and the tests pin down
// which default and which log line belong to each case.
std::unique_ptr<vek::XNode> record(const QString& attributes = QString(),
                                   const QString& inner = QString()) {
    // Both texts are inserted as raw XML, so callers must pass complete name="value" pairs that
    // need no escaping. Filling them in with one arg call keeps a "%2" inside the attributes from
    // being replaced.
    const QString xml = QStringLiteral("<Config %1>%2</Config>").arg(attributes, inner);
    std::unique_ptr<vek::XNode> node(vek::XNode::parseString(xml));
    // ASSERT_TRUE needs a function returning void, so a parse failure is only recorded here and
    // the caller receives a null pointer.
    EXPECT_TRUE(node) << xml.toStdString();
    return node;
}

// An ordered copy makes both the comparison and the text of a failure independent of the order in
// which the set is walked.
std::set<QString> sorted(const WinFinderConfig::ExtSet& set) { return {set.begin(), set.end()}; }

// Compares folders by absolute path text. A relative entry is resolved against the current
// directory, and entries with the same absolute path become one.
std::set<QString> paths(const WinFinderConfig::FolderSet& set) {
    std::set<QString> out;
    for (const QFileInfo& f : set) out.insert(f.absoluteFilePath());
    return out;
}

// Every field that the record stores, compared one by one so a failure names the field.
void expectSameStoredFields(const WinFinderConfig& a, const WinFinderConfig& b) {
    // A new stored field has to be added to this list too, or the round trip would not notice its
    // loss. flagDarkTheme is absent because toNode does not write it.
    EXPECT_EQ(a.flagUseFilter, b.flagUseFilter);
    EXPECT_EQ(a.flagTreeDirOnly, b.flagTreeDirOnly);
    EXPECT_EQ(a.flagTreeDateSize, b.flagTreeDateSize);
    EXPECT_EQ(a.flagTreeMouseOverInfo, b.flagTreeMouseOverInfo);
    EXPECT_EQ(a.flagStatusBar, b.flagStatusBar);
    EXPECT_EQ(a.flagConfirmQuit, b.flagConfirmQuit);
    EXPECT_EQ(a.flag_trx_read_only, b.flag_trx_read_only);
    EXPECT_EQ(a.li_pos, b.li_pos);
    EXPECT_EQ(sorted(a.ext), sorted(b.ext));
    EXPECT_EQ(paths(a.filter), paths(b.filter));
    EXPECT_EQ(a.countThreads, b.countThreads);
    EXPECT_EQ(a.filterBits, b.filterBits);
    EXPECT_EQ(a.scope, b.scope);
    EXPECT_EQ(a.flagRegEx, b.flagRegEx);
    EXPECT_EQ(a.fontSizeHexView, b.fontSizeHexView);
    EXPECT_EQ(a.fontSize, b.fontSize);
    EXPECT_EQ(a.flagRuler, b.flagRuler);
    EXPECT_EQ(a.flagAutoWrap, b.flagAutoWrap);
    EXPECT_EQ(a.HotkeyCyclePreviews, b.HotkeyCyclePreviews);
    EXPECT_EQ(a.flagUseStartFolder, b.flagUseStartFolder);
    EXPECT_EQ(a.sStartFolder, b.sStartFolder);
    EXPECT_EQ(a.flagUseRootFolder, b.flagUseRootFolder);
    EXPECT_EQ(a.sRootFolder, b.sRootFolder);
    EXPECT_EQ(a.flagPropAutoLoad, b.flagPropAutoLoad);
    EXPECT_EQ(a.max_file_size_auto_calc_checksums, b.max_file_size_auto_calc_checksums);
}

class ConfigTest : public vektest::LoggedTest {};

}  // namespace

TEST_F(ConfigTest, EmptyRecordGivesDefaultsButNoStartFolderFlag) {
    auto node = record();
    WinFinderConfig cfg;
    cfg.fromNode(node.get());

    WinFinderConfig expected;
    // A missing key reads as false for this flag, whatever a fresh object holds, so the expected
    // value has to be set by hand.
    expected.flagUseStartFolder = false;
    // These two sets are filled in by fromNode when the record names nothing, so they are taken
    // from the same sources instead of from the constructor.
    expected.ext = vek::PreviewAscii::get_text_file_extensions();
    expected.filter = WinFinderConfig::default_filter();
    expectSameStoredFields(cfg, expected);
    EXPECT_FALSE(cfg.flagDarkTheme);
    EXPECT_EQ(cfg.sStartFolder, QDir::homePath());
    // The default is checked as a range from 1 to 8, so the test does not depend on one particular
    // number.
    EXPECT_GE(cfg.countThreads, 1u);
    EXPECT_LE(cfg.countThreads, 8u);
    EXPECT_EQ(cfg.HotkeyCyclePreviews, 0x06000000u);
    EXPECT_TRUE(cfg.ext.count(QStringLiteral("txt")));
    // The hidden folders are the kernel's pseudo file systems of this machine.
    EXPECT_TRUE(paths(cfg.filter).count(QStringLiteral("/proc")));
    EXPECT_FALSE(paths(cfg.filter).count(QStringLiteral("/usr")));
    // The child for the extensions is created, empty.
    ASSERT_EQ(node->getTypedChildren(QStringLiteral("TextFiles")).size(), 1u);
    EXPECT_FALSE(node->getTypedChildren(QStringLiteral("TextFiles"))[0]->hasAttributes());
    EXPECT_FALSE(log->contains(QStringLiteral("countThreads")));
}

TEST_F(ConfigTest, ThreadCountOutsideOneToSixtyFourBecomesTwo) {
    struct Case {
        const char* stored;
        bool error;
        const char* logged;
        quint32 result;
    };
    // Supplies the default for the "many" row: text that is no number keeps the object's initial
    // value and logs nothing.
    WinFinderConfig fresh;
    // The limits are tried from both sides: 0 and 65 fail, 1 and 64 pass. "-1" is read as an
    // unsigned 32-bit number and wraps to 4294967295, which is what the log line shows before the
    // value becomes 2.
    const Case cases[] = {
        {"0", true, "0", 2},
        {"65", true, "65", 2},
        {"-1", true, "4294967295", 2},
        {"1", false, "", 1},
        {"64", false, "", 64},
        {"7", false, "", 7},
        {"many", false, "", fresh.countThreads},
    };
    for (const Case& c : cases) {
        log->clear();
        auto node = record(QStringLiteral("countThreads=\"%1\"").arg(QLatin1String(c.stored)));
        WinFinderConfig cfg;
        cfg.fromNode(node.get());
        EXPECT_EQ(cfg.countThreads, c.result) << c.stored;
        log.flush();
        const QString line =
            QStringLiteral(
                "WinFinderConfig::fromNode, countThreads:%1, allowed range 1...64, "
                "set to 2")
                .arg(QLatin1String(c.logged));
        if (c.error) {
            // Exactly one message is wanted. On a mismatch the whole captured log is printed, as
            // the likely cause is a line with slightly different wording.
            ASSERT_EQ(log->count(line), 1) << c.stored << log->texts().join('\n').toStdString();
            // Searching by text alone ignores the level, so the matching line is looked up again
            // to make sure it was logged as an error.
            for (const vektest::CapturedLine& l : log->lines()) {
                if (l.text == line) {
                    EXPECT_EQ(l.level, unsigned(vek::LOG_ERROR));
                }
            }
        } else {
            EXPECT_FALSE(log->contains(QStringLiteral("allowed range"))) << c.stored;
        }
    }
}

TEST_F(ConfigTest, BooleanForms) {
    struct Case {
        const char* stored;
        bool ruler;
    };
    // Words count without regard to case, and numbers count as true only above zero: "5" is true,
    // "0" and "-3" are false. An empty text is false as well, even though the ruler is on by
    // default.
    const Case cases[] = {{"on", true},   {"TRUE", true}, {"5", true},
                          {"true", true}, {"off", false}, {"no", false},
                          {"0", false},   {"-3", false},  {"", false}};
    for (const Case& c : cases) {
        // The marker %1 occurs twice and a single arg call replaces both, so the two flags always
        // get the same text.
        auto node = record(QStringLiteral("flagRuler=\"%1\" flagUseStartFolder=\"%1\"")
                               .arg(QLatin1String(c.stored)));
        WinFinderConfig cfg;
        cfg.fromNode(node.get());
        EXPECT_EQ(cfg.flagRuler, c.ruler) << c.stored;
        EXPECT_EQ(cfg.flagUseStartFolder, c.ruler) << c.stored;
    }
}

TEST_F(ConfigTest, StoredFormsOfTheKeys) {
    WinFinderConfig cfg;
    cfg.ext = {QStringLiteral("txt")};
    // Two folders are enough to show the separator. Their order in the stored text is not fixed,
    // which is why both orders are accepted below.
    cfg.filter = {QFileInfo(QStringLiteral("/tmp")), QFileInfo(QStringLiteral("/var"))};
    cfg.flagDarkTheme = true;
    cfg.max_file_size_auto_calc_checksums = 0x100000005ull;  // only the low 32 bits are stored
    auto node = record();
    cfg.toNode(node.get());
    // The number is written in decimal: 0x06000000 is 6 * 16777216 = 100663296.
    EXPECT_EQ(node->getString(QStringLiteral("HotkeyCyclePreviews"), {}),
              QStringLiteral("100663296"));
    EXPECT_EQ(node->getString(QStringLiteral("flagRuler"), {}), QStringLiteral("true"));
    EXPECT_EQ(node->getString(QStringLiteral("flagAutoWrap"), {}), QStringLiteral("false"));
    EXPECT_EQ(node->getString(QStringLiteral("li_pos"), {}), QStringLiteral("1"));
    // 0x100000005 is 4294967296 + 5, so 5 is what remains in the low 32 bits.
    EXPECT_EQ(node->getString(QStringLiteral("max_file_size_auto_calc_checksums"), {}),
              QStringLiteral("5"));
    // The attribute is called startFolder although the field is sStartFolder. Existing records
    // depend on the attribute name, so renaming the field must not change it.
    EXPECT_EQ(node->getString(QStringLiteral("startFolder"), {}),
              vek::base64_encode(QDir::homePath()));
    const QString folders = vek::base64_decode(node->getString(QStringLiteral("filter"), {}));
    EXPECT_TRUE(folders == QStringLiteral("/tmp;/var") || folders == QStringLiteral("/var;/tmp"))
        << folders.toStdString();
    EXPECT_EQ(node->getTypedChildren(QStringLiteral("TextFiles"))[0]->getString(
                  QStringLiteral("ext"), {}),
              QStringLiteral("txt"));
    // The flag was set to true above, so its absence shows that it is skipped and not merely left
    // at a default.
    EXPECT_FALSE(node->hasAttribute(QStringLiteral("flagDarkTheme")));

    // Nothing is removed from the record.
    auto other = record(QStringLiteral("foreign=\"kept\""));
    cfg.toNode(other.get());
    EXPECT_EQ(other->getString(QStringLiteral("foreign"), {}), QStringLiteral("kept"));
}

TEST_F(ConfigTest, ExtensionTexts) {
    struct Case {
        const char* text;
        std::set<QString> ext;
    };
    // Pieces are trimmed, empty ones dropped and repeats merged: " txt ,txt,, " leaves the single
    // entry "txt".
    const Case cases[] = {
        {"txt, md,,cpp", {"txt", "md", "cpp"}},
        {" txt ,txt,, ", {"txt"}},
        {"log", {"log"}},
    };
    const WinFinderConfig::ExtSet builtIn = vek::PreviewAscii::get_text_file_extensions();
    for (const Case& c : cases) {
        auto node = record({}, QStringLiteral("<TextFiles ext=\"%1\"/>").arg(c.text));
        WinFinderConfig cfg;
        cfg.fromNode(node.get());
        EXPECT_EQ(sorted(cfg.ext), c.ext) << c.text;
    }
    // Separators only name nothing: the built-in list, as for an empty text.
    for (const char* text : {" , ", ""}) {
        auto node = record({}, QStringLiteral("<TextFiles ext=\"%1\"/>").arg(text));
        WinFinderConfig cfg;
        cfg.fromNode(node.get());
        EXPECT_EQ(sorted(cfg.ext), sorted(builtIn)) << text;
    }

    // The loops above may have logged the same EMPTY message, which would spoil the exact count of
    // two below.
    log.flush();
    log->clear();
    WinFinderConfig cfg;
    cfg.ext = {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("C")};
    // Sorting goes by character code, so the capital C comes before a and b.
    EXPECT_EQ(cfg.ext_to_string(true), QStringLiteral("C,a,b"));
    // Without sorting the order is open, so only the length is checked: three letters and two
    // commas make 5.
    EXPECT_EQ(cfg.ext_to_string(false).size(), 5);
    // A text that names no extension is refused with false and one log line, and the old set
    // stays. Both refused calls together give the count of 2.
    EXPECT_FALSE(cfg.ext_from_string(QString()));
    EXPECT_FALSE(cfg.ext_from_string(QStringLiteral(" , ,")));
    EXPECT_EQ(cfg.ext.size(), 3u);  // kept
    log.flush();
    EXPECT_EQ(log->count(QStringLiteral("WinFinderConfig::ext_from_string, EMPTY")), 2);
    cfg.ext.clear();
    EXPECT_EQ(cfg.ext_to_string(true), QString());
}

TEST_F(ConfigTest, HiddenFoldersThatDecodeToNothingGiveTheDefaults) {
    for (const QString& stored : {vek::base64_encode(QStringLiteral(";;;")), QString()}) {
        auto node = record(QStringLiteral("filter=\"%1\"").arg(stored));
        WinFinderConfig cfg;
        // A value that is not the default, to prove that fromNode replaces it with the defaults
        // instead of leaving it in place.
        cfg.filter = {QFileInfo(QStringLiteral("/tmp"))};
        cfg.fromNode(node.get());
        EXPECT_EQ(paths(cfg.filter), paths(WinFinderConfig::default_filter()));
    }
    // An emptied set is stored as an empty text and so comes back as the defaults.
    WinFinderConfig emptied;
    emptied.filter.clear();
    auto node = record();
    emptied.toNode(node.get());
    // The fallback "x" tells an attribute that is present but empty from one that is missing: a
    // missing one would return "x".
    EXPECT_EQ(node->getString(QStringLiteral("filter"), QStringLiteral("x")), QString());
    WinFinderConfig back;
    back.fromNode(node.get());
    EXPECT_EQ(paths(back.filter), paths(WinFinderConfig::default_filter()));
}

// Odd stored hidden-folder texts: what is read is every named folder once, and a save and a
// read give the same set again. Hidden folders that do not exist (yet) are kept apart.
TEST_F(ConfigTest, HiddenFolderTextsReadTheSameAfterASave) {
    const QString cwd = QDir::currentPath();
    QByteArray missingText;
    std::set<QString> missing;
    // Every folder is followed by a separator, so this long text also ends with one, which must
    // not add an empty entry.
    for (int i = 0; i < 40; ++i) {
        const QString folder = QStringLiteral("/no/such/folder-%1").arg(i);
        missingText += folder.toUtf8() + ';';
        missing.insert(folder);
    }
    // The replacement character that decoding puts in for invalid bytes. In the case below
    // \xff\xfe gives two of them, \xc3 before "(" gives one and keeps the bracket, and the cut-off
    // \xe2\x82 at the end gives two.
    const QString fffd(QChar(0xFFFD));
    // Expected paths are absolute and cleaned. From "rel;./rel;;rel/../other" the first two pieces
    // both become rel under the current directory, the empty one is dropped, and the last becomes
    // other, so two folders remain. Letter case is significant: "/no/A" and "/no/a" stay apart.
    const struct {
        const char* name;
        QByteArray stored;
        std::set<QString> expected;
    } cases[] = {
        {"missing folders", missingText, missing},
        {"runs of separators", ";;;/no/a;;;;;;/no/b;;", {"/no/a", "/no/b"}},
        {"leading and trailing separator", ";/no/a;", {"/no/a"}},
        {"empty entries", "/no/a;;;/no/b;;;;/no/c", {"/no/a", "/no/b", "/no/c"}},
        {"invalid UTF-8",
         "/no/\xff\xfe;;/no/\xc3(;/no/x\xe2\x82",
         {"/no/" + fffd + fffd, "/no/" + fffd + "(", "/no/x" + fffd + fffd}},
        {"relative pieces", "rel;./rel;;rel/../other", {cwd + "/rel", cwd + "/other"}},
        {"same folder twice", "/no/a;/no/a;/no//a", {"/no/a"}},
        {"folders differing in case", "/no/A;/no/a", {"/no/A", "/no/a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The raw bytes are encoded directly. Going through a QString first would already replace
        // the invalid UTF-8 that one case is about. Base64 uses no character that needs escaping
        // in an attribute.
        auto node =
            record(QStringLiteral("filter=\"%1\"").arg(QString::fromLatin1(c.stored.toBase64())));
        WinFinderConfig first;
        first.fromNode(node.get());
        EXPECT_EQ(paths(first.filter), c.expected);

        // Saving into a new record makes sure the second read sees only what toNode wrote, not the
        // odd text of the first record.
        auto saved = record();
        first.toNode(saved.get());
        WinFinderConfig second;
        second.fromNode(saved.get());
        EXPECT_EQ(paths(second.filter), paths(first.filter));
    }
}

TEST_F(ConfigTest, EveryFieldRoundTripsThroughTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WinFinderConfig cfg;
    // A field lost on the way would come back with its default, so the values should differ from
    // it: li_pos is 2 instead of 1, fontSize 19 instead of 14, flagAutoWrap true instead of false.
    cfg.flagUseFilter = false;
    cfg.flagTreeDirOnly = true;
    cfg.flagTreeDateSize = true;
    cfg.flagTreeMouseOverInfo = false;
    cfg.flagStatusBar = true;
    cfg.flagConfirmQuit = true;
    cfg.flag_trx_read_only = false;
    cfg.li_pos = 2;
    cfg.ext = {QStringLiteral("log"), QStringLiteral("xml"), QStringLiteral("md")};
    cfg.filter = {QFileInfo(dir.path()), QFileInfo(QStringLiteral("/tmp/ä ö;x"))};
    cfg.countThreads = 64;
    cfg.filterBits = 2 | 128;
    cfg.scope = 2;
    cfg.flagRegEx = false;
    cfg.fontSizeHexView = 11;
    cfg.fontSize = 19;
    cfg.flagRuler = false;
    cfg.flagAutoWrap = true;
    cfg.HotkeyCyclePreviews = 0x08000000;
    cfg.flagUseStartFolder = true;
    // Mixes several scripts with characters that have a meaning in XML, so a mistake in either the
    // encoding or the escaping changes the text.
    cfg.sStartFolder = QStringLiteral("/home/jürgen/Документы/日本 & <\"x\">");
    cfg.flagUseRootFolder = true;
    cfg.sRootFolder = QStringLiteral("/srv/données");
    cfg.flagPropAutoLoad = false;
    cfg.max_file_size_auto_calc_checksums = 250;

    std::unique_ptr<vek::XNode> root(
        vek::XNode::createRoot(QStringLiteral("Vekron"), QStringLiteral("Ludra")));
    cfg.toNode(root->getCreateNode(QStringLiteral("Config"), QString()));
    const QString path = dir.filePath(QStringLiteral("c.xml"));
    ASSERT_TRUE(root->saveNodeToXml(path, QString()));
    // Parsed into a separate tree, so nothing still held by root can hide an error in the file.
    std::unique_ptr<vek::XNode> read(vek::XNode::parseFile(path));
    ASSERT_TRUE(read);
    WinFinderConfig back;
    // If the file had no "Config" child, this call would create an empty one, and the loss would
    // show as default values in the comparison.
    back.fromNode(read->getCreateNode(QStringLiteral("Config"), QString()));
    // The ";" inside a folder name splits it: a limit of the stored form, not of the round trip
    // of ordinary names.
    cfg.filter = {QFileInfo(dir.path()), QFileInfo(QStringLiteral("/tmp/ä ö")),
                  QFileInfo(QStringLiteral("x"))};
    // The piece "x" is a relative path; paths() resolves it against the current directory on both
    // sides, so the two still match.
    expectSameStoredFields(back, cfg);
}

TEST_F(ConfigTest, ShowWritesTheSettingsToTheLog) {
    WinFinderConfig cfg;
    cfg.ext = {QStringLiteral("txt")};
    // A single folder keeps the output predictable: the count in "filter[1]" and one line for
    // "/tmp;".
    cfg.filter = {QFileInfo(QStringLiteral("/tmp"))};
    cfg.countThreads = 3;
    // The argument is the starting indentation. The third value of each expected line follows from
    // it: 2 for the heading, 6 for the settings and 10 for the folders listed below "filter".
    cfg.show(2);
    log.flush();
    vektest::expectLinesInOrder(
        log,
        {{vek::LOG_DEBUG, QStringLiteral("WinFinderConfig"), 2},
         {vek::LOG_DEBUG, QStringLiteral("countThreads:3"), 6},
         {vek::LOG_DEBUG, QStringLiteral("ext:txt"), 6},
         {vek::LOG_DEBUG, QStringLiteral("filter[1]"), 6},
         {vek::LOG_DEBUG, QStringLiteral("/tmp;"), 10},
         {vek::LOG_DEBUG, QStringLiteral("fontSize:14"), 6},
         {vek::LOG_DEBUG, QStringLiteral("flagRuler:true"), 6},
         {vek::LOG_DEBUG, QStringLiteral("max size prop auto load:3"), 6},
         {vek::LOG_DEBUG, QStringLiteral("XTools::lang:") + vek::XTools::lang, 6}},
        true);
}
