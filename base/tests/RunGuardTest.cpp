// The single-instance guard within one process and across processes; locks per user and key.
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "PlatformSession.h"
#include "TestFiles.h"

#include "vek/XRunGuard.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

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

// Sets an environment variable for one scope; a null value unsets it.
class EnvValue {
public:
    EnvValue(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value);
        }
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

// Without a runtime folder of the user's alone, or with a lock file that cannot be made, the
// guard cannot tell whether the key is held: the program runs, and one WARNING says why. No
// lock is made in a folder that is not the user's alone.
TEST(RunGuard, WithoutALockTheProgramRunsAndSaysWhy) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString own = tmp.path() + "/vek-runtime-" + uid();
    const QByteArray ownPath = QFile::encodeName(own);
    const bool root = ::geteuid() == 0;
    struct Row {
        const char* name;
        std::function<void()> make;  // the situation in tmp
        QString reason;              // in the WARNING, its start
        QString xdg = {};            // XDG_RUNTIME_DIR, unset when null
        QString tempFolder = {};     // TMPDIR, tmp when empty
    };
    const QString key = freshKey();
    const QString lock = sha1Hex(key + "_" + uid() + "_runLock") + ".lock";
    const Row rows[] = {
        // (A temporary folder that does not exist is replaced by /tmp.)
        {"a temporary folder nothing can be made in", [] {},
         "no runtime folder (XDG_RUNTIME_DIR unset, cannot make '/proc/vek-runtime-" + uid() +
             "': ",
         QString(), "/proc"},
        {"taken by a file", [&] { vektest::writeFile(own, "x"); },
         "no runtime folder (XDG_RUNTIME_DIR unset, '" + own + "' is not a folder)"},
        {"a link to a folder of the user's",
         [&] {
             ASSERT_TRUE(QDir().mkdir(tmp.path() + "/mine"));
             ASSERT_TRUE(QFile::link(tmp.path() + "/mine", own));
         },
         "no runtime folder (XDG_RUNTIME_DIR unset, '" + own + "' is a link)"},
        {"another user's folder",
         [&] {
             ASSERT_EQ(::mkdir(ownPath.constData(), 0700), 0);
             ASSERT_EQ(::chown(ownPath.constData(), 65534, 65534), 0);
         },
         "no runtime folder (XDG_RUNTIME_DIR unset, '" + own + "' belongs to user 65534)"},
        {"a folder others may write to",
         [&] {
             ASSERT_EQ(::mkdir(ownPath.constData(), 0700), 0);
             ASSERT_EQ(::chmod(ownPath.constData(), 0777), 0);
         },
         "no runtime folder (XDG_RUNTIME_DIR unset, '" + own + "' may be written by others)"},
        {"neither the given folder nor the own one",
         [&] {
             ASSERT_EQ(::mkdir(ownPath.constData(), 0700), 0);
             ASSERT_EQ(::chmod(ownPath.constData(), 0770), 0);
         },
         "no runtime folder (XDG_RUNTIME_DIR '" + tmp.path() +
             "/none': No such file or directory, '" + own + "' may be written by others)",
         tmp.path() + "/none"},
        {"a lock file that cannot be made",
         [&] {
             ASSERT_EQ(::mkdir(ownPath.constData(), 0700), 0);
             ASSERT_TRUE(QDir().mkdir(own + "/" + lock));
         },
         "cannot lock '" + own + "/" + lock + "': "},
    };
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Only root makes a folder for another user.
        if (QByteArray(row.name) == "another user's folder" && !root) continue;
        QDir(tmp.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(tmp.path()));
        ASSERT_NO_FATAL_FAILURE(row.make());
        EnvValue xdg("XDG_RUNTIME_DIR",
                     row.xdg.isNull() ? QByteArray() : QFile::encodeName(row.xdg));
        EnvValue temp("TMPDIR",
                      QFile::encodeName(row.tempFolder.isEmpty() ? tmp.path() : row.tempFolder));
        log.flush();
        log->clear();
        {
            vek::XRunGuard guard(key);
            EXPECT_FALSE(guard.is_another_instance_running());
            EXPECT_TRUE(guard.run_instance_of_program());
            EXPECT_TRUE(guard.run_instance_of_program());
        }
        log.flush();
        const QString warning =
            "XRunGuard, guard off for '" + key + "', a second start is not refused: " + row.reason;
        EXPECT_EQ(log->count("XRunGuard"), 1) << log->texts().join('\n').toStdString();
        EXPECT_EQ(log->count(warning), 1) << log->texts().join('\n').toStdString();
        // Nothing was put where others could reach it.
        EXPECT_FALSE(QFile::exists(tmp.path() + "/mine/" + lock));
        if (QFileInfo(own).isDir() && !QFileInfo(own).isSymLink()) {
            EXPECT_FALSE(QFileInfo(own + "/" + lock).isFile());
        }
    }
}

