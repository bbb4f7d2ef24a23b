/*
 * Runs the platform layer against the real system and compares what it reports with Qt, with libc
 * or with fixed values. Most tests build their own small tree in a QTemporaryDir, call one
 * function and look at both its result and what it left on disk. Names that are not valid UTF-8
 * are created and removed with raw system calls, because QString cannot carry them. The detached
 * starts run a recorder program that writes down how it was started; recordAt waits for that
 * record and parses it, and allReaped then waits until no started process is left as a child of
 * this one.
 */
#include "TableRows.h"
#include "vek/AdapterInfos.h"
#include "vek/DetachedProgram.h"
#include "vek/Logger.h"
#include "vek/FileTime.h"
#include "vek/Platform.h"
#include "vek/UndecodableNames.h"

#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "EventLoop.h"
#include "OpenWitness.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace vek {
// An empty type inside a namespace, so that typeid yields a real mangled name whose namespace
// deMangle has to drop and deMangleFull has to keep.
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
        // Both values of the second argument must give the same text for these rows.
        EXPECT_EQ(vek::deMangle(c.name, false), QLatin1String(c.want)) << c.name;
        EXPECT_EQ(vek::deMangle(c.name, true), QLatin1String(c.want)) << c.name;
    }
    // QString's comparison treats null and empty as equal, so either one passes as the answer to a
    // null name.
    EXPECT_EQ(vek::deMangle(nullptr), QString());
    EXPECT_EQ(vek::deMangleFull("class vek::XPanel"), QStringLiteral("class vek::XPanel"));
    EXPECT_EQ(vek::deMangleFull(typeid(vek::XPanel).name()), QStringLiteral("vek::XPanel"));
    EXPECT_EQ(vek::deMangleFull(nullptr), QString());
}

