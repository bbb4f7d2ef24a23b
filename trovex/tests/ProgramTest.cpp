// The built program: started as a user starts it (offscreen, private HOME and XDG folders),
// with the run-state dialog switched off.
#include "ChildProcess.h"
#include "QtPrint.h"

#include "vek/XNode.h"
#include "vek/XRunGuard.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <memory>

namespace {

QString configPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/vekron/trovex/trovex-config.xml");
}

vektest::ChildResult trovex(const QStringList& args = {},
                            const QList<QPair<QString, QString>>& env = {}) {
    QProcessEnvironment e;
    e.insert(QStringLiteral("vekShowState"), QStringLiteral("2"));
    // As in every test of the project: the toolkit's platform plugin keeps a few objects to
    // the end of the process.
    e.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("halt_on_error=1:detect_leaks=0"));
    for (const auto& kv : env) e.insert(kv.first, kv.second);
    return vektest::runProcess(QStringLiteral(TROVEX_PROGRAM), args, e);
}

std::string show(const vektest::ChildResult& r) { return r.all().toStdString(); }

}  // namespace

TEST(TrovexProgramTest, StartsCreatesItsConfigurationAndEnds) {
    const vektest::ChildResult r = trovex();
    EXPECT_EQ(r.exitCode, 0) << show(r);
    const QString out = QString::fromUtf8(r.out);
    // The log header, then the main method.
    EXPECT_TRUE(out.contains(QStringLiteral("] PID:"))) << show(r);
    EXPECT_TRUE(out.contains(QStringLiteral("lib:Qt ")));
    EXPECT_TRUE(out.contains(QStringLiteral("main(...) => 'app'")));
    EXPECT_TRUE(out.contains(
        QStringLiteral("FindApplication::scandor, the main window is not part of this build")));
    ASSERT_TRUE(QFile::exists(configPath()));
    std::unique_ptr<vek::XNode> root(vek::XNode::parseFile(configPath()));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getType(), QStringLiteral("Vekron"));
    EXPECT_EQ(root->getName(), QStringLiteral("Ludra"));
    EXPECT_EQ(root->getTypedChildren(QStringLiteral("trovex")).size(), 1u);
}

TEST(TrovexProgramTest, HelpOnTheConsole) {
    const vektest::ChildResult r =
        trovex({QStringLiteral("--help")}, {{QStringLiteral("CONSOLEONLY"), QStringLiteral("1")}});
    EXPECT_EQ(r.exitCode, 20) << show(r);
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(out.contains(QStringLiteral("supported environments variables")));
    EXPECT_TRUE(out.trimmed().endsWith(QStringLiteral("main method: app"))) << show(r);
}

TEST(TrovexProgramTest, SecondInstanceEndsAtOnce) {
    vek::XRunGuard running(QStringLiteral("scandor"));
    ASSERT_TRUE(running.run_instance_of_program());
    const vektest::ChildResult r = trovex();
    EXPECT_EQ(r.exitCode, 0) << show(r);
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(out.contains(QStringLiteral("ONE-INSTANCE-ONLY!"))) << show(r);
    EXPECT_FALSE(out.contains(QStringLiteral("the main window is not part of this build")));
}

TEST(TrovexProgramTest, UnknownContextInTestModeListsTheContexts) {
    const QList<QPair<QString, QString>> env = {{QStringLiteral("VEKTESTING"), QStringLiteral("1")},
                                                {QStringLiteral("CONSOLEONLY"), QStringLiteral("1")}};
    const vektest::ChildResult r = trovex({QStringLiteral("nosuch")}, env);
    EXPECT_EQ(r.exitCode, 1) << show(r);
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(QStringLiteral("Tests total:0 of 1 - filtered by:'nosuch'")))
        << show(r);

    const vektest::ChildResult listing = trovex({}, env);
    EXPECT_EQ(listing.exitCode, 1) << show(listing);
    EXPECT_TRUE(QString::fromUtf8(listing.out).contains(QStringLiteral(" app"))) << show(listing);
}
