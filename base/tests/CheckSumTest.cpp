// Checksum jobs over real files: digests against the system's own tools, cancel and a file
// cut short from another thread, the error states and the set-ups of the properties window.
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "FindTestLog.h"
#include "TestFiles.h"
#include "vek/CheckSum.h"
#include "vek/QtConversions.h"
#include "vek/XAtomic.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

using vek::CheckSum;
using vek::XAtomic;
using ALGO = vek::CheckSum::ALGO;
using ERR = vek::CheckSum::ERR;
using findtest::countLines;
using findtest::loggedLines;
using vektest::writeFile;

namespace {

// Bytes that are not a repeating pattern of any block size the job might use.
QByteArray pseudoRandomBytes(int size, unsigned seed) {
    // The same seed gives the same bytes in each run. Bits 16 to 23 of the state are used because
    // the low bits of such a generator repeat after a few steps; the unsigned arithmetic wraps by
    // definition.
    QByteArray bytes(size, '\0');
    unsigned x = seed;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(x >> 16);
    }
    return bytes;
}

// The lower-case hex digest that a coreutils tool prints first.
QString toolDigest(const QString& tool, const QString& path) {
    const vektest::ChildResult r = vektest::runProcess(tool, {path});
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    // The tools print the digest, blanks and then the path, so the text before the first blank is
    // the digest.
    return QString::fromLatin1(r.out).section(QLatin1Char(' '), 0, 0).trimmed();
}

// Runs calc on a thread of its own and keeps the two atomics it shares.
struct Runner {
    // Held by reference, so the job must outlive the runner. The two atomics are how the threads
    // talk while calc runs: run goes down to cancel or at the end, percent reports the progress.
    CheckSum& job;
    XAtomic<bool> run{false};
    XAtomic<int> percent{0};
    std::thread thread;

    explicit Runner(CheckSum& j) : job(j) {
        // Raised before the thread starts. Otherwise waitForPercent could see false before calc
        // has begun and take the job for ended.
        run = true;
        thread = std::thread([this] { job.calc(run, percent); });
    }
    // A failed ASSERT leaves the test early, and destroying a std::thread that is still joinable
    // would terminate the program. After an explicit join there is nothing left to do here.
    ~Runner() {
        if (thread.joinable()) thread.join();
    }
    // Waits until calc reports at least the percent; false when it ended before.
    bool waitForPercent(int atLeast) {
        while (percent.get() < atLeast) {
            // The percent is read again because calc may have raised it and ended between the two
            // reads. After a cancel it is -1, which gives false.
            if (!run.get()) return percent.get() >= atLeast;
            QThread::msleep(1);
        }
        return true;
    }
    void join() { thread.join(); }
};

// Debug mode for one test: the job sleeps at each tenth, so another thread can step in.
struct DebugMode {
    // The switch is static and so holds for each job in the process. The destructor turns it off
    // even when an ASSERT leaves the test early, so later tests are not slowed down.
    DebugMode() { CheckSum::setDebug(true); }
    ~DebugMode() { CheckSum::setDebug(false); }
};

}  // namespace

