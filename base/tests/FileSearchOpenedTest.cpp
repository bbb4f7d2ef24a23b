// What became of a file a search thread took: read, empty, there but not readable, or gone.
// Only a file read has hits; the search driver tells the summary the rest (an empty file is
// searched and has none, a gone one is passed over, an unreadable one is left out).
#include "FindTestLog.h"
#include "TestFiles.h"
#include "Unprivileged.h"
#include "vek/XContentFilter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

using vek::find::XContentFilter;

TEST(FileSearchOpened, ReadEmptyNotReadableOrGone) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString word = vektest::writeFileIn(dir, QStringLiteral("word.txt"), "a word\n");
    const QString empty = vektest::writeFileIn(dir, QStringLiteral("empty.txt"), "");
    const QString shut = vektest::writeFileIn(dir, QStringLiteral("shut.txt"), "a word\n");
    ASSERT_EQ(::chmod(QFile::encodeName(shut).constData(), 0), 0);
    ASSERT_TRUE(vektest::letOthersIn(dir.path()));
    using Opened = XContentFilter::Opened;
    const struct {
        const char* what;
        QString path;
        Opened opened;
        int marks;
    } cases[] = {
        {"read", word, Opened::READ, 1},
        {"empty", empty, Opened::EMPTY, 0},
        {"shut", shut, Opened::NOT_READABLE, 0},
        {"gone", dir.filePath(QStringLiteral("gone.txt")), Opened::NOT_OPENED, 0},
    };
    vektest::Unprivileged user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    for (const auto scope : {XContentFilter::File, XContentFilter::Paragraph})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " scope " << scope);
            XContentFilter f;
            ASSERT_TRUE(f.createSymbols(QStringLiteral("word"), false));
            f.scope = scope;
            std::vector<char> buffer;
            const XContentFilter::FileSearch got = f.find_file(c.path, 65536, buffer, 0);
            EXPECT_EQ(got.opened, c.opened);
            EXPECT_EQ(got.layer.size(), c.marks);
        }
    user.end();
    // Nothing wrong is said here: what the driver makes of it is its own.
    for (const vektest::CapturedLine& line : findtest::loggedLines(log))
        EXPECT_NE(line.level, vek::LOG_ERROR) << line.text.toStdString();
}
