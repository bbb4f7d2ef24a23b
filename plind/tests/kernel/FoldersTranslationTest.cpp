// Configuration and cache folders, cache file names, and translation through the language
// file; the configuration is built in the test's private data folder.
#include "GuiKernel.h"

#include "vek/FileTools.h"
#include "vek/LogLevel.h"
#include "vek/plind/PlindTesting.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XTools.h"

#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "EventLoop.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using vek::XTools;
using vektest::GuiKernel;

namespace {

// The macro must expand to a string literal, because QStringLiteral joins it with "/lang.xml" at
// compile time.
const QString fixtureLang = QStringLiteral(VEK_KERNEL_FIXTURES "/lang.xml");

// A kernel with the configuration of this test's data folder as its running root.
struct Configured {
    // The order matters: the company name becomes part of the data folder's path, so it is set
    // before the kernel exists and before getAppConfigPath is asked. root is declared after gui
    // and is therefore deleted first, while the application object is still there.
    Configured() {
        vek::Kernel::setCompanyName("vekron");
        gui = std::make_unique<GuiKernel>();
        root.reset(vek::PlindTesting::getCreateNodeConfig(vek::PlindTesting::getAppConfigPath()));
        gui->kernel->setNodeApp(root->query(vek::application_name()));
    }
    std::unique_ptr<GuiKernel> gui;
    std::unique_ptr<vek::Vekron> root;
};

// Truncate replaces what an earlier call wrote, and the QFile destructor closes the file, so the
// bytes are on disk on return. A failed ASSERT_TRUE leaves this helper alone; the calling test
// goes on with its next line.
void writeFolderFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Works out the expected name independently of XTools: the MD5 of the UTF-8 bytes as 32 upper-case
// hex digits, without an extension.
QString md5Name(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

}  // namespace

// The data folder asked for once the application object exists (offscreen: no box).
VEK_TEST_CHILD_NOAPP(dataFolderOfTheKernel) {
    vek::Kernel::setCompanyName("vekron");
    GuiKernel gui;
    // Printed only if getAppPath returns, so the parent can tell from a missing FOLDER line that
    // the process ended inside that call.
    std::printf("FOLDER:%s\n", vek::PlindTesting::getAppPath().toUtf8().constData());
    return 0;
}

// A data folder that cannot be made ends the process with exit code 1, and its line on standard
// output names the folder, the part of its path that failed and the system's reason.
TEST(Folders, DataFolderThatCannotBeMadeEndsTheProcessSayingWhy) {
    GuiKernel parent;  // the application object that starts the child
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString plain = tmp.filePath(QStringLiteral("plain-file"));
    writeFolderFile(plain, QByteArray());
    QProcessEnvironment env;
    // The data home lies below a regular file, so making the folder fails with "Not a directory"
    // whatever rights the user has; a write-protected folder would not stop a privileged user.
    env.insert(QStringLiteral("XDG_DATA_HOME"), plain + QStringLiteral("/data"));
    const vektest::ChildResult r = vektest::runChild("dataFolderOfTheKernel", {}, env);
    EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();
    EXPECT_FALSE(r.all().contains(QStringLiteral("FOLDER:"))) << r.all().toStdString();
    // Looks at standard output alone, not at all(). One arg() fills both %1 places: with plain at
    // /tmp/t/plain-file the line names '/tmp/t/plain-file/data/vekron/plind_kernel_tests' and then
    // '/tmp/t/plain-file', the part that is no folder.
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(
        QStringLiteral("PlindTesting::getAppPath, '%1/data/vekron/plind_kernel_tests', '%1': "
                       "Not a directory\n")
            .arg(plain)))
        << r.all().toStdString();
}

TEST(Folders, NamesInTheConfigurationFolder) {
    Configured c;
    const QString dir = vek::PlindTesting::getAppPath();
    EXPECT_EQ(XTools::get_absolute_config_dir(), QDir(dir));
    // An empty name stands for the configuration file itself, not for the folder.
    EXPECT_EQ(XTools::get_absolute_config_file_path("").absoluteFilePath(),
              vek::PlindTesting::getAppConfigPath());
    EXPECT_EQ(XTools::get_absolute_config_file_path("scandor-apps.bin").absoluteFilePath(),
              dir + "/scandor-apps.bin");
    // Must come before the next call: asking for a cache file's path makes the "cache" folder as a
    // side effect, whereas the configuration paths above did not.
    EXPECT_FALSE(QFileInfo::exists(dir + "/cache"));
    EXPECT_EQ(XTools::get_absolute_cache_file_path("x.bin").absoluteFilePath(),
              dir + "/cache/x.bin");
    EXPECT_TRUE(QFileInfo(dir + "/cache").isDir());
}