TEST(CheckSum, DigestsMatchTheSystemTools) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Several 64 KiB blocks and a short last one.
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    writeFile(path, pseudoRandomBytes(5 * 65536 + 123, 7));

    struct Case {
        ALGO algo;
        const char* tool;
        int bytes;
        const char* name;
    };
    const Case cases[] = {{ALGO::MD5, "md5sum", 16, "MD5"},
                          {ALGO::SHA1, "sha1sum", 20, "SHA1"},
                          {ALGO::SHA256, "sha256sum", 32, "SHA256"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString expected = toolDigest(QString::fromLatin1(c.tool), path);
        // Two hex digits per byte. The ASSERT stops the test when the tool gave no usable digest,
        // so nothing is compared with an empty text.
        ASSERT_EQ(expected.size(), 2 * c.bytes);

        CheckSum job(QFileInfo(path), c.algo);
        // A job that is set up but not yet run already reports STILL_CALCULATING; calc changes
        // this to its result.
        EXPECT_EQ(job.get_error(), ERR::STILL_CALCULATING);
        XAtomic<bool> run(true);
        XAtomic<int> percent(0);
        job.calc(run, percent);
        EXPECT_EQ(percent.get(), 100);
        EXPECT_FALSE(run.get());
        EXPECT_EQ(job.get_error(), ERR::NO_ERROR);
        EXPECT_TRUE(job.isValid());
        EXPECT_EQ(job.get_checksum().size(), c.bytes);
        EXPECT_EQ(job.toString(false), expected.toUpper());
        QString spaced = job.toString(true);
        // Two digits per byte and a blank between bytes: 16 bytes give 47 characters. The length
        // is checked first because remove below changes the string in place.
        EXPECT_EQ(spaced.size(), 3 * c.bytes - 1);
        EXPECT_EQ(spaced.remove(QLatin1Char(' ')), expected.toUpper());
        // The time differs from run to run, so the pattern accepts any text without blanks there
        // and fixes everything else. The inserted digest holds only hex digits and blanks, which
        // need no escaping.
        const QRegularExpression full(QStringLiteral("^%1 \\[%2\\] = \\{%3\\} in \\S+ sec$")
                                          .arg(QLatin1String(c.name))
                                          .arg(c.bytes)
                                          .arg(job.toString(true)));
        EXPECT_TRUE(full.match(job.toStringFull(true)).hasMatch())
            << job.toStringFull(true).toStdString();

        // The static call does set-up and hashing in one step. It must agree with the job for both
        // forms of its argument, a path and a QFileInfo.
        const CheckSum direct = CheckSum::get_checksum(path, c.algo);
        EXPECT_EQ(direct.get_error(), ERR::NO_ERROR);
        EXPECT_EQ(direct.get_algo(), c.algo);
        EXPECT_EQ(direct.toString(false), expected.toUpper());
        EXPECT_EQ(CheckSum::get_checksum(QFileInfo(path), c.algo).get_checksum(),
                  job.get_checksum());
    }
}

// The text is 44 bytes, far less than one block. The shown form has 32 * 3 - 1 = 95 characters.
TEST(CheckSum, Sha256OfAFileAsTheWindowShowsIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    writeFile(path, "The quick brown fox jumps over the lazy dog\n");
    CheckSum job(QFileInfo(path), ALGO::SHA256);
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);
    job.calc(run, percent);
    EXPECT_EQ(percent.get(), 100);
    EXPECT_EQ(job.get_checksum().size(), 32);
    EXPECT_EQ(job.toString(true).size(), 95);
    EXPECT_EQ(job.toString(false).toLower(), toolDigest(QStringLiteral("sha256sum"), path));
}

TEST(CheckSum, EmptyFileGivesTheDigestOfNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("empty"));
    writeFile(path, QByteArray());
    CheckSum job(QFileInfo(path), ALGO::MD5);
    XAtomic<bool> run(true);
    // Starts at an odd value so that the 100 below must come from calc. An empty file has no
    // blocks that could move the percent and no length to divide by, yet the job must still end as
    // complete.
    XAtomic<int> percent(-5);
    job.calc(run, percent);
    EXPECT_EQ(job.get_error(), ERR::NO_ERROR);
    EXPECT_EQ(percent.get(), 100);
    EXPECT_EQ(job.toString(false), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(CheckSum::get_checksum(path, ALGO::MD5).toString(false),
              QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
}

// Walks one job through a cancel, a refused second run and a reset. A digest that has taken in
// part of a file cannot be used for a new start, so only reset may open the way again.
TEST(CheckSum, CancelFromAnotherThreadThenNoHashingWithoutReset) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    // Forty blocks with a sleep at each tenth leave the other thread time to cancel between 10
    // percent and the end.
    writeFile(path, pseudoRandomBytes(40 * 65536, 3));
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    DebugMode debug;

    CheckSum job(QFileInfo(path), ALGO::SHA256);
    {
        Runner runner(job);
        ASSERT_TRUE(runner.waitForPercent(10));
        // Clearing run is the whole cancel request. calc answers it with percent -1, which tells a
        // cancelled job from one that ended at 100.
        runner.run = false;  // the window's cancel
        runner.join();
        EXPECT_EQ(runner.percent.get(), -1);
        EXPECT_FALSE(runner.run.get());
    }
    EXPECT_EQ(job.get_error(), ERR::CANCELLED);
    EXPECT_TRUE(job.is_cancelled());
    // Both texts give the name of the error in place of a digest, so a partial result cannot be
    // taken for a checksum.
    EXPECT_EQ(job.toString(true), QStringLiteral("err:CANCELLED"));
    EXPECT_EQ(job.toStringFull(true), QStringLiteral("err:CANCELLED"));
    EXPECT_TRUE(job.get_checksum().isEmpty());

    // Without reset the job refuses to hash on top of the cancelled state.
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);
    // The refused call clears run but leaves percent at 0, so the -1 of a cancel is not reported a
    // second time.
    job.calc(run, percent);
    EXPECT_EQ(job.get_error(), ERR::CANCELLED);
    EXPECT_FALSE(run.get());
    EXPECT_EQ(percent.get(), 0);
    EXPECT_TRUE(job.get_checksum().isEmpty());

    // reset starts a fresh digest: the full file's checksum, not one over the cancelled part.
    CheckSum::setDebug(false);
    job.reset();
    EXPECT_EQ(job.get_error(), ERR::NO_ERROR);
    // run is still false from the refused call, and the job nevertheless reaches 100. So calc does
    // not take a false value at its start as a cancel; only clearing run after the start counts.
    job.calc(run, percent);
    EXPECT_EQ(percent.get(), 100);
    EXPECT_EQ(job.toString(false).toLower(), toolDigest(QStringLiteral("sha256sum"), path));

    const auto lines = loggedLines(log);
    EXPECT_EQ(countLines(lines, vek::LOG_DEBUG,
                         QStringLiteral("CheckSum::calc, cancelled, percent == -1")),
              1);
    EXPECT_EQ(
        countLines(lines, vek::LOG_DEBUG,
                   QStringLiteral("CheckSum::calc, err != ERR::STILL_CALCULATING, err:CANCELLED")),
        1);
    // At least one line and not an exact list, because how far the job gets before it sees the
    // cancel depends on timing.
    EXPECT_GE(countLines(lines, vek::LOG_DEBUG, QStringLiteral("CheckSum::calc, step:10")), 1);
}

