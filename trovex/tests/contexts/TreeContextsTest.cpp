// The value-tree contexts and "dirInfo" of the built program: a sample tree written to memory
// and read back, program records saved compressed and reloaded, a timed folder listing.
#include "ContextRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using trovextest::show;

// Shared base of the tree tests. dir serves as the folder of the runs and also holds the files a
// test prepares, so a second run in the same test meets what the first one left there.
class TreeContextsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // args starts with the context name and the rest are its keys, so the list must not be empty.
    // tmpDir is set only by the test that needs a temporary folder that does not exist.
    vektest::ChildResult run(const QStringList& args, const QString& tmpDir = QString()) {
        trovextest::ContextRun context(dir.path(), tmpDir);
        return context.run(args.front(), args.mid(1));
    }
};

// The tree printout lines (key names at the start of a dump line), in order.
QStringList keysOf(const QString& part) {
    // Matches anywhere in the text and keeps repeats, so two equal lists mean the same keys,
    // equally often and in the same order. The names must be spelled as the program prints them.
    QStringList keys;
    // The \b on both sides keeps "bike" from matching inside a longer word such as "bikes".
    static const QRegularExpression key(
        QStringLiteral("\\b(wetter|temperatur|bike|bicylce|frame_size|color|numbers)\\b"));
    auto it = key.globalMatch(part);
    while (it.hasNext()) keys << it.next().captured(1);
    return keys;
}

TEST_F(TreeContextsTest, SampleTreeReadsBackWithTheSameKeysAndSize) {
    const vektest::ChildResult r = run({QStringLiteral("xtree.writeReadTree2")});
    ASSERT_EQ(r.exitCode, 0) << show(r);
    const QString out = r.all();
    // Cuts away what stands before "ramInfo:", so that a differing line start does not disturb the
    // comparison.
    const QStringList ram = [&] {
        QStringList found;
        for (const QString& line : out.split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("ramInfo:")))
                found << line.mid(line.indexOf(QStringLiteral("ramInfo:")));
        return found;
    }();
    // Exactly two: one for the tree as written and one for the tree read back. Fatal, since both
    // are indexed next.
    ASSERT_EQ(ram.size(), 2) << show(r);
    EXPECT_EQ(ram[0], ram[1]);

    // Splits the output right behind the first ramInfo text. Both texts should be equal, and
    // indexOf returns the first place, so the second printout falls into the later part.
    const int split = out.indexOf(ram[0]) + ram[0].size();
    const QString before = out.left(split);
    const QString after = out.mid(split);
    const QStringList keys = keysOf(before);
    // Two empty lists would also compare equal below, so the first one must hold something.
    EXPECT_FALSE(keys.isEmpty()) << show(r);
    for (const char* k : {"wetter", "temperatur", "bike", "bicylce", "frame_size", "numbers"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(k))) << k << "\n" << show(r);
    EXPECT_EQ(keys, keysOf(after)) << show(r);
    EXPECT_TRUE(before.contains(QStringLiteral("5.888.888")) ||
                before.contains(QStringLiteral("5888888")))
        << show(r);
    EXPECT_TRUE(after.contains(QStringLiteral("588888700"))) << show(r);
}

// Three runs share one folder: the first writes the file, the second has to produce the same bytes
// over it, and the third meets a link in its place.
TEST_F(TreeContextsTest, ProgramRecordsRoundTripIdenticallyOnEveryRun) {
    const QString file = dir.filePath(QStringLiteral("somPrograms-launchers.bin"));
    const vektest::ChildResult first = run({QStringLiteral("prog")});
    ASSERT_EQ(first.exitCode, 0) << show(first);
    EXPECT_TRUE(first.all().contains(QStringLiteral("MD5 sums are equal"))) << show(first);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray bytes = f.readAll();
    // The same QFile is opened again after the second run, and opening a QFile that is still open
    // fails.
    f.close();
    EXPECT_GT(bytes.size(), 16);

    const vektest::ChildResult second = run({QStringLiteral("prog")});
    ASSERT_EQ(second.exitCode, 0) << show(second);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes) << "the records are drawn from the same key";

    // A planted link is replaced, not written through.
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    {
        // The inner block closes the file, so "keep" is written out before the program runs.
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("keep");
    }
    // The link can only be created once the name is free.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::link(victim, file));
    const vektest::ChildResult linked = run({QStringLiteral("prog")});
    EXPECT_EQ(linked.exitCode, 0) << show(linked);
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("keep"));
}

// The parent folders are missing too, so the file cannot be created. The run must report that and
// must not claim equal sums.
TEST_F(TreeContextsTest, ProgramRecordsWithoutTempFolderEndWithOne) {
    const vektest::ChildResult r =
        run({QStringLiteral("prog")}, dir.filePath(QStringLiteral("no/such/folder")));
    EXPECT_EQ(r.exitCode, 1) << show(r);
    EXPECT_TRUE(r.all().contains(QStringLiteral("cannot write tree"))) << show(r);
    EXPECT_FALSE(r.all().contains(QStringLiteral("MD5 sums are equal"))) << show(r);
}

TEST_F(TreeContextsTest, DirInfoListsAndCopiesTheFolder) {
    const QString root = dir.filePath(QStringLiteral("tree"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/sub")));
    // One file at the top and one in a subfolder, so that the scan has a level to descend into.
    for (const QString& name : {QStringLiteral("/a.txt"), QStringLiteral("/sub/b.txt")}) {
        QFile f(root + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const vektest::ChildResult r = run({QStringLiteral("dirInfo"), QStringLiteral("--open"), root});
    ASSERT_EQ(r.exitCode, 0) << show(r);
    const QString out = r.all();
    EXPECT_TRUE(out.contains(QStringLiteral("Recursive scan <<<") + root + QStringLiteral(">>>")))
        << show(r);
    // The times differ from run to run and stay outside the capture. The greedy .* reaches to the
    // last brace of the line, so nested braces are part of the captured text.
    const QRegularExpression scan(
        QStringLiteral("Recursive scan within:[0-9,.]+ sec, DirInfo:\\{(.*)\\}"));
    const QRegularExpression copy(QStringLiteral("Copy of DirInfo in [0-9,.]+ sec, di:\\{(.*)\\}"));
    const auto s = scan.match(out);
    const auto c = copy.match(out);
    // A failed match captures a null string, and two of those would compare equal, so both matches
    // are required first.
    ASSERT_TRUE(s.hasMatch() && c.hasMatch()) << show(r);
    EXPECT_EQ(s.captured(1), c.captured(1)) << "the copy lists what the scan found";

    // Without --open the run ends with 6, the code that stat also gives for argument problems, and
    // prints an example.
    const vektest::ChildResult none = run({QStringLiteral("dirInfo")});
    EXPECT_EQ(none.exitCode, 6) << show(none);
    EXPECT_TRUE(none.all().contains(QStringLiteral("missing --open"))) << show(none);
    EXPECT_TRUE(none.all().contains(QStringLiteral("example:"))) << show(none);
}

}  // namespace
