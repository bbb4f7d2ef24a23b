// The single-instance guard within one process and across processes; names per user.
#include "ChildProcess.h"
#include "PlatformSession.h"

#include "vek/XRunGuard.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QProcess>
#include <QSharedMemory>
#include <QSystemSemaphore>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <cstdio>
#include <thread>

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

// A holder killed with SIGKILL leaves the System V semaphores it created: the guard's own and
// the one the toolkit keeps beside the shared-memory block (same name). Taking each over as its
// creator removes it when it goes, so the tests leave nothing behind.
void removeLeftSemaphores(const QString& key) {
    for (const char* suffix : {"_sharedmemKey", "_memLockKey"})
        QSystemSemaphore(sha1Hex(key + "_" + uid() + suffix), 1, QSystemSemaphore::Create);
}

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

TEST(RunGuard, NamesAreSha1OfKeyUserAndSuffix) {
    const QString k = freshKey();
    const QString block = sha1Hex(k + "_" + uid() + "_sharedmemKey");
    const QString lock = sha1Hex(k + "_" + uid() + "_memLockKey");
    EXPECT_EQ(block.size(), 40);
    EXPECT_EQ(block, block.toLower());
    // Known digests of the texts for key K and user 1000.
    EXPECT_EQ(sha1Hex(QStringLiteral("K_1000_sharedmemKey")),
              QLatin1String("4832c8618ce5dbea429b6d54750a0f1f92005324"));
    EXPECT_EQ(sha1Hex(QStringLiteral("K_1000_memLockKey")),
              QLatin1String("58410646e9f93d9a7599460def6750eb1f937d09"));

    vek::XRunGuard guard(k);
    ASSERT_TRUE(guard.run_instance_of_program());
    {
        // The block of that name is the guard's: it exists while the guard holds the claim.
        QSharedMemory probe(block);
        ASSERT_TRUE(probe.attach()) << probe.errorString().toStdString();
        probe.detach();
        QSharedMemory wrongUser(sha1Hex(k + "_sharedmemKey"));
        EXPECT_FALSE(wrongUser.attach());
    }

    // The semaphore of that name is the guard's: while the test holds it, the guard's check
    // waits.
    vek::XRunGuard checker(k);  // built first: its constructor takes the semaphore too
    QSystemSemaphore semaphore(lock, 1);
    ASSERT_TRUE(semaphore.acquire());
    std::atomic<bool> done{false};
    bool seen = false;
    std::thread t([&] {
        seen = checker.is_another_instance_running();
        done = true;
    });
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(done.load());
    }
    semaphore.release();
    t.join();
    EXPECT_TRUE(done.load());
    EXPECT_TRUE(seen);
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
        child.kill();  // SIGKILL: the block stays behind on System V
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
    parentGuard.reset();
    if (kill) removeLeftSemaphores(k);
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
    removeLeftSemaphores(k);
}

INSTANTIATE_TEST_SUITE_P(EndedOrKilled, RunGuardProcesses, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return row.param ? std::string("Killed") : std::string("Ended");
                         });