TEST(Folders, CacheNamesFollowPathTimeAndNumber) {
    Configured c;
    QTemporaryDir tmp;
    const QString path = tmp.filePath("picture.png");
    writeFolderFile(path, "png");
    QFile file(path);
    // setFileTime needs an open file. ReadWrite keeps the contents, where WriteOnly alone would
    // empty the file.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The 123 milliseconds show that the name is built from the time in milliseconds: rounded to
    // seconds, the hashed text would hold 1600000000000.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1600000000123, Qt::UTC);
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    file.close();

    const QString name = XTools::make_cache_fileName(path, 128, ".bin");
    EXPECT_EQ(name, md5Name(path + ",1600000000123,128") + ".bin");
    // 32 hex digits and the four characters of ".bin".
    EXPECT_EQ(name.size(), 36);
    EXPECT_NE(XTools::make_cache_fileName(path, 256, ".bin"), name);
    // The path as given: the same file written differently is another name.
    EXPECT_NE(XTools::make_cache_fileName(tmp.path() + "//picture.png", 128, ".bin"), name);

    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when.addSecs(10), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_NE(XTools::make_cache_fileName(path, 128, ".bin"), name);  // touched: a new name

    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // -1000 ms as an unsigned 64-bit number is 2^64 - 1000 = 18446744073709550616, the count in
    // the text hashed below.
    ASSERT_TRUE(file.setFileTime(QDateTime::fromMSecsSinceEpoch(-1000, Qt::UTC),
                                 QFileDevice::FileModificationTime));
    file.close();
    // Before 1970: the negative count as its unsigned 64-bit pattern.
    EXPECT_EQ(XTools::make_cache_fileName(path, 1, ""), md5Name(path + ",18446744073709550616,1"));

    // Without a file there is no time to hash, so the whole name is empty; not even the extension
    // comes back.
    EXPECT_EQ(XTools::make_cache_fileName(tmp.filePath("missing.png"), 1, ".bin"), "");
    // Making names leaves the disk alone, unlike get_absolute_cache_file_path, which creates the
    // folder.
    EXPECT_FALSE(QFileInfo::exists(vek::PlindTesting::getAppPath() + "/cache"));
}

TEST(Folders, EmptyingTheCacheLeavesLinkTargetsAlone) {
    Configured c;
    const QDir cache = XTools::get_create_cache_dir();
    for (int i = 0; i < 50; ++i) writeFolderFile(cache.filePath(QString("T%1.bin").arg(i)), "x");
    ASSERT_TRUE(cache.mkpath("sub/deeper"));
    writeFolderFile(cache.filePath("sub/deeper/y.bin"), "y");
    QTemporaryDir outside;
    writeFolderFile(outside.filePath("precious.txt"), "keep me");
    // One link to a folder and one to a file: a removal that followed either of them would delete
    // precious.txt outside the cache.
    ASSERT_TRUE(QFile::link(outside.path(), cache.filePath("link")));
    ASSERT_TRUE(QFile::link(outside.filePath("precious.txt"), cache.filePath("file-link")));

    XTools::empty_out_cache_dir();
    const QDir dir(vek::PlindTesting::getAppPath());
    // Checked without running the event loop: the name "cache" has to be free as soon as the call
    // returns, even if the contents take longer.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("cache")));
    // The contents go on the pool.
    EXPECT_TRUE(vektest::processUntil(
        [&] { return dir.entryList({"cache*"}, QDir::AllEntries | QDir::Hidden).isEmpty(); }));
    // Read after the wait above, since a removal still under way could reach the link targets
    // later.
    QFile precious(outside.filePath("precious.txt"));
    ASSERT_TRUE(precious.open(QIODevice::ReadOnly));
    EXPECT_EQ(precious.readAll(), "keep me");

    // Emptying is not final: the next request makes the folder again.
    EXPECT_TRUE(XTools::get_create_cache_dir().exists());
}

VEK_TEST_CHILD_NOAPP(cacheBlockedByAFile) {
    vektest::startConsoleLogger();
    Configured c;
    // Written after Configured is built, because getAppPath needs the company name and the
    // application object. A file of that name keeps the folder from being made.
    writeFolderFile(vek::PlindTesting::getAppPath() + "/cache", "a file where the folder belongs");
    XTools::get_create_cache_dir();
    // Reached only if get_create_cache_dir returns; the parent expects exit code 1 instead.
    return 0;
}

