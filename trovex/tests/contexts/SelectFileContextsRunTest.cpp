// The two file-dialog contexts of the built program: each opens its window, ends with 0 when
// the window is closed and leaves its test node in the configuration file it writes.
#include "ContextRun.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

using trovextest::show;

// The configuration file the run wrote below its home folder.
QByteArray writtenConfig(const QString& home) {
    QDirIterator it(home, {QStringLiteral("*-config.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    if (!it.hasNext()) return QByteArray();
    QFile f(it.next());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SelectFileContextsRunTest, EachWindowEndsWithZeroAndKeepsItsTestNode) {
    struct Case {
        const char* context;
        const char* node;
    } cases[] = {
        {"dialogs.selectFile.pluginTest", "dialogs-selectFile-pluginTest"},
        {"dia.selFile", "dia-selFile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const vektest::ChildResult r =
            trovextest::ContextRun(home.path()).run(QString::fromLatin1(c.context));
        ASSERT_FALSE(r.timedOut) << show(r);
        EXPECT_EQ(r.exitCode, 0) << show(r);
        const QByteArray config = writtenConfig(home.path());
        EXPECT_TRUE(config.contains("<Testing")) << config.toStdString() << show(r);
        EXPECT_TRUE(config.contains(QByteArray("<") + c.node)) << config.toStdString();
    }
}

}  // namespace