// The runtime folder is checked and used as one open folder: when its path is swapped after the
// guard took the folder (renamed away, and a link to another folder of the user's or a folder
// others may write to put in its place), the lock is still made in the folder checked and
// holds the key there, never in what was swapped in.
TEST(RunGuard, TheLockIsMadeInTheFolderCheckedWhateverIsSwappedIn) {
    struct Row {
        const char* name;
        bool given;  // $XDG_RUNTIME_DIR, else the own folder in the temporary folder
        bool link;   // a link to another folder, else a folder others may write to
    };
    const Row rows[] = {
        {"own folder swapped for a link", false, true},
        {"own folder swapped for one others may write to", false, false},
        {"given folder swapped for a link", true, true},
        {"given folder swapped for one others may write to", true, false},
    };
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QString given = tmp.path() + "/xdg";
        ASSERT_EQ(::mkdir(QFile::encodeName(given).constData(), 0700), 0);
        EnvValue xdg("XDG_RUNTIME_DIR", row.given ? QFile::encodeName(given) : QByteArray());
        EnvValue temp("TMPDIR", QFile::encodeName(tmp.path()));
        const QString folder = row.given ? given : tmp.path() + "/vek-runtime-" + uid();
        const QString key = freshKey();
        const QString lock = "/" + sha1Hex(key + "_" + uid() + "_runLock") + ".lock";
        log.flush();
        log->clear();
        vek::XRunGuard guard(key);
        ASSERT_TRUE(QFileInfo(folder).isDir());

        const QString checked = tmp.path() + "/checked";
        const QString other = tmp.path() + "/other";
        ASSERT_TRUE(QDir().rename(folder, checked));
        ASSERT_EQ(::mkdir(QFile::encodeName(other).constData(), 0700), 0);
        if (row.link) {
            ASSERT_TRUE(QFile::link(other, folder));
        } else {
            ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        }

        EXPECT_FALSE(guard.is_another_instance_running());
        ASSERT_TRUE(guard.run_instance_of_program());
        EXPECT_TRUE(QFileInfo(checked + lock).isFile());
        EXPECT_FALSE(QFileInfo::exists(other + lock));
        EXPECT_FALSE(QFileInfo::exists(folder + lock));
        {
            // A guard of the same key that finds the folder checked holds no claim there.
            EnvValue atChecked("XDG_RUNTIME_DIR", QFile::encodeName(checked));
            vek::XRunGuard second(key);
            EXPECT_TRUE(second.is_another_instance_running());
            EXPECT_FALSE(second.run_instance_of_program());
        }
        log.flush();
        EXPECT_FALSE(log->contains("XRunGuard")) << log->texts().join('\n').toStdString();
    }
}

// The user's own folder in the temporary folder: the same key twice, in two processes, still
// refuses the second.
TEST(RunGuard, InTheOwnFolderOfTheTemporaryFolderTheSecondProcessIsRefused) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    EnvValue noXdg("XDG_RUNTIME_DIR", QByteArray());
    EnvValue temp("TMPDIR", QFile::encodeName(tmp.path()));
    const QString own = tmp.path() + "/vek-runtime-" + uid();
    ASSERT_EQ(vek::platform::runtimeFolder(), own);
    EXPECT_EQ(QFileInfo(own).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther |
                                              QFileDevice::ExeOther | QFileDevice::WriteGroup),
              QFileDevice::Permissions());
    const QString k = freshKey();
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--vek-child=runGuardHolder"), k});
    ASSERT_TRUE(holder.waitForStarted(30000));
    while (!holder.canReadLine())
        ASSERT_TRUE(holder.waitForReadyRead(30000)) << "child said nothing";
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("claimed"));
    EXPECT_TRUE(QFile::exists(own + "/" + sha1Hex(k + "_" + uid() + "_runLock") + ".lock"));

    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    vek::XRunGuard second(k);
    EXPECT_TRUE(second.is_another_instance_running());
    EXPECT_FALSE(second.run_instance_of_program());
    const vektest::ChildResult refused =
        vektest::runChild("runGuardHolder", {k}, QProcessEnvironment(), 30000);
    EXPECT_EQ(refused.exitCode, 3) << refused.all().toStdString();
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_EQ(holder.exitCode(), 0);
    log.flush();
    EXPECT_FALSE(log->contains("XRunGuard"));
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