// Shortens the file while calc is in the middle of it, once to nothing and once to half. The job
// must end with CALCULATION and without a digest, not with a checksum over the part it could read.
TEST(CheckSum, FileCutShortDuringCalcEndsTheJobWithAnError) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    DebugMode debug;
    const int size = 64 * 65536;
    for (const qint64 cut : {qint64(0), qint64(size / 2)}) {
        SCOPED_TRACE(cut);
        const QString path = dir.filePath(QStringLiteral("shrinking%1.bin").arg(cut));
        writeFile(path, pseudoRandomBytes(size, 11));
        CheckSum job(QFileInfo(path), ALGO::MD5);
        Runner runner(job);
        // The cut must come after calc has started on the file; a file shortened earlier would
        // just be a smaller file and hash without error. At 10 percent even the cut at half lies
        // ahead of the reader.
        ASSERT_TRUE(runner.waitForPercent(10));
        ASSERT_TRUE(QFile::resize(path, cut));
        runner.join();
        EXPECT_EQ(job.get_error(), ERR::CALCULATION);
        EXPECT_EQ(job.toString(false), QStringLiteral("err:CALCULATION"));
        EXPECT_FALSE(runner.run.get());
        EXPECT_TRUE(job.get_checksum().isEmpty());
        const QString line =
            QStringLiteral("CheckSum::calc, <<<%1>>> cannot be read any more (file shrunk?)")
                .arg(QFileInfo(path).absoluteFilePath());
        EXPECT_EQ(countLines(loggedLines(log), vek::LOG_ERROR, line), 1);
        // Cleared for the second round, so its count starts from an empty log.
        log->clear();
    }
}