TEST(Folders, CacheThatCannotBeMadeEndsTheProgram) {
    // Sets the same company name as the child does, so getAppPath gives the folder that the
    // child's message must name.
    Configured c;
    const vektest::ChildResult child = vektest::runChild("cacheBlockedByAFile");
    EXPECT_EQ(child.exitCode, 1) << child.all().toStdString();
    EXPECT_TRUE(child.all().contains("XTools::get_create_cache_dir, cannot create '" +
                                     vek::PlindTesting::getAppPath() + "/cache'"))
        << child.all().toStdString();
}

TEST(Folders, AsciiFilesUpToTheFirstZero) {
    vektest::CaptureLogger log;
    QTemporaryDir tmp;
    const struct {
        const char* what;
        // The first case passes its length, 7, since a QByteArray made from the bare literal would
        // already end at the zero byte and the test would prove nothing.
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"zero byte", QByteArray("abc\0def", 7), "abc"},
        {"Latin-1", QByteArray("\xE4\xF6\xFC"), QString::fromUtf8("äöü")},
        {"empty", QByteArray(), ""},
    };
    for (const auto& c : cases) {
        const QString path = tmp.filePath(c.what);
        writeFolderFile(path, c.bytes);
        EXPECT_EQ(XTools::readFromAsciiFile(path), c.text) << c.what;
    }
    EXPECT_EQ(XTools::readFromAsciiFile(tmp.filePath("missing")), "");
    EXPECT_EQ(XTools::readFromAsciiFile(tmp.path()), "");  // a folder
    log.flush();
    // One line for the missing file and one for the folder. The empty file also reads as "" but is
    // no problem, so it adds none.
    EXPECT_EQ(log->count("::readFromAsciiFile, problems reading strFile"), 2);
}

