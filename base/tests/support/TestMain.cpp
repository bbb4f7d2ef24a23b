#include "TestMain.h"

#include "ChildProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

// The sanitizer options of the test build. CTest's ENVIRONMENT property does not reach the
// tests (gtest_discover_tests passes only the first entry of the list), so the executable
// carries them itself; children started from it get the same.
#define VEK_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used)) const char*
VEK_SANITIZER_HOOK __asan_default_options() {
    return "halt_on_error=1:detect_leaks=0:abort_on_error=0";
}
VEK_SANITIZER_HOOK __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
#if defined(VEK_TSAN_SUPPRESSIONS)
// The thread-sanitizer build (TSAN_OPTIONS, set by build.sh, overrides these). The toolkit's
// library is not instrumented: what it allocates, frees and locks in its own code is no report.
VEK_SANITIZER_HOOK __tsan_default_options() {
    return "second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=" VEK_TSAN_SUPPRESSIONS;
}
#endif

namespace vektest {

namespace {
AppFactory g_factory = nullptr;
}

void setApplicationFactory(AppFactory factory) { g_factory = factory; }

std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    if (g_factory) return g_factory(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

int testMain(int argc, char** argv, bool withApplication) {
    setenv("TZ", "UTC", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_NUMERIC", "C", 1);
    tzset();
    std::setlocale(LC_NUMERIC, "C");

    // Tests never touch the real user's configuration, cache or data. A child started by a
    // test uses its parent's folder: one of its own would be left behind by a child that ends
    // without unwinding (exit codes, fatal checks).
    std::unique_ptr<QTemporaryDir> homeDir;
    if (!qEnvironmentVariableIsSet("VEKTEST_KEEP_HOME"))
        homeDir = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                  QStringLiteral("/vektest-home-XXXXXX"));
    if (homeDir && homeDir->isValid()) {
        const QTemporaryDir& home = *homeDir;
        const QByteArray h = QFile::encodeName(home.path());
        setenv("HOME", h.constData(), 1);
        setenv("XDG_CONFIG_HOME", (h + "/.config").constData(), 1);
        setenv("XDG_DATA_HOME", (h + "/.local/share").constData(), 1);
        setenv("XDG_CACHE_HOME", (h + "/.cache").constData(), 1);
        QDir().mkpath(home.path() + QStringLiteral("/.config"));
        // Children inherit this HOME; keep it alive past the parent's own cleanup.
        setenv("VEKTEST_KEEP_HOME", "1", 1);
    }

    int childCode = 0;
    if (runRequestedChild(argc, argv, childCode)) return childCode;

    ::testing::InitGoogleTest(&argc, argv);
    if (!withApplication) return RUN_ALL_TESTS();
    std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace vektest
