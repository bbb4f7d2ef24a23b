// Large files load on the pool: the call answers at once, the first page shows before the
// index is ready and the rows below follow, progress reaches 100, the GUI thread keeps
// running, and Escape, a newer load and destruction cancel the build; views of one unchanged
// file share its index; re-wraps of large files run the same way; a sparse file past 2 GiB is
// shown without wrapped positions.
#include "CaptureAppender.h"
#include "TestFiles.h"
#include "vek/XRam.h"
#include "vek/XThreadPool.h"
#include "vek/plind/XTools.h"
#include "vek/plind/viewText/XTextView.h"
#include "vek/plind/viewText/XTextViewModel.h"

#include <QDateTime>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QScrollBar>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>

using vek::find::XRam;
using vek::viewText::XTextView;

namespace {

constexpr int kLines = 500000;  // about 50 MB

// Lines "line N, and some words to make it about one hundred bytes long ...".
QString writeLarge(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray chunk;
    for (int i = 0; i < kLines; ++i) {
        // Each line starts with its own number and ends in a newline, so while nothing is wrapped,
        // row n can be checked by the text "line n,".
        chunk += "line " + QByteArray::number(i) +
                 ", and some words to make it about one hundred bytes long, more or less.....\n";
        // Lines are gathered to a little over 1 MiB per write, which spares half a million small
        // writes.
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    // Whatever is left below the 1 MiB mark; without this write the last lines would be missing
    // and the row counts wrong. The QFile closes on return, so the bytes are out before a view
    // opens the path.
    f.write(chunk);
    return path;
}

// The bytes are written as given, without line-end translation, and the file is closed by the time
// the path is returned.
QString writeSmall(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// A shown viewer with a small text, files above 1 MiB loaded on the pool.
struct LoadingView {
    XTextView view;
    QList<int> progress;
    int loaded = 0;
    int firstPages = 0;
    bool loadedInGuiThread = true;
    LoadingView() {
        // The limit has to be lowered before a test loads its file, as it decides between loading
        // in the call and building on the pool.
        view.setBackgroundLimit(1 << 20);
        // One row of known text: the tests recognise this model by a row count of 1 and its
        // wording.
        view.setText("previous text", true);
        view.resize(400, 300);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        // The listeners are added after the first text is set, so the counters start at zero for
        // the load under test. They capture this, so a LoadingView must stay where it was built
        // and not be copied or moved.
        view.listenerLoadProgress += [this](int p) { progress << p; };
        view.listenerFirstPage += [this](XTextView*) { ++firstPages; };
        view.listenerLoaded += [this](XTextView*) {
            ++loaded;
            // The flag is and-ed up: a single call from another thread turns it false for good.
            loadedInGuiThread = loadedInGuiThread && QThread::currentThread() == qApp->thread();
        };
    }
    // With the pool held, the index stays back and only the first page shows.
    bool loadFirstPage(const QString& path) {
        // If loadFile refuses the path, the && skips the wait. The wait itself runs the event
        // loop, which the first-page notice needs to arrive.
        return view.loadFile(path, false) && QTest::qWaitFor([this]() { return firstPages > 0; });
    }
};

// Every thread of the global pool busy until release(): a build started meanwhile waits.
struct HeldPool {
    std::mutex mutex;
    std::condition_variable releasedChanged;
    bool released = false;
    // Atomic because the pool threads raise it before taking the mutex, while the GUI thread polls
    // it.
    std::atomic<int> running{0};
    HeldPool() {
        const int threads = QThreadPool::globalInstance()->maxThreadCount();
        for (int i = 0; i < threads; ++i) {
            // One blocking job per pool thread. With fewer, a free thread could pick up the build
            // and the first page could no longer be seen on its own.
            vek::XThreadPool::start_function_global([this]() {
                ++running;
                std::unique_lock<std::mutex> lock(mutex);
                // The predicate covers both a spurious wake-up and a release() that came before
                // this job started to wait.
                releasedChanged.wait(lock, [this]() { return released; });
            });
        }
        // Returns once the jobs are really running; a job still queued would leave its thread free
        // for the time being.
        EXPECT_TRUE(QTest::qWaitFor([this, threads]() { return running.load() == threads; }));
    }
    void release() {
        // The flag changes under the mutex, so a job that has just read it as false is already
        // waiting when notify_all() runs and cannot miss it.
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        releasedChanged.notify_all();
    }
    // A second release() after an explicit one changes nothing. The wait is needed because the
    // jobs use this object's mutex and flag, which must not go away under them.
    ~HeldPool() {
        release();
        EXPECT_TRUE(vek::XThreadPool::wait_for_all(120000));
    }
};

}  // namespace

TEST(XTextViewLoading, FirstPageShowsBeforeTheIndexAndTheRowsBelowFollow) {
    QTemporaryDir dir;
    const QString path = writeLarge(dir, "large.txt");
    LoadingView lv;
    // Declared after the view and so destroyed before it: the pool is released and drained while
    // the view still exists, even when an ASSERT leaves the test early.
    HeldPool pool;
    ASSERT_TRUE(lv.loadFirstPage(path));
    // The indexer has not run: the page comes from the head of the file alone.
    vek::viewText::XTextViewModel* page = lv.view.getTextViewModel();
    const int headRows = lv.view.count_lines();
    // The head must hold more than a screenful and less than the whole file; reaching kLines would
    // mean that the index was already in.
    EXPECT_GT(headRows, 100);
    EXPECT_LT(headRows, kLines);
    EXPECT_TRUE(page->stringAtRow(0).startsWith("line 0,"));
    // Rows count from 0 like the numbers in the text, so the last head row must begin with its own
    // row number, not with a piece of another line.
    EXPECT_TRUE(page->stringAtRow(headRows - 1).startsWith(QString("line %1,").arg(headRows - 1)));
    EXPECT_TRUE(lv.view.isLoading());
    EXPECT_EQ(lv.loaded, 0);
    int resets = 0;
    // Connected once the first page is in, so it counts only what the finished index does to the
    // model. A reset there would throw away the reader's scroll position.
    QObject::connect(page, &QAbstractItemModel::modelReset, [&resets]() { ++resets; });
    lv.view.verticalScrollBar()->setValue(40);
    // Read back because the scroll bar may clamp the 40; a value of 0 would make the later
    // comparison pass without proving anything.
    const int scrolled = lv.view.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    pool.release();
    ASSERT_TRUE(QTest::qWaitFor([&lv]() { return lv.loaded > 0; }, 120000));
    EXPECT_EQ(lv.loaded, 1);
    EXPECT_EQ(lv.firstPages, 1);
    // The finished index goes into the same model object, so pointers and connections made on the
    // first page still hold.
    EXPECT_EQ(lv.view.getTextViewModel(), page);
    EXPECT_EQ(lv.view.count_lines(), kLines);
    EXPECT_TRUE(page->stringAtRow(kLines - 1).startsWith("line 499999,"));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(lv.view.verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(lv.progress.last(), 100);
}

TEST(XTextViewLoading, EscapeOnTheFirstPageReturnsToThePreviousModel) {
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    const QString path = writeLarge(dir, "large.txt");
    LoadingView lv;
    {
        // The inner scope matters: the key is pressed while the build cannot start, and the
        // destructor at the closing brace then lets the queued build run and waits for the pool.
        HeldPool pool;
        ASSERT_TRUE(lv.loadFirstPage(path));
        // The first page must have replaced the one-row text, or the return to one row below would
        // prove nothing.
        ASSERT_GT(lv.view.count_lines(), 1);
        QTest::keyClick(&lv.view, Qt::Key_Escape);
        EXPECT_FALSE(lv.view.isLoading());
        EXPECT_EQ(lv.view.count_lines(), 1);
        EXPECT_EQ(lv.view.getTextViewModel()->stringAtRow(0), "previous text");
    }
    // The released pool finds the build given up.
    QApplication::processEvents();
    // No load is reported even though the pool has run since, and -1 as the last progress value
    // stands for the cancelled build.
    EXPECT_EQ(lv.loaded, 0);
    EXPECT_EQ(lv.view.count_lines(), 1);
    EXPECT_EQ(lv.progress.last(), -1);
    log.flush();
    EXPECT_EQ(log->count("indexing '" + path + "' cancelled"), 1);
}

TEST(XTextViewLoading, ViewsOfAnUnchangedFileShareItsIndexAChangedFileGetsItsOwn) {
    QTemporaryDir dir;
    const QString path = writeLarge(dir, "large.txt");
    {
        // Whole seconds: a time set back is the same to the nanosecond.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(1600000000),
                                  QFileDevice::FileModificationTime));
    }
    LoadingView first;
    ASSERT_TRUE(first.view.loadFile(path, false));
    ASSERT_TRUE(QTest::qWaitFor([&first]() { return first.loaded > 0; }, 120000));
    // The address of this vector serves as the index's identity. The first view lives to the end
    // of the test, so the address cannot be reused by a later index.
    const std::vector<vek::XLineInfo>& index = first.view.getTextViewModel()->lineInfos();

    LoadingView second;
    ASSERT_TRUE(second.view.loadFile(path, false));
    // A hit in the shared index is finished within loadFile itself: no build is pending and the
    // loaded notice has already come.
    EXPECT_FALSE(second.view.isLoading());
    EXPECT_EQ(second.loaded, 1);
    EXPECT_EQ(&second.view.getTextViewModel()->lineInfos(), &index);
    EXPECT_EQ(second.view.count_lines(), kLines);

    struct Change {
        const char* name;
        qint64 at;  // where the bytes are written; -1 appends
        QByteArray bytes;
        qint64 secondsLater;
        int lines;
        const char* firstRow;
    };
    const Change changes[] = {
        // As cp -p over it leaves it: only the status-change time tells.
        {"same size and time", 0, "LINE", 0, kLines, "LINE 0,"},
        {"a line more", -1, "one more line\n", 0, kLines + 1, "LINE 0,"},
        {"same size, later", 0, "Line", 10, kLines + 1, "Line 0,"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        {
            // Read here, not from the key under test: a key without it would wait forever.
            const qint64 changed = vektest::statusChangeNs(path);
            ASSERT_NE(changed, -1);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            const QDateTime modified = f.fileTime(QFileDevice::FileModificationTime);
            ASSERT_TRUE(f.seek(c.at < 0 ? f.size() : c.at));
            ASSERT_EQ(f.write(c.bytes), c.bytes.size());
            // The bytes must reach the file before its time is set; a later write-out of the
            // buffer would move the modification time again.
            ASSERT_TRUE(f.flush());
            // With secondsLater at 0 the old time is put back, so a key made of size and
            // modification time alone could not tell the first change.
            ASSERT_TRUE(
                f.setFileTime(modified.addSecs(c.secondsLater), QFileDevice::FileModificationTime));
            // File systems may step the status-change time coarsely, so the same file time is set
            // again until the new value differs from the one read before the write.
            ASSERT_TRUE(vektest::touchUntilStatusChanges(path, changed, [&] {
                return f.setFileTime(modified.addSecs(c.secondsLater),
                                     QFileDevice::FileModificationTime);
            }));
        }
        LoadingView other;
        ASSERT_TRUE(other.view.loadFile(path, false));
        // Still loading right after the call means that no stored index was taken for the changed
        // file.
        EXPECT_TRUE(other.view.isLoading());
        ASSERT_TRUE(QTest::qWaitFor([&other]() { return other.loaded > 0; }, 120000));
        EXPECT_NE(&other.view.getTextViewModel()->lineInfos(), &index);
        EXPECT_EQ(other.view.count_lines(), c.lines);
        EXPECT_TRUE(other.view.getTextViewModel()->stringAtRow(0).startsWith(c.firstRow));
    }
}

TEST(XTextViewLoading, LargeFileLoadsOnThePoolWhileTheGuiThreadRuns) {
    QTemporaryDir dir;
    const QString path = writeLarge(dir, "large.txt");
    LoadingView lv;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks]() { ++ticks; });
    // The timer fires only while the GUI thread runs its event loop, so its ticks show whether the
    // build holds that thread up.
    timer.start(10);
    ASSERT_TRUE(lv.view.loadFile(path, true));
    EXPECT_TRUE(lv.view.isLoading());
    EXPECT_EQ(lv.view.count_lines(), 1);  // the previous model stays meanwhile
    EXPECT_EQ(lv.loaded, 0);
    ASSERT_TRUE(QTest::qWaitFor([&lv]() { return lv.loaded > 0; }, 120000));
    // Copied before the extra wait below, whose ticks must not count towards the build.
    const int ticksDuringBuild = ticks;
    // Time for a second loaded notice or a late progress value to turn up before the counts are
    // checked.
    QTest::qWait(50);
    EXPECT_FALSE(lv.view.isLoading());
    EXPECT_EQ(lv.loaded, 1);
    EXPECT_TRUE(lv.loadedInGuiThread);
    EXPECT_GE(ticksDuringBuild, 3);
    ASSERT_FALSE(lv.progress.isEmpty());
    EXPECT_EQ(lv.progress.last(), 100);
    EXPECT_EQ(lv.progress.count(100), 1);
    // Progress must not fall back; together with a single 100 in last place this leaves no report
    // after the end.
    EXPECT_TRUE(std::is_sorted(lv.progress.begin(), lv.progress.end()));
    EXPECT_EQ(lv.view.count_lines(), kLines);
    EXPECT_TRUE(lv.view.getTextViewModel()->stringAtRow(kLines - 1).startsWith("line 499999,"));
}

