/*
 * The child body's return value comes back as the exit code and its printed text in the collected
 * output; the second test checks the surroundings: UTC time zone, a private home directory and a
 * live application object.
 */
#include "ChildProcess.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <cstdio>

VEK_TEST_CHILD(exitWithSeven) {
    std::printf("child says hello\n");
    return 7;
}

TEST(TestSupport, ChildProcessReportsExitCodeAndOutput) {
    const vektest::ChildResult r = vektest::runChild("exitWithSeven");
    EXPECT_EQ(r.exitCode, 7);
    EXPECT_TRUE(r.all().contains("child says hello")) << r.all().toStdString();
}

TEST(TestSupport, EnvironmentIsPrivate) {
    EXPECT_EQ(qgetenv("TZ"), QByteArray("UTC"));
    EXPECT_TRUE(QDir::homePath().contains("vektest-home-")) << QDir::homePath().toStdString();
    EXPECT_NE(QCoreApplication::instance(), nullptr);
}
