// The text file writer: temporary names nobody can guess, exclusive creation that follows no
// planted link, and the lines it writes.
#include "ChildProcess.h"
#include "TestFiles.h"
#include "vek/XFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using vek::XFile;
using vektest::readFile;
using vektest::writeFile;

// Checks the writer by what ends up on disk: generated names, created or untouched files,
// permissions and exact bytes. Writers whose output is read back sit in an inner block, so that
// they are destroyed before the file is read. Calls that break a precondition end the whole
// process and therefore run in child processes: VEK_TEST_CHILD defines the child's body, runChild
// starts it by name, and the parent judges its exit code and output.
TEST(XFile, TemporaryNameShapes) {
    struct Case {
        unsigned letters;
        bool suffix;
        const char* pattern;
    };
    const Case cases[] = {
        {16, true, "^[A-Z]{16}\\.txt$"}, {8, false, "^[A-Z]{8}$"}, {0, true, "^\\.txt$"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const QString name = XFile::createTmpFileName(c.letters, c.suffix);
        EXPECT_TRUE(name.startsWith(QDir::tempPath() + QLatin1Char('/'))) << name.toStdString();
        // Drops the directory and the slash after it, so the anchored pattern sees only the last
        // part.
        const QString last = name.mid(QDir::tempPath().size() + 1);
        EXPECT_TRUE(QRegularExpression(QLatin1String(c.pattern)).match(last).hasMatch())
            << last.toStdString();
    }
    // Not drawn from a clock: names made in a quick row all differ.
    QSet<QString> names;
    // A set drops duplicates, so a repeated name would leave fewer than 50. With 26^16 possible
    // names a chance repeat is negligible.
    for (int i = 0; i < 50; ++i) names.insert(XFile::createTmpFileName(16, true));
    EXPECT_EQ(names.size(), 50);
}

TEST(XFile, WriteNewCreatesOnlyAFreshFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
    {
        XFile file(fresh, XFile::WRITE_NEW);
        ASSERT_TRUE(file.is_valid());
        EXPECT_TRUE(file.write(QStringLiteral("selected text"), false));
    }
    EXPECT_EQ(readFile(fresh), QByteArray("selected text"));
    // Only its owner may read what was selected.
    EXPECT_EQ(QFileInfo(fresh).permissions() & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());

    // An existing file stays as it is.
    const QString existing = dir.filePath(QStringLiteral("existing.txt"));
    writeFile(existing, "keep me");
    {
        // The refusal comes at opening, before the old content could be truncated.
        XFile file(existing, XFile::WRITE_NEW);
        EXPECT_FALSE(file.is_valid());
        EXPECT_FALSE(static_cast<bool>(file));
    }
    EXPECT_EQ(readFile(existing), QByteArray("keep me"));

    // A link planted at the name, to an existing file or to one not made yet: never followed.
    const QString target = dir.filePath(QStringLiteral("victim.txt"));
    writeFile(target, "precious");
    const QString absentTarget = dir.filePath(QStringLiteral("not-yet.txt"));
    const QString link = dir.filePath(QStringLiteral("planted.txt"));
    const QString dangling = dir.filePath(QStringLiteral("dangling.txt"));
    ASSERT_TRUE(QFile::link(target, link));
    // The target of this link does not exist. An open that followed the link would create it,
    // which the check on absentTarget below rules out.
    ASSERT_TRUE(QFile::link(absentTarget, dangling));
    for (const QString& path : {link, dangling}) {
        SCOPED_TRACE(path.toStdString());
        XFile file(path, XFile::WRITE_NEW);
        EXPECT_FALSE(file.is_valid());
    }
    EXPECT_EQ(readFile(target), QByteArray("precious"));
    EXPECT_FALSE(QFileInfo::exists(absentTarget));

    // The plain mode creates or truncates, as before.
    {
        XFile file(existing, XFile::WRITE);
        // Opening is enough to truncate: nothing is written, yet the file is empty afterwards.
        ASSERT_TRUE(file.is_valid());
    }
    EXPECT_TRUE(readFile(existing).isEmpty());
}

TEST(XFile, ModesOtherThanWriteOpenNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const int mode : {0, 1, 4, -1}) {
        SCOPED_TRACE(mode);
        // The + 1 keeps a minus sign out of the names: the modes give m1, m2, m5 and m0, a
        // separate path for each.
        const QString path = dir.filePath(QStringLiteral("m%1.txt").arg(mode + 1));
        XFile file(path, static_cast<XFile::MODE>(mode));
        EXPECT_FALSE(file.is_valid());
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    // A folder that does not exist: no file, no crash.
    XFile nowhere(dir.filePath(QStringLiteral("no/such/folder.txt")), XFile::WRITE);
    EXPECT_FALSE(nowhere.is_valid());
}

TEST(XFile, WrittenBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    {
        XFile file(path, XFile::WRITE);
        ASSERT_TRUE(file.is_valid());
        // A null QString and an empty C string write nothing and still count as success; a null
        // pointer does not, as NullTextIsABrokenInvariant shows.
        EXPECT_TRUE(file.write(QString(), false));
        EXPECT_TRUE(file.write_cstring(""));
        EXPECT_TRUE(file.write(QStringLiteral("Grüße 日本"), true));
        // Up to a first zero character only.
        EXPECT_TRUE(file.write(QStringLiteral("cut") + QChar(0) + QStringLiteral("hidden"), true));
        // write_cstring adds no line end, so the next text continues on the same line.
        EXPECT_TRUE(file.write_cstring("raw"));
        EXPECT_TRUE(file.write(QStringLiteral(" end"), false));
    }
    // The literal is split after the byte 9F because a hex escape takes in every hex digit that
    // follows, and the letter e is one.
    EXPECT_EQ(readFile(path), QByteArray("Gr\xC3\xBC\xC3\x9F"
                                         "e \xE6\x97\xA5\xE6\x9C\xAC\ncut\nraw end"));
}

TEST(XFile, RandomLines) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        unsigned letters;
        unsigned lines;
        bool numbered;
        const char* pattern;
    };
    // Numbers start at 1, fill six digits and end in an underscore. No letters leaves the bare
    // prefix, and no lines leaves an empty file with a result of true.
    const Case cases[] = {
        {5, 3, true, "^000001_[A-Z]{5}\\n000002_[A-Z]{5}\\n000003_[A-Z]{5}\\n$"},
        {4, 2, false, "^[A-Z]{4}\\n[A-Z]{4}\\n$"},
        {0, 2, true, "^000001_\\n000002_\\n$"},
        {7, 0, true, "^$"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const QString path = dir.filePath(QStringLiteral("r%1.txt").arg(n++));
        {
            XFile file(path, XFile::WRITE);
            ASSERT_TRUE(file.is_valid());
            EXPECT_TRUE(file.write_random_line(c.letters, c.lines, c.numbered));
        }
        const QString text = QString::fromLatin1(readFile(path));
        EXPECT_TRUE(QRegularExpression(QLatin1String(c.pattern)).match(text).hasMatch())
            << text.toStdString();
    }
}

