// The padded names freeze at the first lookup of a process, so every scenario runs in a child
// process of its own and prints what it saw.
#include "ChildProcess.h"

#include "vek/VekLibraries.h"
#include "vek/VekVersion.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <string>
#include <thread>

namespace {

// Taken while the test program loads, before main: the registry and the version record are
// ready by then.
const QString versionAtLoad = vek::VekVersion::all();
// The callable converts to false while nothing is bound to it. Storing that answer here keeps the
// state at load time; asking again inside a test would only show the state after main began.
const bool libNameBoundAtLoad = static_cast<bool>(vek::VekVersion::getVekLibName);

// Arguments: "add:<id>:<name>", "addnull:<id>" or "get:<id>"; prints "<id>=[<name>]" per get.
VEK_TEST_CHILD(registryScript) {
    // Steps run strictly in argument order. That matters because the first "get" or "via" freezes
    // the padding, so the same "add" gives different results before and after it.
    for (int i = 1; i < argc; ++i) {
        const std::string op = argv[i];
        // Only the first colon splits off the verb: "add:2070:FIND" becomes "add" and "2070:FIND",
        // and the second colon is left for the add branch.
        const auto firstColon = op.find(':');
        const std::string verb = op.substr(0, firstColon);
        const std::string rest = op.substr(firstColon + 1);
        if (verb == "get") {
            const unsigned id = static_cast<unsigned>(std::stoul(rest));
            std::printf("%u=[%s]\n", id, vek::VekLibraries::libNameByIdent(id));
        } else if (verb == "add") {
            // The name is everything after this colon, so "100:KERN" registers KERN under id 100.
            const auto colon = rest.find(':');
            vek::VekLibraries::addLib(static_cast<unsigned>(std::stoul(rest.substr(0, colon))),
                                      rest.substr(colon + 1).c_str());
        } else if (verb == "addnull") {
            vek::VekLibraries::addLib(static_cast<unsigned>(std::stoul(rest)), nullptr);
        } else if (verb == "via") {  // through the version record's bound callable
            const unsigned id = static_cast<unsigned>(std::stoul(rest));
            std::printf("%u=[%s]\n", id, vek::VekVersion::getVekLibName(id));
        }
        // Flushing after each step puts its text out before the next step runs, so it is not left
        // in the buffer if a later step ends the process abruptly.
        std::fflush(stdout);
    }
    return 0;
}

// One child run: the arguments it gets and the pieces of output it must print.
struct RegistryCase {
    const char* what;
    QStringList script;
    QStringList expectedLines;  // in this order in the child's output
};

// Repeats one ASCII letter, so the number of characters is also the number of bytes, which is what
// the length limit of addLib counts.
QString name(int bytes, char c) { return QString(bytes, QLatin1Char(c)); }

TEST(LibraryRegistry, LookupsInAFreshProcess) {
    // The longest name sets the width, and a shorter one is filled with blanks up to an asterisk
    // in the last column. With PLIND the width is 5, so X becomes X, three blanks and the
    // asterisk. With a name of 128 bytes PLIND itself gets 122 blanks and the asterisk: 5 + 122 +
    // 1 = 128.
    const RegistryCase cases[] = {
        {"base rows padded to the longest (PLIND)",
         {"get:100", "get:200", "get:1000"},
         {"100=[BASE*]", "200=[PLIND]", "1000=[PROG*]"}},
        {"the callable bound at load answers the same",
         {"via:100", "via:200"},
         {"100=[BASE*]", "200=[PLIND]"}},
        {"program row added before the first lookup",
         {"add:2070:FIND", "get:2070", "get:100"},
         {"2070=[FIND*]", "100=[BASE*]"}},
        {"short name: blanks, then the asterisk", {"add:7:X", "get:7"}, {"7=[X   *]"}},
        {"unregistered id", {"get:4711"}, {"4711=[UN-KN:4711]"}},
        {"row added after the first lookup is unknown",
         {"get:100", "add:2070:FIND", "get:2070", "get:100"},
         {"100=[BASE*]", "2070=[UN-KN:2070]", "100=[BASE*]"}},
        {"second name for an id is reported and replaces the first",
         {"add:100:KERN", "get:100"},
         {"VekLibraries::addLib 'KERN' already present !", "100=[KERN*]"}},
        {"129 bytes are refused",
         {"add:3000:" + name(129, 'n'), "get:3000", "get:100"},
         {"VekLibraries::addLib, libName.length() > 128 bytes !", "3000=[UN-KN:3000]",
          "100=[BASE*]"}},
        {"128 bytes are accepted and set the width",
         {"add:3001:" + name(128, 'n'), "get:3001", "get:200"},
         {"3001=[" + name(128, 'n') + "]", "200=[PLIND" + name(122, ' ') + "*]"}},
    };
    for (const RegistryCase& c : cases) {
        SCOPED_TRACE(c.what);
        const vektest::ChildResult r = vektest::runChild("registryScript", c.script);
        // A failed child ends the whole test here, because its output would say nothing useful
        // about the remaining lines.
        ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
        const QString out = QString::fromUtf8(r.out);
        // The search position moves past each match. This is what makes the repeated "100=[BASE*]"
        // meaningful: the second one has to be found after the line for 2070, not matched again at
        // the first place.
        int from = 0;
        for (const QString& line : c.expectedLines) {
            const int at = out.indexOf(line, from);
            EXPECT_GE(at, 0) << "missing in order: " << line.toStdString() << "\n"
                             << out.toStdString();
            // After a miss the position stays where it was, so one missing line does not make the
            // following ones fail too.
            if (at >= 0) from = at + line.size();
        }
    }
}

TEST(LibraryRegistry, NullNameStopsTheProcess) {
    const vektest::ChildResult r = vektest::runChild("registryScript", {"addnull:5"});
    EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("libName == NULL")) << r.all().toStdString();
}