TEST(Platform, ProcessThreadAndExecutable) {
    EXPECT_EQ(vek::getCurrentProcessID(), int(QCoreApplication::applicationPid()));
    const unsigned int mainId = vek::getCurrentThreadID();
    // On Linux the kernel gives the first thread of a process the process id as its thread id, so
    // this holds only when the test body runs on the main thread.
    EXPECT_EQ(unsigned(vek::getCurrentProcessID()), mainId);  // main thread id is the pid
    unsigned int workerId = 0;
    // The join comes before workerId is read, so a plain variable is enough to carry the result
    // out of the thread.
    std::thread worker([&] { workerId = vek::getCurrentThreadID(); });
    worker.join();
    EXPECT_NE(workerId, mainId);

    const QString exe = vek::get_exe_path(true);
    // Both sides are resolved to canonical paths, so a start through a symbolic link does not make
    // them differ.
    EXPECT_EQ(QFileInfo(exe).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    EXPECT_EQ(vek::get_exe_path(false), QFileInfo(exe).absolutePath());
}

TEST(Platform, UtcRecord) {
    const long long seconds = 1664611503;  // 2022-10-01 08:05:03 UTC, a Saturday
    int record[9] = {};
    // The function fills the caller's array and returns that same pointer.
    EXPECT_EQ(vek::toUtcRecord(&seconds, record), record);
    // The fields follow the order of struct tm: second, minute, hour, day, month from 0 (9 is
    // October), years since 1900 (122 is 2022), weekday from Sunday (6), day of the year from 0,
    // daylight saving. January to September 2022 have 273 days, so 1 October has index 273.
    const int want[9] = {3, 5, 8, 1, 9, 122, 6, 273, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(record[i], want[i]) << i;
}

TEST(Platform, LastErrorMessage) {
    // errno is set directly before each call, since a library call in between may overwrite it.
    // Zero has a text of its own instead of the one strerror would give.
    errno = 0;
    EXPECT_EQ(vek::getLastErrorMessage(), QStringLiteral("ERRNO == 0"));
    errno = ENOENT;
    EXPECT_EQ(vek::getLastErrorMessage(), QString::fromLocal8Bit(std::strerror(ENOENT)));
}

TEST(Platform, ConsoleFlag) {
    // The flag belongs to the process and stays set after this test, so this check needs that
    // nothing has hidden the console earlier in the same run.
    EXPECT_FALSE(vek::isWindowsConsoleHidden());
    vek::hideWindowsConsole();
    // The second call must leave the flag set; a toggle would clear it again.
    vek::hideWindowsConsole();
    EXPECT_TRUE(vek::isWindowsConsoleHidden());
}

TEST(Platform, EnglishUtf8LocaleKeepsCNumbers) {
    const QString taken = vek::setLocaleEnglishUtf8();
    // Not every system has en_US.UTF-8 installed, so C.UTF-8 is accepted as the second choice.
    ASSERT_TRUE(taken == QLatin1String("en_US.UTF-8") || taken == QLatin1String("C.UTF-8"))
        << taken.toStdString();
    // Passing nullptr only queries a category and changes nothing.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_NE(std::string(std::setlocale(LC_CTYPE, nullptr)).find("UTF-8"), std::string::npos);
    char text[16];
    // printf takes its decimal separator from LC_NUMERIC; under a locale with a decimal comma this
    // would print "1,50" and break text that is read back as a number.
    std::snprintf(text, sizeof text, "%.2f", 1.5);
    EXPECT_STREQ(text, "1.50");
}

TEST(Platform, Adapters) {
    vek::AdapterInfos infos;
    const int n = infos.enumAdapters();
    // The loopback address is expected in the list, so even a machine without a network must
    // report at least one.
    ASSERT_GE(n, 1);
    EXPECT_EQ(n, int(infos.addresses.size()));
    EXPECT_NE(
        std::find(infos.addresses.begin(), infos.addresses.end(), QStringLiteral("127.0.0.1")),
        infos.addresses.end());
    for (const QString& a : infos.addresses) {
        EXPECT_NE(a, QStringLiteral("0.0.0.0"));
        // Three dots mean dotted IPv4 text; an IPv6 address in the list would fail here.
        EXPECT_EQ(a.count('.'), 3) << a.toStdString();
    }
    // A second call on the same record starts from an empty list.
    EXPECT_EQ(infos.enumAdapters(), n);
    // Had the second call appended, the list would hold 2 * n addresses.
    EXPECT_EQ(int(infos.addresses.size()), n);
}

// Runs in a child process so that the parent can read the console log as plain output. The exit
// code has one bit per path that deleteFile reported as deleted: 1 for the file, 2 for the missing
// one, 4 for the folder. Deleting just the file gives 1, and claiming all three would give 7.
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
    // The log texts are compared literally, including the function names in them and the blank
    // after the closing quote, so rewording a message in deleteFile means changing it here too.
    EXPECT_TRUE(
        out.contains(QStringLiteral("Tools_Win64::deleteFile, '%1/victim.txt'").arg(dir.path())));
    EXPECT_TRUE(
        out.contains(QStringLiteral("file_tools::deleteFile not working for '%1/missing.txt' ")
                         .arg(dir.path())));
    EXPECT_TRUE(out.contains(QStringLiteral("errno:%1 => ").arg(ENOENT))) << out.toStdString();
    // Linux answers unlink on a directory with EISDIR, which is how the refused folder shows up in
    // the log.
    EXPECT_TRUE(out.contains(QStringLiteral("errno:%1 => ").arg(EISDIR))) << out.toStdString();
    // The total is fixed as well, so an additional or a lost error line is noticed.
    EXPECT_EQ(out.count(QStringLiteral("[ERROR]")), 4);
}

TEST(Platform, FolderPathIsMadeOrTheFailingPartNamedWithTheReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    {
        // The inner scope closes the file before the paths below are tried.
        QFile plain(root + "/plain");
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(root).mkdir("there"));
    ASSERT_TRUE(QFile::link(root + "/there", root + "/link"));
    // The link is created although its target does not exist; that is what makes it dangling.
    ASSERT_TRUE(QFile::link(root + "/nowhere", root + "/dangling"));
    const struct {
        const char* path;  // below the folder
        const char* why;   // null: made
    } rows[] = {
        {"/a/b/c", nullptr},
        {"/there", nullptr},
        {"/link/sub", nullptr},  // through a link to a folder
        {"/d//e/", nullptr},
        {"/plain/x/y", "'%1/plain': Not a directory"},
        {"/plain", "'%1/plain': Not a directory"},
        {"/dangling/x", "'%1/dangling': Not a directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        // A known text goes in, so that a successful call which writes to the reason anyway is
        // caught.
        QString why = QStringLiteral("untouched");
        const bool made = vek::makeFolderPath(root + row.path, &why);
        EXPECT_EQ(made, row.why == nullptr);
        if (row.why != nullptr) {
            // The reason names the part that blocks the way, not the whole request: for
            // "/plain/x/y" it is the root followed by "/plain".
            EXPECT_EQ(why, QString::fromLatin1(row.why).arg(root));
        } else {
            EXPECT_EQ(why, QStringLiteral("untouched"));
            EXPECT_TRUE(QFileInfo(root + row.path).isDir());
        }
    }
    EXPECT_TRUE(QFileInfo(root + "/plain").isFile());
    // Failing at the dangling link must not have created the folder it points to.
    EXPECT_FALSE(QFileInfo::exists(root + "/nowhere"));
    // An empty path is a failure, and the reason argument may be left out.
    EXPECT_FALSE(vek::makeFolderPath(QString()));
}

namespace {

// A file whose name is given as raw bytes, as an archive or an old disk leaves it.
bool makeRawFile(const QString& folder, const QByteArray& name, const QByteArray& content) {
    // Only the folder goes through encodeName. The name is appended as bytes, because a trip
    // through QString would replace the ones that are not UTF-8.
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    // A short write counts as a failure. The result is kept first and close stands on the left of
    // the &&, so the descriptor is closed whether or not the write worked.
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

}  // namespace

TEST(Platform, UndecodableNamesAreFoundByWhatTheListingWouldShow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray base = QFile::encodeName(dir.path()) + '/';
    // The byte 0xE4 followed by an ASCII character is no valid UTF-8. In these literals the
    // character after the escape must not be a hex digit, or the compiler would read it as part of
    // the escape.
    ASSERT_TRUE(makeRawFile(dir.path(), "bad\xe4name.txt", "hello word\n"));
    ASSERT_TRUE(makeRawFile(dir.path(), ".h\xe4", "x"));
    ASSERT_TRUE(makeRawFile(dir.path(), "good.txt", "word\n"));
    ASSERT_TRUE(makeRawFile(dir.path(), "\xc3\xa4-utf8.txt", "x"));  // a valid name stays out
    ASSERT_EQ(::mkdir((base + "f\xe4r").constData(), 0755), 0);
    ASSERT_EQ(::symlink("nowhere", (base + "l\xe4nk").constData()), 0);

    // What the toolkit itself makes of the folder: the bad names are simply not there.
    const QStringList shown =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    // The two left are "good.txt" and the name in valid UTF-8.
    EXPECT_EQ(shown.size(), 2) << shown.join(',').toStdString();

    // names and folders run in parallel: folders[i] tells whether names[i] is a directory.
    struct Row {
        QDir::Filters filters;
        std::vector<QByteArray> names;  // sorted
        std::vector<bool> folders;
    };
    // The filters are to work as they do in QDir. The first row omits ".h\xe4" because Hidden is
    // not set, and "l\xe4nk" appears only with System, under which QDir counts a link without a
    // target.
    const Row rows[] = {
        {QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot,
         {"bad\xe4name.txt", "f\xe4r"},
         {false, true}},
        {QDir::Files | QDir::Hidden, {".h\xe4", "bad\xe4name.txt"}, {false, false}},
        {QDir::Dirs, {"f\xe4r"}, {true}},
        {QDir::System, {"l\xe4nk"}, {false}},
    };
    for (const Row& row : rows) {
        std::vector<vek::UndecodableEntry> found = vek::undecodableEntries(dir.path(), row.filters);
        // A directory is read in no particular order, so the entries are sorted by name to match
        // the rows.
        std::sort(found.begin(), found.end(),
                  [](const vek::UndecodableEntry& a, const vek::UndecodableEntry& b) {
                      return a.name < b.name;
                  });
        // Must stop the test on a mismatch, since the loop below uses found's index on the row's
        // vectors.
        ASSERT_EQ(found.size(), row.names.size()) << vektest::rowLabel(rows, row);
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].name, row.names[i]) << vektest::rowLabel(rows, row);
            EXPECT_EQ(found[i].folder, row.folders[i]) << vektest::rowLabel(rows, row);
        }
    }
    EXPECT_TRUE(
        vek::undecodableEntries(dir.path() + QStringLiteral("/missing"), QDir::Files).empty());
    // An empty path, like a missing folder, gives an empty list and no error.
    EXPECT_TRUE(vek::undecodableEntries(QString(), QDir::Files).empty());
    // These are removed by their raw names because the cleanup of QTemporaryDir goes through Qt's
    // own listing, which does not show them, and the folder would stay behind.
    for (const char* name : {"bad\xe4name.txt", ".h\xe4", "l\xe4nk"})
        ::unlink((base + name).constData());
    ::rmdir((base + "f\xe4r").constData());
}

