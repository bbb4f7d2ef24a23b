// The single-instance guard within one process and across processes; locks per user and key.
#include "ChildProcess.h"
#include "PlatformSession.h"

#include "vek/XRunGuard.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

// A key of its own for each test, so parallel tests and earlier runs never meet.
QString freshKey() {
    return QStringLiteral("vektest-guard-") + QUuid::createUuid().toString(QUuid::Id128);
}

QString sha1Hex(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString uid() { return QString::number(vek::platform::currentUserID()); }

// Sets an environment variable for one scope.
class EnvValue {
public:
    EnvValue(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvValue() {
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }
    EnvValue(const EnvValue&) = delete;
    EnvValue& operator=(const EnvValue&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

}  // namespace

TEST(RunGuard, OneProcess) {
    const QString k = freshKey();
    auto first = std::make_unique<vek::XRunGuard>(k);
    EXPECT_FALSE(first->is_another_instance_running());
    EXPECT_TRUE(first->run_instance_of_program());
    EXPECT_FALSE(first->is_another_instance_running());  // the holder itself
    EXPECT_TRUE(first->run_instance_of_program());       // asking again keeps the claim

    vek::XRunGuard second(k);
    EXPECT_TRUE(second.is_another_instance_running());
    EXPECT_FALSE(second.run_instance_of_program());
    EXPECT_FALSE(first->is_another_instance_running());

    vek::XRunGuard other(freshKey());  // a different key does not interfere
    EXPECT_FALSE(other.is_another_instance_running());
    EXPECT_TRUE(other.run_instance_of_program());
    EXPECT_TRUE(second.is_another_instance_running());

    first.reset();
    EXPECT_FALSE(second.is_another_instance_running());
    vek::XRunGuard third(k);
    EXPECT_TRUE(third.run_instance_of_program());
    EXPECT_FALSE(second.run_instance_of_program());
}

TEST(RunGuard, LockFileInTheRuntimeFolderNamedBySha1OfKeyAndUser) {
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ASSERT_TRUE(QFile::setPermissions(
        runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EnvValue given("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(vek::platform::runtimeFolder(), runtime.path());

    const QString k = freshKey();
    const QString lock = runtime.path() + "/" + sha1Hex(k + "_" + uid() + "_runLock") + ".lock";
    // Known digest of the text for key K and user 1000.
    EXPECT_EQ(sha1Hex(QStringLiteral("K_1000_runLock")),
              QLatin1String("8dcfc039e0c1eea7d3525034e4a85a8bf20647b8"));
    {
        vek::XRunGuard guard(k);
        EXPECT_FALSE(QFile::exists(lock));  // nothing is made before the claim
        ASSERT_TRUE(guard.run_instance_of_program());
        EXPECT_TRUE(QFile::exists(lock));
        EXPECT_EQ(QFile::permissions(lock) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther),
                  QFileDevice::Permissions());
        EXPECT_TRUE(vek::XRunGuard(k).is_another_instance_running());
    }
    // The file stays (removing it could part two later claims); its lock went with the guard.
    EXPECT_TRUE(QFile::exists(lock));
    EXPECT_TRUE(vek::XRunGuard(k).run_instance_of_program());

    // A runtime folder others may write to is not taken: the user's own one in the temporary
    // folder is.
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFileDevice::Permissions(0x7777)));
    const QString own = QDir::tempPath() + "/vek-runtime-" + uid();
    EXPECT_EQ(vek::platform::runtimeFolder(), own);
    EXPECT_EQ(QFile::permissions(own) & (QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    vek::XRunGuard inOwn(k);
    EXPECT_TRUE(inOwn.run_instance_of_program());
    EXPECT_TRUE(QFile::exists(own + "/" + sha1Hex(k + "_" + uid() + "_runLock") + ".lock"));
}

// Until the guard took a file lock, its mark was a System V block named SHA-1 of the key, the
// user id and "_sharedmemKey"; the toolkit ids such a block by 16 bits of the inode of a file
// named after it, so other keys, or any program's block, could share the id. Here both keys'
// files lead to the file of an unrelated program's block: one id for all three.
TEST(RunGuard, KeysSharingASystemVIdRunSideBySide) {
    QSharedMemory unrelated(QStringLiteral("vektest-unrelated-") +
                            QUuid::createUuid().toString(QUuid::Id128));
    ASSERT_TRUE(unrelated.create(8)) << unrelated.errorString().toStdString();
    const QString keys[] = {freshKey(), freshKey()};
    QStringList links;
    for (const QString& k : keys) {
        const QString file = QSharedMemory(sha1Hex(k + "_" + uid() + "_sharedmemKey")).nativeKey();
        ASSERT_TRUE(QFile::link(unrelated.nativeKey(), file)) << file.toStdString();
        links << file;
    }

    {
        vek::XRunGuard first(keys[0]);
        vek::XRunGuard second(keys[1]);
        EXPECT_FALSE(first.is_another_instance_running());
        EXPECT_TRUE(first.run_instance_of_program());
        EXPECT_FALSE(second.is_another_instance_running());
        EXPECT_TRUE(second.run_instance_of_program());
        // The same key twice is still refused.
        for (const QString& k : keys) {
            vek::XRunGuard again(k);
            EXPECT_TRUE(again.is_another_instance_running());
            EXPECT_FALSE(again.run_instance_of_program());
        }
    }
    for (const QString& link : links) QFile::remove(link);
}

// Claims the key given as argument, reports it, and holds it until standard input ends.
VEK_TEST_CHILD(runGuardHolder) {
    vek::XRunGuard guard(QString::fromUtf8(argv[1]));
    if (!guard.run_instance_of_program()) {
        std::puts("refused");
        return 3;
    }
    std::puts("claimed");
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}

class RunGuardProcesses : public ::testing::TestWithParam<bool> {};

TEST_P(RunGuardProcesses, ParentClaimsAfterTheHolderEnds) {
    const bool kill = GetParam();
    const QString k = freshKey();
    auto parentGuard = std::make_unique<vek::XRunGuard>(k);
    vek::XRunGuard& parent = *parentGuard;

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--vek-child=runGuardHolder"), k});
    ASSERT_TRUE(child.waitForStarted(30000));
    while (!child.canReadLine()) ASSERT_TRUE(child.waitForReadyRead(30000)) << "child said nothing";
    ASSERT_EQ(child.readLine().trimmed(), QByteArray("claimed"));

    EXPECT_TRUE(parent.is_another_instance_running());
    EXPECT_FALSE(parent.run_instance_of_program());

    if (kill) {
        child.kill();  // SIGKILL: no destructor runs
    } else {
        child.closeWriteChannel();
    }
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), kill ? QProcess::CrashExit : QProcess::NormalExit);

    // The same guard that saw the other instance claims the key now.
    EXPECT_FALSE(parent.is_another_instance_running());
    EXPECT_TRUE(parent.run_instance_of_program());

    // And a second child is refused while the parent holds it.
    QProcess refused;
    refused.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--vek-child=runGuardHolder"), k});
    ASSERT_TRUE(refused.waitForFinished(30000));
    EXPECT_EQ(refused.exitCode(), 3);
}

TEST(RunGuard, NewGuardAfterAKilledHolderClaims) {
    const QString k = freshKey();
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--vek-child=runGuardHolder"), k});
    ASSERT_TRUE(child.waitForStarted(30000));
    while (!child.canReadLine()) ASSERT_TRUE(child.waitForReadyRead(30000)) << "child said nothing";
    ASSERT_EQ(child.readLine().trimmed(), QByteArray("claimed"));
    child.kill();
    ASSERT_TRUE(child.waitForFinished(30000));

    {
        vek::XRunGuard fresh(k);
        EXPECT_FALSE(fresh.is_another_instance_running());
        EXPECT_TRUE(fresh.run_instance_of_program());
    }
}

// A program started while the claim is held (a terminal, a file manager) does not keep it.
TEST(RunGuard, StartedProgramsDoNotKeepTheClaim) {
    const QString k = freshKey();
    auto guard = std::make_unique<vek::XRunGuard>(k);
    ASSERT_TRUE(guard->run_instance_of_program());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--vek-child=runGuardHolder"), freshKey()});
    ASSERT_TRUE(child.waitForStarted(30000));
    while (!child.canReadLine()) ASSERT_TRUE(child.waitForReadyRead(30000)) << "child said nothing";
    ASSERT_EQ(child.readLine().trimmed(), QByteArray("claimed"));

    guard.reset();
    vek::XRunGuard next(k);
    EXPECT_FALSE(next.is_another_instance_running());
    EXPECT_TRUE(next.run_instance_of_program());
    child.closeWriteChannel();
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(EndedOrKilled, RunGuardProcesses, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return row.param ? std::string("Killed") : std::string("Ended");
                         });