// Unknown ids looked up on two threads at once: a miss on one thread must not change the text
// that the other one holds.
VEK_TEST_CHILD(registryMissesOnTwoThreads) {
    // The two promises force one order: the worker looks up 4711, main looks up 4712, and only
    // then does the worker read its pointer. Without them the lookups might not overlap, and a
    // shared buffer could go unnoticed.
    std::promise<void> workerLookedUp;
    std::promise<void> mainLookedUp;
    std::string seenByWorker;
    std::thread worker([&] {
        // The raw pointer is kept on purpose. Copying the text here would hide a later change by
        // the other thread.
        const char* mine = vek::VekLibraries::libNameByIdent(4711);
        workerLookedUp.set_value();
        mainLookedUp.get_future().wait();
        seenByWorker = mine;  // read while this thread's text still exists
    });
    workerLookedUp.get_future().wait();
    const std::string seenByMain = vek::VekLibraries::libNameByIdent(4712);
    mainLookedUp.set_value();
    // Joining first makes it valid to read seenByWorker, which the worker writes without a lock.
    worker.join();
    std::printf("main=[%s] worker=[%s]\n", seenByMain.c_str(), seenByWorker.c_str());
    return 0;
}

TEST(LibraryRegistry, MissTextsArePerThread) {
    const vektest::ChildResult r = vektest::runChild("registryMissesOnTwoThreads");
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    // With one buffer for both threads the worker would show 4712 here as well.
    EXPECT_TRUE(r.all().contains("main=[UN-KN:4712] worker=[UN-KN:4711]")) << r.all().toStdString();
}

TEST(VekVersion, RecordOfThisBuild) {
    EXPECT_EQ(vek::VekVersion::getVersion(), QStringLiteral("1.40.16"));
    EXPECT_DOUBLE_EQ(vek::VekVersion::getVersionNumber(), 1.4016);

    const QString date = vek::VekVersion::getTimestamp_Date();
    const QString time = vek::VekVersion::getTimestamp_Time();
    // The day is padded with a blank, not a zero, as in "Jan  5 2025"; this is the layout of the
    // standard __DATE__ macro.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z][a-z]{2} [ 123][0-9] [0-9]{4}$"))
                    .match(date)
                    .hasMatch())
        << date.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$"))
                    .match(time)
                    .hasMatch())
        << time.toStdString();
    EXPECT_EQ(vek::VekVersion::all(),
              QStringLiteral("vek 1.40.16 ") + date + QLatin1Char(' ') + time);
    EXPECT_EQ(versionAtLoad, vek::VekVersion::all());
    EXPECT_TRUE(libNameBoundAtLoad);

    // The stamp is this build's: a real calendar moment, not in the future.
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Zero stays if no month name matches. QDate then becomes invalid and the isValid check below
    // fails.
    int month = 0;
    for (int i = 0; i < 12; ++i)
        if (date.startsWith(QLatin1String(months[i]))) month = i + 1;
    // For "Jan  5 2025", mid(7) is "2025" and mid(4, 2) is " 5", which has to be trimmed to give
    // 5.
    const QDate day(date.mid(7).toInt(), month, date.mid(4, 2).trimmed().toInt());
    const QDateTime built(day, QTime::fromString(time, QStringLiteral("hh:mm:ss")));
    ASSERT_TRUE(built.isValid()) << date.toStdString() << " " << time.toStdString();
    // The stamp carries no time zone, so a day of slack lets a build made in a zone ahead of this
    // machine pass.
    EXPECT_LE(built, QDateTime::currentDateTime().addDays(1));
    EXPECT_GE(built.date().year(), 2024);
}

}  // namespace