TEST(Platform, AFolderLeftOutForItsNameIsEnteredOnlyWhereItsContentIsCounted) {
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray base = QFile::encodeName(dir.path()) + '/';
    // f\xe4r/{a, in/{b, deeper/}} and g\xe4/{one}.
    const QByteArray far = base + "f\xe4r";
    // mkdir makes one level at a time, so each parent stands before its children.
    for (const QByteArray& folder : {far, far + "/in", far + "/in/deeper", base + "g\xe4"})
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    ASSERT_TRUE(makeRawFile(QFile::decodeName(base), "f\xe4r/a", "x"));
    ASSERT_TRUE(makeRawFile(QFile::decodeName(base), "f\xe4r/in/b", "x"));
    ASSERT_TRUE(makeRawFile(QFile::decodeName(base), "g\xe4/one", "x"));
    const QDir::Filters filters = QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot;
    // Set up after the tree is built, so that its count reflects the listings below.
    vektest::OpenWitness witness(far);
    ASSERT_TRUE(witness.valid());

    // A listing names the folders without looking into them.
    std::vector<vek::UndecodableEntry> found = vek::undecodableEntries(dir.path(), filters);
    // The checks take found[0] as the folder starting with f and found[1] as the one starting with
    // g without sorting, so the listing has to return them in that order.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0].folder);
    // An entry counts itself, so without a look inside the figure is 1.
    EXPECT_EQ(found[0].entries(), 1);
    EXPECT_EQ(witness.opens(), 0);

    // Where a figure needs it, everything beneath them is counted.
    found = vek::undecodableEntriesCounted(dir.path(), filters, []() { return false; });
    ASSERT_EQ(found.size(), 2u);
    // The two folders are "in" and "deeper", the two files "a" and "b". entries() adds the folder
    // itself to what is inside, which is why the second folder with its single file gives 2.
    EXPECT_EQ(found[0].foldersInside, 2);
    EXPECT_EQ(found[0].filesInside, 2);
    EXPECT_EQ(found[1].entries(), 2);
    EXPECT_GT(witness.opens(), 0);

    // A stop ends the walk where it is: here after the first folder's own entries.
    int asked = 0;
    // The callback answers false the first time and true from the second on. The walk therefore
    // reads "a" and "in" but not the content of "in", which leaves one file and one folder.
    found = vek::undecodableEntriesCounted(dir.path(), filters, [&asked]() { return ++asked > 1; });
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].foldersInside, 1);
    EXPECT_EQ(found[0].filesInside, 1);
    EXPECT_EQ(found[1].entries(), 1);  // not entered once stopped

    // Named once without the count, then once with it, in the singular where it is one.
    log.flush();
    const QString where = QStringLiteral(" in '%1'").arg(dir.path());
    EXPECT_EQ(log->count(QStringLiteral("left out: 'f\\xE4r' (folder), 'g\\xE4' (folder)") + where),
              1)
        << log->texts().join('\n').toStdString();
    // The log counts only what lies inside: 2 folders and 2 files make "4 entries", without the
    // folder itself.
    EXPECT_EQ(log->count(QStringLiteral("left out: 'f\\xE4r' (folder, 4 entries inside), 'g\\xE4' "
                                        "(folder, 1 entry inside)") +
                         where),
              1)
        << log->texts().join('\n').toStdString();
    // Three listings ran but only two lines are expected, so the stopped one must not add a line
    // with its incomplete count.
    EXPECT_EQ(log->count(QStringLiteral("Name not readable as text")), 2);

    // Files go first and then the folders from the deepest up, since rmdir removes only empty
    // ones.
    for (const QByteArray& name : {far + "/a", far + "/in/b", base + "g\xe4/one"})
        ::unlink(name.constData());
    for (const QByteArray& folder : {far + "/in/deeper", far + "/in", far, base + "g\xe4"})
        ::rmdir(folder.constData());
}