TEST(Translation, LookupsInTheLanguageTable) {
    std::unique_ptr<vek::XNode> table(vek::XNode::parseFile(fixtureLang));
    ASSERT_NE(table, nullptr);
    // Keys are compared exactly, upper and lower case and line breaks included: "First
    // line\nsecond line" is found, while the same text with indentation or "\r\n" comes back
    // untranslated. A code that the table lacks, such as "fr", gives the key as well.
    const struct {
        QString key;
        const char* code;
        QString text;
    } cases[] = {
        {"", "de", ""},
        {"Apply", "de", QString::fromUtf8("Bestätigen")},
        {"Apply", "en", "Apply"},
        {"Apply", "ru", QString::fromUtf8("Применить")},
        {"Apply", "fr", "Apply"},
        {"apply", "de", "apply"},
        {"Cancel", "de", "Abbrechen"},                // an empty translation is looked up further
        {"Close", "de", "Close"},                     // none further: the key comes back
        {"Open", "de", QString::fromUtf8("Öffnen")},  // only "Message" entries count
        {"First line\nsecond line", "de", "Erste Zeile\nzweite Zeile"},
        {"First line\n            second line", "de", "First line\n            second line"},
        {"First line\r\nsecond line", "de", "First line\r\nsecond line"},
        {"First line", "de", "First line"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vek::xtFromNode(table.get(), c.key, c.code), c.text)
            << c.key.toStdString() << " " << c.code;

    // The parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(XTools::get_ar_lang_from_node(table.get()), (std::vector<QString>{"de", "en", "ru"}));
    EXPECT_TRUE(XTools::get_ar_lang_from_node(nullptr).empty());
}

TEST(Translation, LanguageChoiceFromTheLoadedTable) {
    XTools::set_lang_path(fixtureLang);
    EXPECT_EQ(vek::xt("Apply"), "Apply");
    // A code that the table lacks is refused and the current language stays "en".
    EXPECT_FALSE(XTools::set_lang("fr"));
    EXPECT_EQ(XTools::lang, "en");
    EXPECT_TRUE(XTools::set_lang("ru"));
    EXPECT_EQ(vek::xt("Apply"), QString::fromUtf8("Применить"));
    // More than a question: a valid code also becomes the current language, as the next two checks
    // show.
    EXPECT_TRUE(XTools::is_lang_valid("de"));
    EXPECT_EQ(XTools::lang, "de");
    EXPECT_EQ(vek::xt("Apply"), QString::fromUtf8("Bestätigen"));
    EXPECT_EQ(XTools::get_ar_lang(), (std::vector<QString>{"de", "en", "ru"}));
    // Assigning lang directly skips the check in set_lang, so xt has to cope with an unknown code
    // and returns the key.
    XTools::lang = "xx";
    EXPECT_EQ(vek::xt("Apply"), "Apply");
}

TEST(Translation, CopyInTheConfigurationFolderIsWrittenOnce) {
    Configured c;
    XTools::set_lang_path(fixtureLang);
    const QString copy = vek::PlindTesting::getAppPath() + "/lang.xml";
    ASSERT_FALSE(QFileInfo::exists(copy));
    // The table is not deleted here, as a later lang_ini call hands out the same pointer; the
    // trees from parseFile belong to the test.
    vek::XNode* table = XTools::lang_ini(true);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(QFileInfo(copy).isFile());
    std::unique_ptr<vek::XNode> written(vek::XNode::parseFile(copy));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(vek::xtFromNode(written.get(), "Apply", "de"), QString::fromUtf8("Bestätigen"));

    // Removing the copy makes a second write visible: had lang_ini written again, the file would
    // be back.
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_EQ(XTools::lang_ini(true), table);
    EXPECT_FALSE(QFileInfo::exists(copy));  // the second call touched no file
}

TEST(Translation, EditedCopyIsPreferredAndADamagedOneKeptAside) {
    vektest::CaptureLogger log;
    Configured c;
    XTools::set_lang_path(fixtureLang);
    const QString copy = vek::PlindTesting::getAppPath() + "/lang.xml";
    // The closing tags of Message and GUI are missing, so parsing fails and "Mein Text" must not
    // show up as the translation.
    const QByteArray damaged = "<GUI><Message><en>Apply</en><de>Mein Text</de>";
    writeFolderFile(copy, damaged);

    vek::XNode* table = XTools::lang_ini(true);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(vek::xtFromNode(table, "Apply", "de"), QString::fromUtf8("Bestätigen"));
    const QStringList aside =
        QDir(vek::PlindTesting::getAppPath()).entryList({"lang.xml.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(vek::PlindTesting::getAppPath() + "/" + aside[0]);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The damaged file is kept byte for byte, so a user's edits can still be recovered from it.
    EXPECT_EQ(kept.readAll(), damaged);
    // A sound copy now stands under the old name.
    std::unique_ptr<vek::XNode> written(vek::XNode::parseFile(copy));
    ASSERT_NE(written, nullptr);
    log.flush();
    int warnings = 0;
    for (const vektest::CapturedLine& line : log->lines())
        if (line.level == vek::LOG_WARN && line.text.startsWith("XTools::lang_ini")) ++warnings;
    EXPECT_EQ(warnings, 1);
}

VEK_TEST_CHILD_NOAPP(editedLanguageCopy) {
    Configured c;
    XTools::set_lang_path(fixtureLang);
    // The exit code carries the result to the parent; 3 sets a wrong translation apart from the 1
    // of a process that the program ended itself.
    return vek::xtFromNode(XTools::lang_ini(true), "Apply", "de") == "Mein Text" ? 0 : 3;
}

TEST(Translation, AGoodEditedCopyWins) {
    Configured c;
    const QString copy = vek::PlindTesting::getAppPath() + "/lang.xml";
    // Written before the child starts, because lang_ini keeps its first table for the rest of the
    // process.
    writeFolderFile(copy, "<GUI><Message><en>Apply</en><de>Mein Text</de></Message></GUI>");
    const vektest::ChildResult child = vektest::runChild("editedLanguageCopy");
    EXPECT_EQ(child.exitCode, 0) << child.all().toStdString();
}

VEK_TEST_CHILD(translateWithoutPath) {
    vek::xt("Apply");
    return 0;
}

VEK_TEST_CHILD(languagesWithoutPath) {
    XTools::get_ar_lang();
    return 0;
}

TEST(Translation, NoLanguageFileIsAProgrammingError) {
    Configured c;  // the child is started through the application object
    const vektest::ChildResult plain = vektest::runChild("translateWithoutPath");
    // A crash is expected here, not the orderly exit with code 1 that folder errors lead to.
    EXPECT_TRUE(plain.crashed) << plain.all().toStdString();
    EXPECT_TRUE(plain.all().contains("cannot parse ''")) << plain.all().toStdString();
    const vektest::ChildResult codes = vektest::runChild("languagesWithoutPath");
    EXPECT_TRUE(codes.crashed);
    // get_ar_lang falls back to a path in the Qt resources, whereas xt above reports the empty
    // path.
    EXPECT_TRUE(codes.all().contains("cannot parse ':/lang/lang.xml'"))
        << codes.all().toStdString();
}