TEST(XTextViewLoading, EscapeCancelsAndKeepsThePreviousModel) {
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    const QString path = writeLarge(dir, "large.txt");
    LoadingView lv;
    ASSERT_TRUE(lv.view.loadFile(path, false));
    ASSERT_TRUE(lv.view.isLoading());
    // Unlike the first-page test, the pool is free here, so the key may meet a build that is
    // already under way.
    QTest::keyClick(&lv.view, Qt::Key_Escape);
    EXPECT_FALSE(lv.view.isLoading());
    // Long enough for a hand-over from the build to be delivered, were one still to come; it would
    // replace the one-row text.
    QTest::qWait(200);
    EXPECT_EQ(lv.loaded, 0);
    EXPECT_EQ(lv.view.count_lines(), 1);
    EXPECT_EQ(lv.view.getTextViewModel()->stringAtRow(0), "previous text");
    ASSERT_FALSE(lv.progress.isEmpty());
    EXPECT_EQ(lv.progress.last(), -1);
    log.flush();
    EXPECT_EQ(log->count("indexing '" + path + "' cancelled"), 1);
}

TEST(XTextViewLoading, ANewerLoadCancelsTheRunningOne) {
    QTemporaryDir dir;
    const QString large = writeLarge(dir, "large.txt");
    const QString small = writeSmall(dir, "small.txt", "one\ntwo\nthree\n");
    LoadingView lv;
    ASSERT_TRUE(lv.view.loadFile(large, false));
    // The small file lies below the 1 MiB limit and loads within the call, so its three rows are
    // there before the large build could hand over anything.
    ASSERT_TRUE(lv.view.loadFile(small, false));
    EXPECT_FALSE(lv.view.isLoading());
    EXPECT_EQ(lv.view.count_lines(), 3);
    QTest::qWait(300);
    EXPECT_EQ(lv.view.count_lines(), 3);
    // The one loaded notice belongs to the small file; the large one leaves a single -1 in the
    // progress instead.
    EXPECT_EQ(lv.loaded, 1);
    EXPECT_EQ(lv.progress.count(-1), 1);
}