TEST(Platform, EscapedNameShowsEveryByte) {
    struct Row {
        QByteArray name;
        QString shown;
    };
    // Control bytes, 0x7F, bytes from 0x80 up and the backslash become \x and two upper-case
    // digits. Valid UTF-8 is no exception: the two bytes of one letter give "\xC3\xA4". The third
    // name is the five characters a, \, x, E, 4, and only its backslash is rewritten.
    const Row rows[] = {
        {"plain name.txt", QStringLiteral("plain name.txt")},
        {"bad\xe4name.txt", QStringLiteral("bad\\xE4name.txt")},
        {"a\\xE4", QStringLiteral("a\\x5CxE4")},  // a real backslash cannot pass for an escape
        {"\x01\x7f\xff", QStringLiteral("\\x01\\x7F\\xFF")},
        {"\xc3\xa4", QStringLiteral("\\xC3\\xA4")},
        {"", QString()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(vek::escapedName(row.name), row.shown) << vektest::rowLabel(rows, row);
}

TEST(Platform, FileModifiedTimeInUtcWithoutZone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/f.txt");
    {
        // Closed at the end of the scope, so no later write or close can touch the time that is
        // set below.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    struct Case {
        qint64 ms;  // set on the file
    };
    // Before 1970 (the last millisecond before it too, which is no "none"), a winter and a
    // summer instant, far ahead: the same instant comes back, whatever the zone of the process.
    for (const Case& c : {Case{-86400000LL * 400}, Case{-1}, Case{1702548123456LL},
                          Case{1719835200000LL}, Case{4102444800000LL}}) {
        // Set with the system call: the toolkit cannot set a time with a part second before 1970.
        const qint64 secs = c.ms >= 0 ? c.ms / 1000 : -((-c.ms + 999) / 1000);
        // The nanoseconds of a timespec must lie between 0 and 999999999, so secs is rounded down
        // for times before 1970 too. For -1 ms, secs is -(1000 / 1000) = -1 and the rest is (-1 +
        // 1000) * 1000000 = 999000000. UTIME_OMIT leaves the access time as it is.
        const timespec times[2] = {{0, UTIME_OMIT},
                                   {static_cast<time_t>(secs), (c.ms - secs * 1000) * 1000000}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0)
            << c.ms << " " << std::strerror(errno);
        EXPECT_EQ(vek::fileModifiedMSecsUtc(path), c.ms);
        EXPECT_EQ(vek::fileModifiedMSecsUtc(path),
                  QFileInfo(path).lastModified().toMSecsSinceEpoch());
    }
    // A folder has its time too; nothing at the path gives no time.
    EXPECT_GT(vek::fileModifiedMSecsUtc(dir.path()), 0);
    EXPECT_EQ(vek::fileModifiedMSecsUtc(dir.path() + QStringLiteral("/missing")), vek::kNoFileTime);
    EXPECT_EQ(vek::fileModifiedMSecsUtc(QString()), vek::kNoFileTime);
}

// Detached starts: what the program receives (arguments without a shell, folder, environment,
// streams, its own session), what cannot start, and starts while other threads allocate.
namespace {

// The program the detached starts run: it records how it was started.
const QString spawnRecorder = QStringLiteral(VEK_SPAWN_RECORDER);

// Holds what recordAt parsed. Items named "arg" and "env" may repeat and keep their order in the
// lists; other names go into the map, where a repeated one would replace the earlier value.
struct SpawnRecord {
    QMap<QString, QString> fields;  // pid, sid, ppid, cwd, fd0..fd2
    QStringList arguments;
    QStringList environment;
};

// The record the recorder wrote to path, once it is there.
SpawnRecord recordAt(const QString& path) {
    SpawnRecord record;
    // On a timeout the record comes back empty, so the caller's comparisons fail instead of the
    // test hanging. Only existence is waited for, so the recorder has to let the file appear with
    // its content complete.
    if (!vektest::waitUntil([&] { return QFile::exists(path); }, 60000)) return record;
    // Items are separated by NUL, the one byte that arguments and environment values cannot
    // contain; a line break can be part of a value.
    QList<QByteArray> items = vektest::readFile(path).split('\0');
    // A closing NUL leaves one empty piece at the end. An empty argument is not lost by this,
    // because it still reads "arg=".
    if (!items.isEmpty() && items.last().isEmpty()) items.removeLast();
    for (const QByteArray& item : items) {
        // Only the first equals sign separates: "env=ALPHA=1" becomes the name "env" and the value
        // "ALPHA=1".
        const int equals = item.indexOf('=');
        const QString name = QString::fromUtf8(item.left(equals));
        const QString value = QString::fromUtf8(item.mid(equals + 1));
        if (name == QLatin1String("arg")) {
            record.arguments << value;
        } else if (name == QLatin1String("env")) {
            record.environment << value;
        } else {
            record.fields.insert(name, value);
        }
    }
    return record;
}

// True once pid is no child of ours any more: ended and reaped (no zombie left).
bool reaped(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // The kernel keeps the /proc entry of a zombie until its parent waits for it, so a missing
    // entry means the process is gone.
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    // "pid (name) state ppid ...": the name may hold spaces.
    const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // After the closing bracket and a blank, rest[0] is the state and rest[1] the parent's pid:
    // "12 (true) Z 7 ..." gives "Z" and "7". If the pid has meanwhile gone to an unrelated
    // process, its parent is another one and the answer is still true.
    return rest.size() < 2 || rest[1].toLongLong() != ::getpid();
}

// Looks through the whole list again on each poll and succeeds once a single pass finds no child
// left; after 60 seconds it gives up with false.
bool allReaped(const std::vector<qint64>& pids) {
    return vektest::waitUntil(
        [&] {
            for (qint64 pid : pids)
                if (!reaped(pid)) return false;
            return true;
        },
        60000);
}

}  // namespace

TEST(DetachedProgram, ArgumentsFolderAndEnvironmentArriveVerbatim) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Blanks, quotes and $(x) in the folder name would be changed or split if a shell took part in
    // the start.
    const QString folder = dir.filePath("work folder $(x) 'q'");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString marker = dir.filePath("marker");
    const QString record = dir.filePath("record");
    // Each arrives as one argument, byte for byte: nothing reads them as a command line.
    const QStringList arguments{
        QStringLiteral("with space"),  QStringLiteral("quote\"d and 'single'"),
        "$(touch " + marker + ")",     "`touch " + marker + "`; touch " + marker,
        QStringLiteral("line\nbreak"), QString(),
        QStringLiteral("*"),           QStringLiteral("--option=-x"),
        QString::fromUtf8("grüße ✓"),  QStringLiteral("$HOME ${PATH} \\ | > <")};
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("ALPHA"), QStringLiteral("1"));
    environment.insert(QStringLiteral("BETA"), QStringLiteral("with space\nand $(line)"));
    environment.insert(QStringLiteral("EMPTY"), QString());

    vek::DetachedProgram start;
    start.program = spawnRecorder;
    // The recorder takes its first argument as the file to write and leaves it out of the recorded
    // arguments, so got.arguments is compared with the list without it.
    start.arguments = QStringList{record} + arguments;
    start.workingFolder = folder;
    start.environment = environment;
    const QString ownFolder = QDir::currentPath();
    qint64 pid = 0;
    // The old text must be gone after a successful start, so callers can reuse the same string.
    QString error = QStringLiteral("old");
    ASSERT_TRUE(vek::startDetachedProgram(start, pid, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_GT(pid, 0);
    EXPECT_EQ(QDir::currentPath(), ownFolder);  // our own folder never changes

    const SpawnRecord got = recordAt(record);
    EXPECT_EQ(got.arguments, arguments);
    QStringList expectedEnvironment = environment.toStringList();
    QStringList gotEnvironment = got.environment;
    // The order of environment entries carries no meaning, so both lists are sorted before the
    // comparison.
    expectedEnvironment.sort();
    gotEnvironment.sort();
    EXPECT_EQ(gotEnvironment, expectedEnvironment);  // exactly the given one
    EXPECT_EQ(got.fields.value("cwd"), QFileInfo(folder).canonicalFilePath());
    // The reported pid must be that of the program itself, not of some process in between.
    EXPECT_EQ(got.fields.value("pid").toLongLong(), pid);
    // A session of its own: the child leads it, ours is another one.
    EXPECT_EQ(got.fields.value("sid").toLongLong(), pid);
    EXPECT_NE(got.fields.value("sid").toLongLong(), qint64(::getsid(0)));
    for (const char* stream : {"fd0", "fd1", "fd2"})
        EXPECT_EQ(got.fields.value(stream), "/dev/null") << stream;
    // The marker would exist if a shell had run one of the touch commands among the arguments.
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(allReaped({pid}));
}

TEST(DetachedProgram, ANameIsFoundOnPathAndTheEnvironmentIsInheritedUnlessGiven) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("bin")));
    ASSERT_TRUE(QFile::link(spawnRecorder, dir.filePath("bin/vek-recorder")));
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front and the old PATH stays behind it, so other programs are still
    // found.
    qputenv("PATH", QFile::encodeName(dir.filePath("bin")) + ":" + path);
    qputenv("VEKTEST_SPAWN_MARK", "inherited value");

    vek::DetachedProgram start;
    start.program = QStringLiteral("vek-recorder");
    start.arguments = QStringList{dir.filePath("record")};
    start.outputFile = dir.filePath("out.log");
    qint64 pid = 0;
    QString error;
    const bool started = vek::startDetachedProgram(start, pid, error);
    // Restored before the assertion, which may leave the test early and would otherwise leave the
    // changed PATH to the tests that follow.
    qputenv("PATH", path);
    ASSERT_TRUE(started) << error.toStdString();

    const SpawnRecord got = recordAt(dir.filePath("record"));
    EXPECT_TRUE(got.environment.contains("VEKTEST_SPAWN_MARK=inherited value"));
    EXPECT_EQ(got.fields.value("cwd"), QDir::current().canonicalPath());
    EXPECT_EQ(got.fields.value("fd0"), "/dev/null");
    // Standard output and error go to the file asked for.
    const QString out = QFileInfo(dir.filePath("out.log")).canonicalFilePath();
    EXPECT_EQ(got.fields.value("fd1"), out);
    EXPECT_EQ(got.fields.value("fd2"), out);
    // The record can appear before the recorder has written its last output, so the log is read
    // only after the process has ended.
    EXPECT_TRUE(allReaped({pid}));
    EXPECT_EQ(vektest::readFile(dir.filePath("out.log")), "recorder out\nrecorder err\n");
    qunsetenv("VEKTEST_SPAWN_MARK");
}