TEST(CheckSum, JobsThatCannotRun) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);

    // A job without file and algorithm has no error but is not valid either, so NO_ERROR alone
    // does not mean that a checksum is there.
    CheckSum fresh;
    EXPECT_EQ(fresh.get_error(), ERR::NO_ERROR);
    EXPECT_EQ(fresh.get_algo(), ALGO::NOT_DEFINED);
    EXPECT_FALSE(fresh.isValid());
    EXPECT_EQ(fresh.get_elapsed_time(), 0u);
    fresh.calc(run, percent);
    EXPECT_EQ(fresh.get_error(), ERR::ALGO_NO_DEFINED);
    EXPECT_FALSE(run.get());
    EXPECT_EQ(fresh.toString(true), QStringLiteral("err:ALGO_NO_DEFINED"));
    EXPECT_EQ(countLines(loggedLines(log), vek::LOG_ERROR,
                         QStringLiteral("CheckSum::calc, pHash == nullptr")),
              1);
    log->clear();

    // Only regular files: a FIFO and a folder are refused at once, naming the path.
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(vektest::makeFifo(fifo));
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    // calc reports FILE_OPEN for all three paths, the missing one included, and leaves percent at
    // 0.
    for (const QString& path : {fifo, dir.path(), missing}) {
        SCOPED_TRACE(path.toStdString());
        CheckSum job(QFileInfo(path), ALGO::SHA1);
        run = false;
        percent = 0;
        job.calc(run, percent);
        EXPECT_EQ(job.get_error(), ERR::FILE_OPEN);
        EXPECT_EQ(job.toString(false), QStringLiteral("err:FILE_OPEN"));
        EXPECT_FALSE(run.get());
        EXPECT_EQ(percent.get(), 0);
        const QString line = QStringLiteral("CheckSum::calc, problems mapping file <<<%1>>>")
                                 .arg(QFileInfo(path).absoluteFilePath());
        EXPECT_EQ(countLines(loggedLines(log), vek::LOG_ERROR, line), 1);
        log->clear();
    }

    // The static call tells a missing file, FILE_NOT_EXIST, from one that is there but cannot be
    // used, FILE_OPEN. The equal start and end times show that no work was timed.
    const CheckSum gone = CheckSum::get_checksum(missing, ALGO::SHA256);
    EXPECT_EQ(gone.get_error(), ERR::FILE_NOT_EXIST);
    EXPECT_TRUE(gone.get_checksum().isEmpty());
    EXPECT_EQ(gone.get_start_time(), gone.get_end_time());
    EXPECT_EQ(gone.toString(false), QStringLiteral("err:FILE_NOT_EXIST"));
    EXPECT_EQ(CheckSum::get_checksum(fifo, ALGO::MD5).get_error(), ERR::FILE_OPEN);
    EXPECT_EQ(CheckSum::get_checksum(dir.path(), ALGO::MD5).get_error(), ERR::FILE_OPEN);
    // No algorithm: nothing computed and no error.
    const CheckSum none = CheckSum::get_checksum(missing, ALGO::NOT_DEFINED);
    EXPECT_EQ(none.get_error(), ERR::NO_ERROR);
    EXPECT_TRUE(none.get_checksum().isEmpty());

    const auto lines = loggedLines(log);
    EXPECT_EQ(
        countLines(lines, vek::LOG_ERROR,
                   QStringLiteral("CheckSum::get_checksum, problems with File <<<%1>>> exist ?")
                       .arg(missing)),
        1);
    EXPECT_EQ(
        countLines(lines, vek::LOG_ERROR,
                   QStringLiteral("CheckSum::get_checksum, problems with open <<<%1>>>").arg(fifo)),
        1);
}

