/*
 * Checks the path, name and file helpers against tables of inputs and expected results, and
 * against real files, folders and pipes in temporary folders. Several helpers depend on state of
 * the whole process: the application name, the working folder, errno and the environment. The
 * tests set that state just before the call, and the one that changes the working folder puts it
 * back. What other programs would see, such as inherited variables and printed output, is checked
 * by running a separate process and comparing what it wrote.
 */
#include "TableRows.h"
#include "ChildProcess.h"
#include "vek/FileTools.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cerrno>

using vektest::makeFifo;
using vektest::writeFile;

// The pattern has to cover the whole path, ignoring case, and "*" stands for any run of
// characters, including separators and nothing at all. A pattern without a star is a path prefix
// instead, so "c:/temp" accepts files below it while ".txt" accepts none of these.
TEST(FileHelpers, WildcardMatchTable) {
    struct Row {
        QString path;
        QString pattern;
        bool expected;
    };
    // Two kinds of row deserve care. Pieces between stars may not share characters: "*abc*abc"
    // needs "abc" twice, so "/abc" fails and "/abcabc" passes. And the last piece has to sit at
    // the end: for "c:/notes.txt.d/b.txt" the first ".txt" is inside a folder name, and a search
    // that stopped there would wrongly reject the path. An empty path or pattern matches nothing,
    // not even with "*".
    const Row rows[] = {
        {QStringLiteral("C:/Docs/a.txt"), QStringLiteral("*.TXT"), true},
        {QStringLiteral("C:/Docs/a.txt"), QStringLiteral(".txt"), false},
        {QStringLiteral("C:/Docs/a.txt"), QStringLiteral("a*.txt"), false},
        {QStringLiteral("C:/Docs/a.txt"), QStringLiteral("*a*.txt"), true},
        {QStringLiteral("C:/Docs/a.txt"), QStringLiteral("*"), true},
        {QStringLiteral("C:/Docs/a.txt"), QString(), false},
        {QString(), QStringLiteral("*"), false},
        {QStringLiteral("c:/notes.txt.d/b.txt"), QStringLiteral("*.txt"), true},
        {QStringLiteral("c:/a"), QStringLiteral("c:/a*a"), false},
        {QStringLiteral("c:/temp/x/y.doc"), QStringLiteral("c:/temp"), true},
        {QStringLiteral("/home/me/src/main.cpp"), QStringLiteral("*/src/*.cpp"), true},
        {QStringLiteral("/home/me/src/main.cpp"), QStringLiteral("*/lib/*"), false},
        {QStringLiteral("/home/me/src/main.cpp"), QStringLiteral("/home/*"), true},
        {QStringLiteral("/home/me/src/main.cpp"), QStringLiteral("/home/*/*"), true},
        {QStringLiteral("/home/me/src/main.cpp"), QStringLiteral("/home/*/"), false},
        {QStringLiteral("/home/me/a.txt.bak"), QStringLiteral("*.txt"), false},
        {QStringLiteral("/abc"), QStringLiteral("*abc*abc"), false},
        {QStringLiteral("/abcabc"), QStringLiteral("*abc*abc"), true},
        {QStringLiteral("/x/a?c.txt"), QStringLiteral("*a?c*"), true},  // "?" is literal
        {QStringLiteral("/x/abc.txt"), QStringLiteral("*a?c*"), false},
        {QStringLiteral("/x/**y"), QStringLiteral("/x/**y"), true},
        {QStringLiteral("/data/Отчёт.TXT"), QStringLiteral("*отчёт.txt"), true},
        {QStringLiteral("/data/日本語/報告.md"), QStringLiteral("*日本語*.md"), true},
        {QStringLiteral("/data/日本語/報告.md"), QStringLiteral("*中文*"), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(vektest::rowLabel(rows, r));
        EXPECT_EQ(vek::pattern_match_wild_card(r.path, r.pattern), r.expected)
            << r.path.toStdString() << " ~ " << r.pattern.toStdString();
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Report.TXT"));
    writeFile(file, "x");
    // The QFileInfo form also tests the whole path, not the name, so "report*" fails below
    // although the file is called Report.TXT. The folder's path has no star and matches as a
    // prefix.
    EXPECT_TRUE(vek::pattern_match_wild_card(QFileInfo(file), QStringLiteral("*/report.txt")));
    EXPECT_TRUE(vek::pattern_match_wild_card(QFileInfo(file), dir.path()));
    EXPECT_FALSE(vek::pattern_match_wild_card(QFileInfo(file), QStringLiteral("report*")));
}

// The number at the end of the text is raised by one and padded to at least the given digits; a
// text without one gets 1. Padding never shortens: "copy099" with 2 digits becomes "copy100".
TEST(FileHelpers, CountedNames) {
    struct Row {
        QString text;
        unsigned digits;
        QString expected;
    };
    // Digit counts of 0 and 7 return the text unchanged, while 6 still works. So does a text made
    // of digits alone, or an empty one. In "a1b" the 1 is not at the end, so a new number is
    // added.
    const Row rows[] = {
        {QStringLiteral("Tool"), 3, QStringLiteral("Tool001")},
        {QStringLiteral("Tool001"), 3, QStringLiteral("Tool002")},
        {QStringLiteral("copy"), 2, QStringLiteral("copy01")},
        {QStringLiteral("copy9"), 2, QStringLiteral("copy10")},
        {QStringLiteral("copy099"), 2, QStringLiteral("copy100")},
        {QStringLiteral("copy7"), 0, QStringLiteral("copy7")},
        {QStringLiteral("copy7"), 7, QStringLiteral("copy7")},
        {QStringLiteral("x"), 6, QStringLiteral("x000001")},
        {QStringLiteral("123"), 3, QStringLiteral("123")},
        {QString(), 3, QString()},
        {QStringLiteral("a1b"), 1, QStringLiteral("a1b1")},
        // A run too long for an int starts again at 1; INT_MAX counts on without overflow.
        {QStringLiteral("n99999999999"), 2, QStringLiteral("n01")},
        {QStringLiteral("n2147483647"), 2, QStringLiteral("n2147483648")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(vektest::rowLabel(rows, r));
        EXPECT_EQ(vek::get_string_number(r.text, r.digits), r.expected)
            << r.text.toStdString() << " / " << r.digits;
    }
}

TEST(FileHelpers, ExtensionsNamesAndShortPaths) {
    struct Ext {
        QString path;
        bool lower;
        QString expected;
    };
    // Only the part after the last dot counts, and only within the name: the dot in the folder
    // "y.d" does not give "readme" an extension.
    const Ext exts[] = {
        {QStringLiteral("a.TAR.GZ"), true, QStringLiteral("gz")},
        {QStringLiteral("a.TAR.GZ"), false, QStringLiteral("GZ")},
        {QStringLiteral("/x/y.d/readme"), true, QString()},
        {QStringLiteral("a"), true, QString()},
        {QString(), true, QString()},
        {QStringLiteral("/x/Фото.JPEG"), true, QStringLiteral("jpeg")},
    };
    for (const Ext& e : exts)
        EXPECT_EQ(vek::getFileExtension(e.path, e.lower), e.expected) << e.path.toStdString();

    struct Short {
        QString path;
        int max;
        QString expected;
    };
    const QString longName(40, QLatin1Char('n'));
    // Shortening replaces the middle folders by "..." but keeps the first part and the file name,
    // so the result may exceed the limit: "C:\...\file.txt" has 15 characters for a limit of 10. A
    // path of exactly 24 characters with limit 24 is left alone, and so is one with no middle
    // folder to drop.
    const Short shorts[] = {
        {QStringLiteral("C:\\Users\\me\\docs\\file.txt"), 10, QStringLiteral("C:\\...\\file.txt")},
        {QStringLiteral("/home/user/docs/file.txt"), 10, QStringLiteral("/home/.../file.txt")},
        {QStringLiteral("/home/user/docs/file.txt"), 24,
         QStringLiteral("/home/user/docs/file.txt")},
        {longName, 10, longName},
        {QStringLiteral("/") + longName, 10, QStringLiteral("/") + longName},
    };
    for (const Short& s : shorts)
        EXPECT_EQ(vek::shortenFilePath(s.path, s.max), s.expected) << s.path.toStdString();

    EXPECT_EQ(vek::getPureFilename(QStringLiteral("/a/b/c.txt")), QStringLiteral("c.txt"));
    EXPECT_EQ(vek::getRelPath(QStringLiteral("/a/b"), QStringLiteral("/a/b/c/d.txt")),
              QStringLiteral("c/d.txt"));
    EXPECT_EQ(vek::ensureNativePath(QStringLiteral("/a/b")), QStringLiteral("/a/b"));
    // An empty name gives the temporary folder itself, without a trailing separator.
    EXPECT_EQ(vek::getTmpFilename(QString()), QDir::tempPath());
    EXPECT_EQ(vek::getTmpFilename(QStringLiteral("x.dat")), QDir::tempPath() + "/x.dat");

    struct Image {
        QString path;
        bool expected;
    };
    // The decision rests on the extension alone, ignoring case; none of these files exists.
    // "/p/jpg" fails because it has no dot.
    const Image images[] = {
        {QStringLiteral("/p/a.PNG"), true},
        {QStringLiteral("/p/a.jpeg"), true},
        {QStringLiteral("/p/a.svg"), true},
        {QStringLiteral("/p/a.ico"), true},
        {QStringLiteral("/p/a.tif"), false},
        {QStringLiteral("/p/jpg"), false},
        {QString(), false},
    };
    for (const Image& i : images)
        EXPECT_EQ(vek::canBe_QImage(i.path), i.expected) << i.path.toStdString();
}

TEST(FileHelpers, ApplicationName) {
    QCoreApplication::setApplicationName(QStringLiteral("fallback"));
    EXPECT_EQ(vek::application_name(), QStringLiteral("fallback"));
    // A null path is ignored, so the Qt application name still answers. These checks come before
    // the loop, which sets a name that takes its place.
    vek::set_application_name(nullptr);
    EXPECT_EQ(vek::application_name(), QStringLiteral("fallback"));
    struct Row {
        const char* path;
        QString expected;
    };
    // The folder is dropped and the name is cut at its first dot, so "viewer.beta.exe" gives
    // "viewer", not "viewer.beta".
    const Row rows[] = {
        {"C:/bin/viewer.beta.exe", QStringLiteral("viewer")},
        {"/usr/bin/trovex", QStringLiteral("trovex")},
        {"/opt/Программа.bin", QStringLiteral("Программа")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(vektest::rowLabel(rows, r));
        vek::set_application_name(r.path);
        EXPECT_EQ(vek::application_name(), r.expected) << r.path;
    }
}

TEST(FileHelpers, FileAndFolderTests) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Данные.bin"));
    writeFile(file, QByteArray(10, 'x'));
    // A named pipe exists but is not a regular file, so fileExists has to say no, as it does for a
    // folder.
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(makeFifo(fifo));

    EXPECT_TRUE(vek::fileExists(file));
    EXPECT_TRUE(vek::fileExists(file.toUtf8().constData()));
    EXPECT_FALSE(vek::fileExists(dir.path()));
    EXPECT_FALSE(vek::fileExists(fifo));
    EXPECT_FALSE(vek::fileExists(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(vek::fileExists(QString()));
    // The cast selects the overload for C strings; null and the empty string both count as no
    // file.
    EXPECT_FALSE(vek::fileExists(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(vek::fileExists(""));

    EXPECT_TRUE(vek::dirExists(dir.path()));
    EXPECT_FALSE(vek::dirExists(file));
    EXPECT_FALSE(vek::dirExists(QString()));

    EXPECT_EQ(vek::getFileLength(file), 10);
    // -1 keeps a missing file apart from one of length 0.
    EXPECT_EQ(vek::getFileLength(dir.filePath(QStringLiteral("missing"))), -1);
}

TEST(FileHelpers, MkDirPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.path();

    // With false the last part is taken as a file name and only the folders before it are created;
    // with true the last part is a folder as well.
    EXPECT_TRUE(vek::mkDirPath(base + "/a/b/file.txt", false));
    EXPECT_TRUE(vek::dirExists(base + "/a/b"));
    EXPECT_FALSE(QFileInfo::exists(base + "/a/b/file.txt"));

    EXPECT_TRUE(vek::mkDirPath(base + "/x/y/z", true));
    EXPECT_TRUE(vek::dirExists(base + "/x/y/z"));
    EXPECT_TRUE(vek::mkDirPath(base + "/x/y/z", true));  // already there

    // No usable separator: nothing is created relative to the working folder.
    const QString cwd = QDir::currentPath();
    // The working folder is moved into the temporary one so that anything created by mistake would
    // show up in the listing below, next to "a" and "x".
    ASSERT_TRUE(QDir::setCurrent(base));
    EXPECT_FALSE(vek::mkDirPath(QStringLiteral("file.txt"), false));
    EXPECT_FALSE(vek::mkDirPath(QStringLiteral("/file.txt"), false));
    EXPECT_EQ(QDir(base).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{"a", "x"}));
    // Restored at once, because later tests share the process and this folder is deleted when the
    // test ends.
    QDir::setCurrent(cwd);

    // A file standing where a folder should go.
    writeFile(base + "/plain", "x");
    EXPECT_FALSE(vek::mkDirPath(base + "/plain/sub", true));
}

TEST(FileHelpers, WholeFileReads) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("text.txt"));
    // The zero byte is appended as a single char, since a string literal holding it would be cut
    // short there on conversion.
    const QByteArray bytes = QByteArray("Grüße 日本\nline two\n") + '\0' + QByteArray("after");
    writeFile(file, bytes);

    // The text form ends at the zero byte, while the byte form returns everything, "after"
    // included.
    EXPECT_EQ(vek::readAsciiFile(file), QStringLiteral("Grüße 日本\nline two\n"));
    EXPECT_EQ(vek::readAsciiFileByteArray(file), bytes);

    const QString big = dir.filePath(QStringLiteral("big.bin"));
    // The letters repeat every 26 bytes, so a block lost or read twice would shift the rest,
    // unless its length were a multiple of 26.
    QByteArray many(200000, '\0');
    for (int i = 0; i < many.size(); ++i) many[i] = char('a' + i % 26);
    writeFile(big, many);
    EXPECT_EQ(vek::readAsciiFileByteArray(big), many);

    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(makeFifo(fifo));
    EXPECT_TRUE(vek::readAsciiFile(fifo).isEmpty());  // refused, does not wait for a writer
    EXPECT_TRUE(vek::readAsciiFileByteArray(fifo).isEmpty());
    EXPECT_TRUE(vek::readAsciiFile(dir.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(vek::readAsciiFileByteArray(dir.path()).isEmpty());
}

TEST(FileHelpers, EnvironmentVariablesReachAChild) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // printenv writes the values in the order asked for, one per line, and the expected text below
    // is built in the same order.
    const QStringList names{"G_PATH", "G_DIR", "G_FILE", "G_SUFFIX", "G_BASE"};
    struct Row {
        QString name;
        QString suffix;
        QString base;
    };
    // G_SUFFIX is what follows the last dot and G_BASE what comes before the first, so "a.tar.gz"
    // gives "gz" and "a". Without a suffix the variable still has to be set, to an empty value:
    // printenv prints an empty line for that but nothing for an unset one.
    const Row rows[] = {
        {QStringLiteral("a.tar.gz"), QStringLiteral("gz"), QStringLiteral("a")},
        {QStringLiteral("Отчёт за год.txt"), QStringLiteral("txt"), QStringLiteral("Отчёт за год")},
        {QStringLiteral("説明書"), QString(), QStringLiteral("説明書")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(vektest::rowLabel(rows, r));
        const QString path = dir.filePath(r.name);
        writeFile(path, "x");
        const QFileInfo info(path);
        const QString expected = info.absoluteFilePath() + '\n' + info.absolutePath() + '\n' +
                                 r.name + '\n' + r.suffix + '\n' + r.base + '\n';

        // For one child only.
        QProcessEnvironment env;
        vek::fileInfo_to_env(info, env);
        const vektest::ChildResult viaEnv =
            vektest::runProcess(QStringLiteral("printenv"), names, env);
        EXPECT_EQ(QString::fromUtf8(viaEnv.out), expected) << r.name.toStdString();

        // In our own environment, inherited by programs started later.
        vek::fileInfo_to_env(info);
        // These variables stay set from row to row, so each later row also shows that old values
        // are replaced; in the last one the suffix goes from "txt" to empty.
        const vektest::ChildResult inherited =
            vektest::runProcess(QStringLiteral("printenv"), names);
        EXPECT_EQ(QString::fromUtf8(inherited.out), expected) << r.name.toStdString();
        EXPECT_EQ(qgetenv("G_FILE"), r.name.toUtf8());
    }
}

TEST(FileHelpers, LastErrorMessage) {
    // Set directly before the call, because almost any library call in between could change errno.
    errno = ENOENT;
    const QString text = vek::get_last_error_message();
    EXPECT_TRUE(text.startsWith(QStringLiteral("errno:2 => "))) << text.toStdString();
    // The prefix "errno:2 => " is 11 characters long, so a greater size means that a message
    // follows it.
    EXPECT_GT(text.size(), 11);
    errno = 0;
    EXPECT_TRUE(vek::get_last_error_message().startsWith(QStringLiteral("errno:0")));
}

// Runs as a child so that its standard output can be captured. The application name is set first
// because it becomes part of some of the folders printed.
VEK_TEST_CHILD(showDebugLocations) {
    QCoreApplication::setApplicationName(QStringLiteral("locations"));
    vek::show_debug_locations();
    return 0;
}

TEST(FileHelpers, DebugLocationsGoToStandardOutput) {
    const vektest::ChildResult r = vektest::runChild("showDebugLocations");
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QString out = QString::fromUtf8(r.out);
    // Labels are padded to 21 characters before the opening quote, so these checks fix the column
    // layout as well as the names.
    EXPECT_TRUE(out.contains(QStringLiteral("home                 '") + QDir::homePath() + "'"))
        << out.toStdString();
    for (const char* label :
         {"DataLocation         '", "AppDataLocation      '", "ApplicationsLocation '",
          "AppConfigLocation    '", "AppLocalDataLocation '"})
        EXPECT_TRUE(out.contains(QLatin1String(label))) << label;
    // The closing quote right after the name shows that a printed folder ends in the application
    // name set by the child.
    EXPECT_TRUE(out.contains(QStringLiteral("/locations'"))) << out.toStdString();
}