TEST(XTextViewLoading, DestroyingTheViewMidBuildIsClean) {
    QTemporaryDir dir;
    const QString path = writeLarge(dir, "large.txt");
    // A delay of 0 destroys the view right after the build was queued, 30 ms gives the build time
    // to get going.
    for (int delayMs : {0, 30}) {
        auto view = std::make_unique<XTextView>();
        view->setBackgroundLimit(1 << 20);
        ASSERT_TRUE(view->loadFile(path, false));
        QTest::qWait(delayMs);
        view.reset();
    }
    // Hand-overs posted by the cancelled builds find no view.
    QTest::qWait(200);
}

TEST(XTextViewLoading, LargeFilesReWrapOnThePool) {
    QTemporaryDir dir;
    const QString path = writeLarge(dir, "large.txt");
    LoadingView lv;
    ASSERT_TRUE(lv.view.loadFile(path, false));
    ASSERT_TRUE(QTest::qWaitFor([&lv]() { return lv.loaded > 0; }, 120000));
    int resets = 0;
    // Added after the load is done, so only re-wraps are counted.
    lv.view.listenerReset += [&resets](XTextView*) { ++resets; };
    lv.view.setWrap(true);
    EXPECT_TRUE(lv.view.isLoading());
    EXPECT_EQ(lv.view.count_lines(), kLines);  // unwrapped until the new index is in
    ASSERT_TRUE(QTest::qWaitFor([&resets]() { return resets > 0; }, 120000));
    // The lines are too wide for the 400-pixel view, so wrapping must give more rows than the file
    // has lines.
    EXPECT_GT(lv.view.count_lines(), kLines);
    // A resize re-wraps once the size settles.
    resets = 0;
    // Events are processed between the two sizes so that each resize reaches the view, yet both
    // together may cause one re-wrap only. The 300 ms wait after it would show a second.
    lv.view.resize(300, 300);
    QApplication::processEvents();
    lv.view.resize(250, 300);
    ASSERT_TRUE(QTest::qWaitFor([&resets]() { return resets > 0; }, 120000));
    QTest::qWait(300);
    EXPECT_EQ(resets, 1);
}