TEST(CheckSum, UndefinedAlgorithmAtSetUp) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    writeFile(path, "abc");
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);

    // Hashed as MD5, but shown as no checksum since the algorithm stays undefined.
    CheckSum job(QFileInfo(path), ALGO::NOT_DEFINED);
    job.calc(run, percent);
    EXPECT_EQ(percent.get(), 100);
    EXPECT_EQ(job.get_error(), ERR::NO_ERROR);
    EXPECT_EQ(job.get_algo(), ALGO::NOT_DEFINED);
    EXPECT_EQ(job.get_checksum().toHex(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(job.toString(false), QStringLiteral("err:NO_ERROR"));
    EXPECT_FALSE(job.isValid());

    // set_file with no algorithm keeps no hash object: calc has nothing to work with.
    CheckSum plain;
    plain.set_file(QFileInfo(path));
    EXPECT_EQ(plain.get_file().absoluteFilePath(), QFileInfo(path).absoluteFilePath());
    plain.calc(run, percent);
    EXPECT_EQ(plain.get_error(), ERR::ALGO_NO_DEFINED);

    // set_algo takes effect with the next set_file.
    plain.set_algo(ALGO::SHA1);
    plain.set_file(QFileInfo(path));
    plain.calc(run, percent);
    EXPECT_EQ(plain.toString(false), QStringLiteral("A9993E364706816ABA3E25717850C26C9CD0D89D"));

    const auto lines = loggedLines(log);
    // The two set-ups without an algorithm log different messages, one each. The later set_file
    // with SHA1 must not add to the second count.
    EXPECT_EQ(countLines(lines, vek::LOG_ERROR,
                         QStringLiteral("CheckSum::map_algo, algo ???? - set to MD5")),
              1);
    EXPECT_EQ(countLines(lines, vek::LOG_ERROR,
                         QStringLiteral("CheckSum::set_file, algo == ALGO::NOT_DEFINED")),
              1);
}

// First replaces a set-up before any run, then tries to change a job from outside while its calc
// works on another thread. Both the result and the log lines are checked.
TEST(CheckSum, WindowSetsUpEveryFileAndIsRefusedWhileCalcRuns) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("first.bin"));
    const QString second = dir.filePath(QStringLiteral("second.bin"));
    writeFile(first, pseudoRandomBytes(20 * 65536, 5));
    writeFile(second, "second file");
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());

    // Set up for a file that is never calculated, then for the next one: the job follows.
    CheckSum job;
    job.set_algo(ALGO::MD5);
    job.set_file(QFileInfo(first));
    // The second file replaces the first, although the first was never hashed. The digest after
    // calc must be that of the second file.
    job.set_file(QFileInfo(second));
    EXPECT_EQ(job.get_error(), ERR::STILL_CALCULATING);
    job.reset();
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);
    job.calc(run, percent);
    EXPECT_EQ(job.toString(false).toLower(), toolDigest(QStringLiteral("md5sum"), second));

    // While calc runs, a set-up must not touch the job; the running calc finishes its file.
    job.set_file(QFileInfo(first));
    {
        DebugMode debug;
        Runner runner(job);
        // Makes sure that calc is really running before the calls below; the sleeps of debug mode
        // keep it running while they are made.
        ASSERT_TRUE(runner.waitForPercent(10));
        job.set_file_algo(QFileInfo(second), ALGO::SHA256);
        job.set_file(QFileInfo(second));
        job.reset();
        // Assignment to the running job is refused like the set-ups, so the job keeps its file,
        // algorithm and hash state.
        job = CheckSum();
        const CheckSum snapshot(job);  // stays a fresh job: nothing is read from a running one
        EXPECT_EQ(snapshot.get_algo(), ALGO::NOT_DEFINED);
        EXPECT_TRUE(snapshot.get_file().filePath().isEmpty());
        runner.join();
        EXPECT_EQ(runner.percent.get(), 100);
    }
    EXPECT_EQ(job.get_error(), ERR::NO_ERROR);
    EXPECT_EQ(job.get_algo(), ALGO::MD5);
    EXPECT_EQ(job.get_file().absoluteFilePath(), QFileInfo(first).absoluteFilePath());
    EXPECT_EQ(job.toString(false).toLower(), toolDigest(QStringLiteral("md5sum"), first));

    const auto lines = loggedLines(log);
    int refused = 0;
    for (const auto& line : lines)
        if (line.level == vek::LOG_ERROR &&
            line.text.contains(QStringLiteral("calc still runs - refused")))
            ++refused;
    // One refusal for each of set_file_algo, set_file, reset, the assignment and the copy made
    // from the running job.
    EXPECT_EQ(refused, 5);
    // Only the set-up over a job set up and never calculated says so.
    EXPECT_EQ(countLines(lines, vek::LOG_ERROR,
                         QStringLiteral("CheckSum::set_file_algo, <<<%1>>> err == ERR::UNFINIHED")
                             .arg(vek::qt::toString(QFileInfo(second)))),
              1);
}

TEST(CheckSum, CopiesHashOnTheirOwn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("c.bin"));
    writeFile(path, pseudoRandomBytes(3 * 65536 + 1, 9));
    const QString expected = toolDigest(QStringLiteral("sha1sum"), path).toUpper();
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);

    CheckSum original(QFileInfo(path), ALGO::SHA1);
    // Copied before any hashing. If copies shared one hash object, the second calc would go on
    // from the state of the first and give another digest.
    CheckSum copy(original);
    CheckSum assigned;
    assigned = original;
    // The three runs use the same two atomics one after the other; run is left false by the first
    // calc and does not stop the next ones.
    for (CheckSum* job : {&original, &copy, &assigned}) {
        job->calc(run, percent);
        EXPECT_EQ(job->toString(false), expected);
    }
    // A finished job's copy shows the same result; each frees its own hash object.
    CheckSum finished(original);
    // The full text contains the elapsed time, so the copy must carry the times along with the
    // digest.
    EXPECT_EQ(finished.toStringFull(false), original.toStringFull(false));
    // Assigning a fresh job over a finished one removes its algorithm and result, so nothing of
    // the old checksum is shown.
    finished = CheckSum();
    EXPECT_EQ(finished.get_algo(), ALGO::NOT_DEFINED);
    EXPECT_EQ(finished.toString(false), QStringLiteral("err:NO_ERROR"));
}