// The folder is missing, so the writer has no file when write is called. The 0 is reached only if
// write returns; the parent expects 1.
VEK_TEST_CHILD(xfileWriteWithoutFile) {
    XFile file(QStringLiteral("/nonexistent-folder-for-xfile/x.txt"), XFile::WRITE);
    file.write(QStringLiteral("x"), true);
    return 0;
}

VEK_TEST_CHILD(xfileNullText) {
    const QString path = QString::fromLocal8Bit(qgetenv("XFILE_TEST_PATH"));
    XFile file(path, XFile::WRITE);
    // A separate code, so a failed setup cannot pass for the expected exit code 1.
    if (!file.is_valid()) return 3;
    file.write_cstring(nullptr);
    return 0;
}

TEST(XFile, WriteWithoutFileIsABrokenInvariant) {
    const vektest::ChildResult r = vektest::runChild("xfileWriteWithoutFile");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.all().contains(QStringLiteral("fp == NULL"))) << r.all().toStdString();
}

TEST(XFile, NullTextIsABrokenInvariant) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment env;
    // The child opens a file in the parent's temporary directory, which lives until this test
    // ends.
    env.insert(QStringLiteral("XFILE_TEST_PATH"), dir.filePath(QStringLiteral("n.txt")));
    const vektest::ChildResult r = vektest::runChild("xfileNullText", {}, env);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.all().contains(QStringLiteral("pData == NULL"))) << r.all().toStdString();
}