TEST(DetachedProgram, WhatCannotStartIsAFailureWithItsReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("a folder")));
    vektest::writeFile(dir.filePath("plain.txt"), "no program\n");
    const struct {
        QString program;
        QString folder;
        QString reason;  // part of the error text
    } cases[] = {
        {dir.filePath("missing"), QString(), "No such file or directory"},
        {QStringLiteral("vek-no-such-program"), QString(), "not found on PATH"},
        {dir.filePath("a folder"), QString(), "Permission denied"},
        {dir.filePath("plain.txt"), QString(), "Permission denied"},
        {spawnRecorder, dir.filePath("no folder"), "No such file or directory"},
        {spawnRecorder, dir.filePath("plain.txt"), "Not a directory"},
        {QString(), QString(), "no program given"},
    };
    for (const auto& c : cases) {
        vek::DetachedProgram start;
        start.program = c.program;
        start.arguments = QStringList{dir.filePath("record")};
        start.workingFolder = c.folder;
        qint64 pid = 0;
        QString error;
        // The missing folder and the file used as a folder fail with a program that does exist, so
        // a failure to change folder must be reported as well as a failed exec.
        EXPECT_FALSE(vek::startDetachedProgram(start, pid, error)) << c.program.toStdString();
        // pid went in as 0 and must come back as -1, so a failed start leaves no number that could
        // pass for a process.
        EXPECT_EQ(pid, -1) << c.program.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        if (!c.program.isEmpty()) {
            EXPECT_TRUE(error.contains(c.program)) << error.toStdString();
        }
        if (!c.folder.isEmpty()) {
            EXPECT_TRUE(error.contains(c.folder)) << error.toStdString();
        }
    }
    // Two rows name the real recorder; had it run in spite of the bad folder, this file would
    // exist.
    EXPECT_FALSE(QFile::exists(dir.filePath("record")));
}