TEST(XTextViewLoading, SparseFilePastTwoGiBIsShownWithoutWrappedPositions) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sparse.bin");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 2^31 + 4096 bytes, just past what a signed 32-bit position can hold. Growing the file by
        // resize() leaves a hole on file systems that support it, so the test needn't write 2 GiB.
        ASSERT_TRUE(f.resize((qint64(1) << 31) + 4096));
        ASSERT_TRUE(f.seek(f.size()));
        f.write("tail line one\ntail line two\n");
    }
    LoadingView lv;
    // Goes back from the fixture's 1 MiB to the viewer's own limit.
    lv.view.setBackgroundLimit(XTextView::BACKGROUND_LIMIT);
    ASSERT_TRUE(lv.view.loadFile(path, false));
    ASSERT_TRUE(QTest::qWaitFor([&lv]() { return lv.loaded > 0; }, 240000));
    vek::viewText::XTextViewModel* model = lv.view.getTextViewModel();
    const int rows = model->rowCount();
    // The zeros hold no newline, so the rows come from cutting: at 64 KiB a row, 2^31 bytes make
    // 32768 of them.
    ASSERT_GT(rows, 30000);
    EXPECT_GT(model->lineInfoAt(static_cast<unsigned int>(rows - 1)).posMemory,
              static_cast<std::uint64_t>(INT_MAX));
    // The count is an int; -1 says that it cannot be given, where a plain conversion would wrap
    // round.
    EXPECT_EQ(model->bytesCount(), -1);
    // Marks near the end of the signed range paint without trouble; the last rows cannot be
    // addressed by a mark, a selection or the mouse.
    lv.view.renderer.layersSearch.add_layer(1, false);
    XRam near;
    near.start = INT_MAX - 100;
    // The largest end a signed 32-bit mark can have; painting must cope with it without stepping
    // past the range.
    near.end = INT_MAX;
    lv.view.renderer.layersSearch.layer_by_ID(1).add_mark(near);
    lv.view.scrollToRam(near);
    lv.view.viewport()->repaint();
    lv.view.scrollToRow(rows - 1);
    lv.view.viewport()->repaint();
    XRam viewport;
    lv.view.calc_mark_viewport(model, viewport);
    // Makes sure that the view really stands at the far end; the invalid viewport range below
    // would otherwise say nothing about rows past INT_MAX.
    EXPECT_GT(lv.view.rowAt(QPoint(5, 5)), 30000);
    EXPECT_FALSE(viewport.isValid());
    const QRect last = lv.view.visualRect(model->index(rows - 1, 0));
    // A hand-made move over the middle of the last row: the row is on screen, but its position
    // doesn't fit, so the lookup must answer -1 and not a wrapped number.
    QMouseEvent move(QEvent::MouseMove, last.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QChar ch;
    EXPECT_EQ(lv.view.ram_pos_from_mouse(vek::XMouseEvent(&lv.view, &move), ch), -1);
}
