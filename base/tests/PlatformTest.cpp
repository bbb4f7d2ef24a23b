#include "TableRows.h"
#include "vek/AdapterInfos.h"
#include "vek/Logger.h"
#include "vek/FileTime.h"
#include "vek/Platform.h"

#include "CaptureAppender.h"
#include "ChildProcess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <thread>
#include <typeinfo>

namespace vek {
class XPanel {};
}  // namespace vek

TEST(Platform, DeMangle) {
    const struct {
        const char* name;
        const char* want;
    } cases[] = {
        {"class vek::XPanel", "XPanel"},
        {"class vek::XPanel *", "XPanel"},
        {"vek::XPanel*", "XPanel"},
        {"int", "int"},
        {"*", "*"},
        {"XPanel", "XPanel"},
        {typeid(vek::XPanel).name(), "XPanel"},  // GCC's mangled form
        {typeid(vek::XPanel*).name(), "XPanel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        EXPECT_EQ(vek::deMangle(c.name, false), QLatin1String(c.want)) << c.name;
        EXPECT_EQ(vek::deMangle(c.name, true), QLatin1String(c.want)) << c.name;
    }
    EXPECT_EQ(vek::deMangle(nullptr), QString());
    EXPECT_EQ(vek::deMangleFull("class vek::XPanel"), QStringLiteral("class vek::XPanel"));
    EXPECT_EQ(vek::deMangleFull(typeid(vek::XPanel).name()), QStringLiteral("vek::XPanel"));
    EXPECT_EQ(vek::deMangleFull(nullptr), QString());
}

TEST(Platform, ProcessThreadAndExecutable) {
    EXPECT_EQ(vek::getCurrentProcessID(), int(QCoreApplication::applicationPid()));
    const unsigned int mainId = vek::getCurrentThreadID();
    EXPECT_EQ(unsigned(vek::getCurrentProcessID()), mainId);  // main thread id is the pid
    unsigned int workerId = 0;
    std::thread worker([&] { workerId = vek::getCurrentThreadID(); });
    worker.join();
    EXPECT_NE(workerId, mainId);

    const QString exe = vek::get_exe_path(true);
    EXPECT_EQ(QFileInfo(exe).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    EXPECT_EQ(vek::get_exe_path(false), QFileInfo(exe).absolutePath());
}

TEST(Platform, UtcRecord) {
    const long long seconds = 1664611503;  // 2022-10-01 08:05:03 UTC, a Saturday
    int record[9] = {};
    EXPECT_EQ(vek::toUtcRecord(&seconds, record), record);
    const int want[9] = {3, 5, 8, 1, 9, 122, 6, 273, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(record[i], want[i]) << i;
}

TEST(Platform, LastErrorMessage) {
    errno = 0;
    EXPECT_EQ(vek::getLastErrorMessage(), QStringLiteral("ERRNO == 0"));
    errno = ENOENT;
    EXPECT_EQ(vek::getLastErrorMessage(), QString::fromLocal8Bit(std::strerror(ENOENT)));
}

TEST(Platform, ConsoleFlag) {
    EXPECT_FALSE(vek::isWindowsConsoleHidden());
    vek::hideWindowsConsole();
    vek::hideWindowsConsole();
    EXPECT_TRUE(vek::isWindowsConsoleHidden());
}

TEST(Platform, EnglishUtf8LocaleKeepsCNumbers) {
    const QString taken = vek::setLocaleEnglishUtf8();
    ASSERT_TRUE(taken == QLatin1String("en_US.UTF-8") || taken == QLatin1String("C.UTF-8"))
        << taken.toStdString();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_NE(std::string(std::setlocale(LC_CTYPE, nullptr)).find("UTF-8"), std::string::npos);
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    EXPECT_STREQ(text, "1.50");
}

TEST(Platform, Adapters) {
    vek::AdapterInfos infos;
    const int n = infos.enumAdapters();
    ASSERT_GE(n, 1);
    EXPECT_EQ(n, int(infos.addresses.size()));
    EXPECT_NE(
        std::find(infos.addresses.begin(), infos.addresses.end(), QStringLiteral("127.0.0.1")),
        infos.addresses.end());
    for (const QString& a : infos.addresses) {
        EXPECT_NE(a, QStringLiteral("0.0.0.0"));
        EXPECT_EQ(a.count('.'), 3) << a.toStdString();
    }
    // A second call on the same record starts from an empty list.
    EXPECT_EQ(infos.enumAdapters(), n);
    EXPECT_EQ(int(infos.addresses.size()), n);
}

VEK_TEST_CHILD(deleteFiles) {
    vektest::startConsoleLogger();
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const bool file = vek::deleteFile(dir + QStringLiteral("/victim.txt"));
    const bool missing = vek::deleteFile(dir + QStringLiteral("/missing.txt"));
    const bool folder = vek::deleteFile(dir + QStringLiteral("/folder"));
    vek::Logger::quit();
    return (file ? 1 : 0) | (missing ? 2 : 0) | (folder ? 4 : 0);
}

TEST(Platform, DeleteFileRemovesFilesOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile victim(dir.filePath("victim.txt"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));

    const vektest::ChildResult r = vektest::runChild("deleteFiles", {dir.path()});
    EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();  // only the file went
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("victim.txt")));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());

    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(
        out.contains(QStringLiteral("Tools_Win64::deleteFile, '%1/victim.txt'").arg(dir.path())));
    EXPECT_TRUE(
        out.contains(QStringLiteral("file_tools::deleteFile not working for '%1/missing.txt' ")
                         .arg(dir.path())));
    EXPECT_TRUE(out.contains(QStringLiteral("errno:%1 => ").arg(ENOENT))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("errno:%1 => ").arg(EISDIR))) << out.toStdString();
    EXPECT_EQ(out.count(QStringLiteral("[ERROR]")), 4);
}

TEST(Platform, FileModifiedTimeInUtcWithoutZone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/f.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    struct Case {
        qint64 ms;  // set on the file
    };
    // Before 1970, a winter and a summer instant, far ahead: the same instant comes back,
    // whatever the zone of the process.
    for (const Case& c : {Case{-86400000LL * 400}, Case{1702548123456LL}, Case{1719835200000LL},
                          Case{4102444800000LL}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::fromMSecsSinceEpoch(c.ms, Qt::UTC),
                                  QFileDevice::FileModificationTime));
        f.close();
        EXPECT_EQ(vek::fileModifiedMSecsUtc(path), c.ms);
        EXPECT_EQ(vek::fileModifiedMSecsUtc(path),
                  QFileInfo(path).lastModified().toMSecsSinceEpoch());
    }
    // A folder has its time too; nothing at the path gives -1.
    EXPECT_GT(vek::fileModifiedMSecsUtc(dir.path()), 0);
    EXPECT_EQ(vek::fileModifiedMSecsUtc(dir.path() + QStringLiteral("/missing")), -1);
    EXPECT_EQ(vek::fileModifiedMSecsUtc(QString()), -1);
}