// A fork would copy the allocator's locks as other threads hold them at that moment, and a
// child that allocates before its exec could wait for them forever.
TEST(DetachedProgram, ManyStartsWhileOtherThreadsAllocate) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::atomic<bool> stop{false};
    std::atomic<long> rounds{0};
    std::vector<std::thread> busy;
    for (int t = 0; t < 4; ++t) {
        busy.emplace_back([&stop, &rounds, t] {
            std::vector<std::unique_ptr<char[]>> blocks(64);
            size_t i = 0;
            while (!stop.load()) {
                // Replaces one of 64 blocks per round, freeing the old one, with sizes from 16 to
                // 4111 bytes, so the threads keep entering the allocator in both directions.
                blocks[i % blocks.size()].reset(new char[16 + (i * 37 + size_t(t)) % 4096]);
                QString text = QString::number(qulonglong(i)).repeated(int(i % 50) + 1);
                std::string copy = text.toStdString();
                if (copy.empty()) break;
                ++i;
                ++rounds;
            }
        });
    }
    // The starts begin only once the threads are really allocating; otherwise many could be over
    // before there is any load.
    ASSERT_TRUE(vektest::waitUntil([&] { return rounds.load() > 1000; }));

    // Many starts make a collision with the busy threads likely: mostly "true", every tenth
    // the recorder, whose record shows it ran as asked.
    const int starts = 400;
    std::vector<qint64> pids;
    for (int i = 0; i < starts; ++i) {
        vek::DetachedProgram start;
        start.program = i % 10 == 0 ? spawnRecorder : QStringLiteral("true");
        start.arguments =
            QStringList{dir.filePath(QStringLiteral("record-%1").arg(i)), QString::number(i)};
        qint64 pid = -1;
        QString error;
        EXPECT_TRUE(vek::startDetachedProgram(start, pid, error)) << error.toStdString();
        // Added even after a failed start, so that pids[i] stays the result of start i for the
        // check below.
        pids.push_back(pid);
    }
    // Steps through the same multiples of ten that ran the recorder, 40 of the 400 starts; "true"
    // writes no record to wait for.
    for (int i = 0; i < starts; i += 10) {
        const SpawnRecord got = recordAt(dir.filePath(QStringLiteral("record-%1").arg(i)));
        EXPECT_EQ(got.arguments, QStringList{QString::number(i)}) << i;
        EXPECT_EQ(got.fields.value("pid").toLongLong(), pids[size_t(i)]) << i;
    }
    // The load goes on until the records have been read, and the threads must be joined before the
    // variables they refer to go out of scope.
    stop = true;
    for (std::thread& t : busy) t.join();
    EXPECT_TRUE(allReaped(pids));
}