// A value outside the enum gives a fixed text and no failure, as 9 does for the algorithms.
TEST(CheckSum, NameTexts) {
    struct AlgoCase {
        ALGO algo;
        const char* text;
    };
    for (const AlgoCase& c :
         {AlgoCase{ALGO::NOT_DEFINED, "NOT_DEFINED"}, AlgoCase{ALGO::MD5, "MD5"},
          AlgoCase{ALGO::SHA1, "SHA1"}, AlgoCase{ALGO::SHA256, "SHA256"},
          AlgoCase{static_cast<ALGO>(9), "unknown-algo"}})
        EXPECT_EQ(CheckSum::algo_to_string(c.algo), QLatin1String(c.text));
    const char* errors[] = {"NO_ERROR",    "ALGO_NO_DEFINED", "STILL_CALCULATING",
                            "CANCELLED",   "FILE_NOT_EXIST",  "FILE_OPEN",
                            "CALCULATION", "unknown-err"};
    // The index is cast to ERR, so this also fixes the numbers 0 to 6 of the enumerators. A new
    // value put between them shifts the names and breaks the row; 7 must stay unknown.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(CheckSum::err_to_string(static_cast<ERR>(i)), QLatin1String(errors[i]));
}

TEST(CheckSum, FileBeyondFourGiBIsHashedToItsEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sparse.bin"));
    // Mostly a hole: no disk space, but every byte position counts.
    const qint64 size = (qint64(1) << 32) + 2 * 65536 + 5;
    const QByteArray tail("end of a big file");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is first grown to just before the tail, then the 17 bytes are written at the
        // end. They spread over the last full block and the 5 bytes behind it, so leaving out
        // either part changes the digest.
        ASSERT_TRUE(file.resize(size - tail.size()));
        ASSERT_TRUE(file.seek(size - tail.size()));
        ASSERT_EQ(file.write(tail), tail.size());
    }
    // Checked after the inner scope has closed the file, when the written tail has reached it.
    ASSERT_EQ(QFileInfo(path).size(), size);

    CheckSum job(QFileInfo(path), ALGO::MD5);
    XAtomic<bool> run(true);
    XAtomic<int> percent(0);
    job.calc(run, percent);
    EXPECT_EQ(job.get_error(), ERR::NO_ERROR);
    EXPECT_EQ(percent.get(), 100);
    // MD5 of the zeros and the tail, computed once with another MD5 implementation.
    EXPECT_EQ(job.get_checksum().toHex(), QByteArray("462f12c16b60319c89f3409751f11e0e"));
}

// Fixes the log lines of one complete run and their order. The numbers follow from the size: 70000
// bytes are one block of 65536 and one of 4464, and after the first 65536 * 100 / 70000 gives 93
// with the fraction dropped.
TEST(CheckSum, DebugTraceOfARun) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("trace.bin"));
    writeFile(path, QByteArray(70000, 'x'));  // one full block and a short one
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    CheckSum job(QFileInfo(path), ALGO::SHA1);
    {
        DebugMode debug;
        XAtomic<bool> run(true);
        XAtomic<int> percent(0);
        job.calc(run, percent);
    }
    // The digest of the job goes into one of the expected lines below, so the comparison makes
    // sense only for a valid result.
    ASSERT_TRUE(job.isValid());
    const QString info = vek::qt::toString(QFileInfo(path));
    // The last number of each entry is the space of the line: the step lines stand 4 deeper than
    // the others.
    vektest::expectLinesInOrder(
        log,
        {
            {vek::LOG_DEBUG,
             QStringLiteral("CheckSum::calc, <<<%1>>>, algo:SHA1, len:70.000").arg(info), 0},
            {vek::LOG_DEBUG, QStringLiteral("CheckSum::calc, step:93"), 4},
            {vek::LOG_DEBUG, QStringLiteral("CheckSum::calc, step:100"), 4},
            {vek::LOG_DEBUG, QStringLiteral("CheckSum::calc, atomicRun:true"), 0},
            {vek::LOG_DEBUG, QStringLiteral("CheckSum::calc, countBlocks:2"), 0},
            {vek::LOG_DEBUG, QStringLiteral("CheckSum::calc, crc:") + job.toString(true), 0},
            {vek::LOG_DEBUG, QStringLiteral("CheckSum::~calc, err:NO_ERROR"), 0},
        },
        true);
}
