// A detached start whose set-up calls fail: each failure is a failed start with its reason, and
// nothing runs (a left-out change of folder would start the program in ours). The C library
// fails those calls only when this program tells it to: the calls below take the place of its
// own for the whole program and otherwise pass on to them.
#include "EventLoop.h"
#include "TestFiles.h"
#include "vek/DetachedProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <spawn.h>

#include <cerrno>
#include <cstring>

namespace {

// The call to fail (with the descriptor for the opens, -1 for any), and its result.
struct Failing {
    const char* call = nullptr;
    int fd = -1;
    int result = 0;
};
Failing failing;

bool fails(const char* call, int fd = -1) {
    return failing.call != nullptr && std::strcmp(failing.call, call) == 0 &&
           (failing.fd < 0 || failing.fd == fd);
}

template <typename Function>
Function* real(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// Seen by the dynamic linker before the C library's (the build hides names by default).
#define VEK_REPLACES_LIBC __attribute__((visibility("default")))

extern "C" {

VEK_REPLACES_LIBC int posix_spawn_file_actions_addopen(posix_spawn_file_actions_t* actions, int fd,
                                                       const char* path, int flags,
                                                       mode_t mode) noexcept {
    if (fails("addopen", fd)) return failing.result;
    static auto* next =
        real<decltype(posix_spawn_file_actions_addopen)>("posix_spawn_file_actions_addopen");
    return next(actions, fd, path, flags, mode);
}

VEK_REPLACES_LIBC int posix_spawn_file_actions_addchdir_np(posix_spawn_file_actions_t* actions,
                                                           const char* path) noexcept {
    if (fails("addchdir")) return failing.result;
    static auto* next = real<decltype(posix_spawn_file_actions_addchdir_np)>(
        "posix_spawn_file_actions_addchdir_np");
    return next(actions, path);
}

VEK_REPLACES_LIBC int posix_spawnattr_setflags(posix_spawnattr_t* attributes,
                                               short flags) noexcept {
    if (fails("setflags")) return failing.result;
    static auto* next = real<decltype(posix_spawnattr_setflags)>("posix_spawnattr_setflags");
    return next(attributes, flags);
}

}  // extern "C"

namespace {

// The working folder the recorder wrote to its record, once the record is there.
QString recordedFolder(const QString& record) {
    if (!vektest::waitUntil([&] { return QFile::exists(record); }, 60000)) return {};
    for (const QByteArray& field : vektest::readFile(record).split('\0'))
        if (field.startsWith("cwd=")) return QString::fromUtf8(field.mid(4));
    return {};
}

}  // namespace

TEST(DetachedProgramSetup, AFailedSetupCallIsAFailedStartWithItsReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = QStringLiteral(VEK_SPAWN_RECORDER);
    const struct {
        Failing failing;
        const char* reason;  // part of the error text
    } cases[] = {
        {{"addchdir", -1, ENOMEM}, "working folder: Cannot allocate memory"},
        {{"addopen", 0, ENOMEM}, "standard input: Cannot allocate memory"},
        {{"addopen", 1, ENOMEM}, "output file: Cannot allocate memory"},
        {{"setflags", -1, EINVAL}, "session: Invalid argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const QString record = dir.filePath(QStringLiteral("record"));
        vek::DetachedProgram start;
        start.program = program;
        start.arguments = QStringList{record};
        start.workingFolder = folder;
        start.outputFile = dir.filePath(QStringLiteral("out.log"));
        qint64 pid = 0;
        QString error;
        failing = c.failing;
        const bool started = vek::startDetachedProgram(start, pid, error);
        failing = Failing();
        EXPECT_FALSE(started);
        EXPECT_EQ(pid, -1);
        EXPECT_TRUE(error.contains(program)) << error.toStdString();
        EXPECT_TRUE(error.contains(folder)) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
    // Nothing started: no record, no output.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("record"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.log"))));

    // With every call passed on, the program runs in the folder asked for.
    vek::DetachedProgram start;
    start.program = program;
    start.arguments = QStringList{dir.filePath(QStringLiteral("record"))};
    start.workingFolder = folder;
    qint64 pid = 0;
    QString error;
    ASSERT_TRUE(vek::startDetachedProgram(start, pid, error)) << error.toStdString();
    EXPECT_GT(pid, 0);
    EXPECT_EQ(recordedFolder(dir.filePath(QStringLiteral("record"))),
              QFileInfo(folder).canonicalFilePath());
}
