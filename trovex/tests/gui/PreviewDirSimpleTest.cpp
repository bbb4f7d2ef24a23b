// The simple folder preview over real folders: the one-level page, the recursive count on the
// pool with its cancel, link loops, and closing the preview while it counts.
#include "AppKernel.h"

#include "dir/PreviewDirSimple.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XTools.h"

#include "LoggedTest.h"
#include "OpenWitness.h"
#include "Unprivileged.h"
#include "QtPrint.h"
#include "Screens.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using trovex::PreviewDirSimple;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Works on the preview alone, without a main window. preview_ is declared last and so destroyed
// first, before the kernel and the folder it may still be reading.
class PreviewDirSimpleTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = QFileInfo(dir.path()).canonicalFilePath();
    }

    // The fixture owns the preview. A second call destroys the one before, so pointers from
    // earlier calls are then invalid. The fixed size gives the screenshots a known layout.
    PreviewDirSimple* preview() {
        preview_ = std::make_unique<PreviewDirSimple>();
        preview_->ini();
        preview_->widget_preview()->resize(520, 320);
        return preview_.get();
    }

    // The exact markup of one figure, label and value together. The closing tag after the value
    // makes the match strict: a row with "2" is not found in one with "20". A change to the page's
    // table cells has to be repeated here.
    static QString row(const QString& label, const QString& value) {
        return QStringLiteral(
                   "<td style=\"padding-right:20px;padding-left:20px;\">%1</td><td>%2"
                   "</td>")
            .arg(label, value);
    }

    // A tree of folders × files small files.
    void tree(const QString& top, int folders, int files) {
        // tree(top, 2, 3) makes d0 and d1 with f0.txt to f2.txt in each: six files of one byte.
        for (int d = 0; d < folders; ++d) {
            const QString sub = QStringLiteral("%1/d%2").arg(top).arg(d);
            QDir().mkpath(sub);
            for (int f = 0; f < files; ++f) {
                QFile file(QStringLiteral("%1/f%2.txt").arg(sub).arg(f));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("x");
            }
        }
    }

    // Opens the folder and waits for its one-level page.
    void open(PreviewDirSimple* p, const QString& path) {
        // Expected to be true for unreadable and missing folders as well; what went wrong is told
        // by the page, not by this result.
        EXPECT_TRUE(p->open_file(QFileInfo(path)));
        ASSERT_TRUE(waitUntil([&]() { return !p->is_listing(); }));
    }

    // Waits until no count is running, whether it finished or was stopped, so callers check the
    // totals themselves.
    bool deepInfoDone(PreviewDirSimple* p) {
        return waitUntil([&]() { return !p->is_counting(); }, 60000);
    }

    QTemporaryDir dir;
    QString root;
    AppKernel app;
    std::unique_ptr<PreviewDirSimple> preview_;
};

}  // namespace

TEST_F(PreviewDirSimpleTest, OneLevelPageCountsFoldersAndFilesHiddenIncluded) {
    const QString top = root + "/top";
    for (const char* d : {"one", ".two"}) QDir(top).mkpath(d);
    // a.txt and A.TXT are two files only where the file system tells upper from lower case.
    for (const char* f : {"a.txt", ".b", "A.TXT"}) trovextest::writeBytes(top + "/" + f, "abc");
    trovextest::writeBytes(top + "/one/deep.txt", "abc");  // one level only
    PreviewDirSimple* p = preview();
    open(p, top);
    const QString page = p->html();
    EXPECT_TRUE(page.contains(row("Subdirs", "2"))) << page.toStdString();
    EXPECT_TRUE(page.contains(row("Files", "3"))) << page.toStdString();
    EXPECT_TRUE(page.contains("<h2>Directory \"" + top + "\"</h2>")) << page.toStdString();
    EXPECT_TRUE(page.contains("<table>")) << page.toStdString();
    EXPECT_FALSE(page.contains("tableResult"));
    EXPECT_EQ(p->file_info().absoluteFilePath(), top);

    // The whole tree, with A.TXT a text file when the set holds txt.
    p->set_text_file_extensions({"txt"});
    // The extensions are set before this call, since the count sorts files into text and other
    // while it runs.
    p->onDeepInfo();
    ASSERT_TRUE(deepInfoDone(p));
    const QString deep = p->html();
    EXPECT_TRUE(deep.contains("Total (recursive)<br/><table>")) << deep.toStdString();
    EXPECT_TRUE(deep.contains(row("Subdirectories", "2"))) << deep.toStdString();
    // Three files in top and deep.txt make 4. All but .b end in txt in some letter case, which
    // gives 3 text files of 3 bytes each, the 9 bytes checked below.
    EXPECT_TRUE(deep.contains(row("Files", "4"))) << deep.toStdString();
    EXPECT_TRUE(deep.contains(row("Text Files", "3"))) << deep.toStdString();
    EXPECT_EQ(p->scanner_task().statistics.textBytes.load(), 9);
    log.flush();
    EXPECT_EQ(log->count("PreviewDirSimple::ini, done"), 1);
    EXPECT_EQ(log->count("PDirInfo::~scan_dir, di:{dirs:2, files:4,"), 1);
}

// Two plain files beside a file and a folder whose names are not UTF-8, the folder holding
// three more: every file a .txt. The figures hold what the listing shows, the names left out
// are said beside them, and only Deep Info looks into the folder.
TEST_F(PreviewDirSimpleTest, NamesLeftOutAreSaidBesideFiguresThatMatchTheListing) {
    const QString top = root + "/top";
    QDir().mkpath(top);
    for (const char* f : {"a.txt", "b.txt"}) trovextest::writeBytes(top + "/" + f, "word");
    // From here on the paths are raw bytes and go to the system calls directly, because a QString
    // cannot carry a name that is not valid UTF-8.
    const QByteArray raw = QFile::encodeName(top);
    // The hex escape ends at the r because that is no hex digit. A letter from a to f in its place
    // would be read as part of the escape.
    const QByteArray far = raw + "/f\xe4r";
    ASSERT_EQ(::mkdir(far.constData(), 0755), 0);
    for (const QByteArray& name :
         {raw + "/bad\xe4name.txt", far + "/x.txt", far + "/y.txt", far + "/z.txt"}) {
        const int made = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(made, 0);
        ::close(made);
    }
    // Set up only after the folder has been filled, to watch what the preview does with it.
    vektest::OpenWitness witness(far);
    ASSERT_TRUE(witness.valid());
    PreviewDirSimple* p = preview();
    p->set_text_file_extensions({"txt"});
    open(p, top);
    const QString page = p->html();
    // The folder with the unreadable name is missing from this figure and the file from the next
    // one; together they are the 2 names left out.
    EXPECT_TRUE(page.contains(row("Subdirs", "0"))) << page.toStdString();
    EXPECT_TRUE(page.contains(row("Files", "2"))) << page.toStdString();
    EXPECT_TRUE(page.contains(row("Names not UTF-8, left out", "2"))) << page.toStdString();
    EXPECT_FALSE(page.contains("Entries in those folders")) << page.toStdString();
    // The one-level page must not even open that folder, which is why it has no row for the
    // entries inside.
    EXPECT_EQ(witness.opens(), 0);
    log.flush();
    // One WARNING names them; what the folder holds is not looked for here.
    EXPECT_EQ(log->count("Name not readable as text, left out: 'bad\\xE4name.txt', 'f\\xE4r' "
                         "(folder) in '" +
                         top + "'"),
              1)
        << log->texts().join('\n').toStdString();
    QWidget* w = p->widget_preview();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_FALSE(vektest::isBlank(vektest::grabScreen(w, "dir_left_out")));

    p->onDeepInfo();
    ASSERT_TRUE(deepInfoDone(p));
    const QString deep = p->html();
    EXPECT_TRUE(deep.contains(row("Subdirectories", "0"))) << deep.toStdString();
    // Still 2 after Deep Info: x, y and z are .txt files too, but appear only as the 3 entries in
    // those folders.
    EXPECT_TRUE(deep.contains(row("Files", "2"))) << deep.toStdString();
    EXPECT_TRUE(deep.contains(row("Text Files", "2"))) << deep.toStdString();
    EXPECT_TRUE(deep.contains(row("Names not UTF-8, left out", "2"))) << deep.toStdString();
    EXPECT_TRUE(deep.contains(row("Entries in those folders", "3"))) << deep.toStdString();
    EXPECT_FALSE(deep.contains("Unreadable folders")) << deep.toStdString();
    EXPECT_GT(witness.opens(), 0);
    log.flush();
    // The second warning differs from the first by the number of entries, which is known only once
    // the folder has been opened.
    EXPECT_EQ(log->count("'f\\xE4r' (folder, 3 entries inside) in '" + top + "'"), 1)
        << log->texts().join('\n').toStdString();
    EXPECT_FALSE(vektest::isBlank(vektest::grabScreen(w, "dir_deep_info_left_out")));

    // As a German user reads them.
    vek::XTools::lang = QStringLiteral("de");
    // Opened again because the page takes its words from the language set while it is built. The
    // language is static, so it is put back right after the page is read.
    open(p, top);
    const QString german = p->html();
    vek::XTools::lang = QStringLiteral("en");
    EXPECT_TRUE(german.contains(row("Namen nicht in UTF-8, ausgelassen", "2")))
        << german.toStdString();

    // Removed by their raw bytes, and the files first, since rmdir takes only an empty folder.
    for (const QByteArray& name :
         {raw + "/bad\xe4name.txt", far + "/x.txt", far + "/y.txt", far + "/z.txt"})
        ::unlink(name.constData());
    ::rmdir(far.constData());
}

// A folder the user may not read: the page says so with the reason instead of empty figures,
// and Deep Info says how many folders it could not read.
TEST_F(PreviewDirSimpleTest, AFolderThatCannotBeReadIsSaidWithTheReason) {
    tree(root + "/top", 2, 3);
    const QString closed = root + "/top/d1";
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0), 0);
    // A temporary folder lets in its owner only, so without this the other user would fail at the
    // top folder and not at d1.
    ASSERT_TRUE(vektest::letOthersIn(dir.path()));
    // Permission bits do not stop root, so the reading has to happen as an ordinary user; where
    // that cannot be arranged, the test is skipped.
    vektest::Unprivileged user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    PreviewDirSimple* p = preview();
    open(p, closed);
    const QString page = p->html();
    EXPECT_TRUE(page.contains("Cannot read (Permission denied): '" + closed + "'"))
        << page.toStdString();
    EXPECT_FALSE(page.contains("Subdirs")) << page.toStdString();
    EXPECT_FALSE(page.contains(row("Files", "0"))) << page.toStdString();

    open(p, root + "/top");
    p->onDeepInfo();
    // The count must be over before the rights come back in the next line, or d1 might still be
    // read with them.
    ASSERT_TRUE(deepInfoDone(p));
    user.end();
    const QString deep = p->html();
    // d1 is counted as a folder although it cannot be entered; the 3 files are those of d0 alone.
    EXPECT_TRUE(deep.contains(row("Subdirectories", "2"))) << deep.toStdString();
    EXPECT_TRUE(deep.contains(row("Files", "3"))) << deep.toStdString();
    EXPECT_TRUE(deep.contains(row("Unreadable folders, left out", "1"))) << deep.toStdString();
    QWidget* w = p->widget_preview();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_FALSE(vektest::isBlank(vektest::grabScreen(w, "dir_deep_info_unreadable")));

    // The page of the folder itself, as its user sees it.
    {
        // Lasts only to the end of this block, so the checks and the screenshot after it run with
        // the normal rights again.
        vektest::Unprivileged again;
        open(p, closed);
    }
    EXPECT_TRUE(p->html().contains("Cannot read (Permission denied)")) << p->html().toStdString();
    EXPECT_FALSE(vektest::isBlank(vektest::grabScreen(w, "dir_unreadable")));
    ::chmod(QFile::encodeName(closed).constData(), 0755);
}

TEST_F(PreviewDirSimpleTest, AnEmptyFolderShowsZeroOnBothPages) {
    QDir(root).mkpath("empty");
    PreviewDirSimple* p = preview();
    open(p, root + "/empty");
    EXPECT_TRUE(p->html().contains(row("Subdirs", "0")));
    EXPECT_TRUE(p->html().contains(row("Files", "0")));
    p->onDeepInfo();
    ASSERT_TRUE(deepInfoDone(p));
    EXPECT_TRUE(p->html().contains(row("Subdirectories", "0"))) << p->html().toStdString();
    EXPECT_TRUE(p->html().contains(row("Files", "0")));
    // A folder that cannot be listed counts as empty.
    open(p, root + "/missing");
    // Unlike a folder without read permission, a missing one gets plain zero figures.
    EXPECT_TRUE(p->html().contains(row("Files", "0")));
}

TEST_F(PreviewDirSimpleTest, ASecondRequestStopsTheCountWithPartialTotals) {
    tree(root + "/big", 300, 60);  // 18,000 files
    PreviewDirSimple* p = preview();
    open(p, root + "/big");
    p->onDeepInfo();
    // The same call starts a count when none is running and stops the one that is. No event loop
    // runs in between, and the tree is large enough that the count is not over yet.
    p->onDeepInfo();  // while queued or counting: the request stops it
    ASSERT_TRUE(deepInfoDone(p));
    const QString page = p->html();
    EXPECT_TRUE(page.contains("Total (recursive)<br/>")) << page.toStdString();
    // A stopped count still writes its page, with the totals reached so far, so only an upper
    // bound can be checked.
    EXPECT_LT(p->scanner_task().statistics.files.load(), 18000);
    log.flush();
    EXPECT_EQ(log->count("PreviewDirSimple::onDeepInfo - Cancelled"), 1);

    // A new count after the stopped one starts at zero and counts everything once.
    p->onDeepInfo();
    ASSERT_TRUE(deepInfoDone(p));
    // Exactly 18000: anything left over from the stopped count would push the total above it.
    EXPECT_EQ(p->scanner_task().statistics.files.load(), 18000);
    EXPECT_EQ(p->scanner_task().statistics.folders.load(), 300);
    EXPECT_TRUE(p->html().contains(row("Files", "18.000"))) << p->html().toStdString();
    // Escape in the page stops a count as well.
    p->widget_preview()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p->widget_preview()));
    p->onDeepInfo();
    // The key goes to the browser inside the preview, the widget that has the page and receives
    // the user's keys.
    QTest::keyClick(p->widget_preview()->findChild<vek::XBrowser*>(), Qt::Key_Escape);
    ASSERT_TRUE(deepInfoDone(p));
    EXPECT_LT(p->scanner_task().statistics.files.load(), 18000);
    EXPECT_TRUE(p->html().contains("Total (recursive)<br/>")) << p->html().toStdString();
    // And another folder's count holds only that folder.
    tree(root + "/small", 2, 3);
    open(p, root + "/small");
    p->onDeepInfo();
    ASSERT_TRUE(deepInfoDone(p));
    // 2 folders with 3 files each, with nothing carried over from the big tree.
    EXPECT_EQ(p->scanner_task().statistics.files.load(), 6);
    EXPECT_TRUE(p->html().contains(row("Files", "6"))) << p->html().toStdString();
}

TEST_F(PreviewDirSimpleTest, ALinkBackUpTheTreeIsCountedNotEntered) {
    tree(root + "/top", 2, 2);
    // The target is relative to d0, so it leads to top; the second link reaches the same folder by
    // its absolute path.
    ASSERT_TRUE(QFile::link("..", root + "/top/d0/loop"));
    ASSERT_TRUE(QFile::link(root + "/top", root + "/top/d1/again"));
    PreviewDirSimple* p = preview();
    open(p, root + "/top");
    p->onDeepInfo();
    ASSERT_TRUE(deepInfoDone(p));
    EXPECT_EQ(p->scanner_task().statistics.folders.load(), 4);  // d0, d1 and the two links
    // 2 folders with 2 files each. Following either link would count these files again, round
    // after round.
    EXPECT_EQ(p->scanner_task().statistics.files.load(), 4);
}

TEST_F(PreviewDirSimpleTest, ClosingThePreviewWhileItCountsIsClean) {
    tree(root + "/big", 200, 50);
    for (int round = 0; round < 3; ++round) {
        PreviewDirSimple* p = preview();
        open(p, root + "/big");
        p->onDeepInfo();
        // Waits of 0, 5 and 10 ms let the preview close at different stages of its count.
        QTest::qWait(round * 5);
        // Destroying the preview has to wait for its count to end. The marker logged next makes
        // that order visible in the log.
        preview_.reset();
        vek::logDebugF("test: preview closed");
    }
    // Each count had ended when its preview was gone: no thread goes on for a closed preview.
    log.flush();
    int ended = 0;
    int closed = 0;
    for (const QString& line : log->texts()) {
        if (line.contains("PreviewDirSimple::DirScannerThread::~runCustom")) ++ended;
        if (line.contains("test: preview closed")) {
            // At the n-th marker exactly n counts must have ended. Were the second preview gone
            // with its count still running, its marker would find ended at 1 and closed at 2.
            EXPECT_EQ(ended, ++closed) << line.toStdString();
        }
    }
    // Without this check the loop above would also pass on a log that holds no marker at all.
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(ended, 3);
}

TEST_F(PreviewDirSimpleTest, ScreenshotsOfBothPages) {
    // The name holds the characters that HTML reserves, so the page shows it correctly only if it
    // is escaped.
    const QString top = root + "/Summary <&> folder";
    tree(top, 3, 4);
    PreviewDirSimple* p = preview();
    p->set_text_file_extensions({"txt"});
    open(p, top);
    QWidget* w = p->widget_preview();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(p->html().contains("Summary &lt;&amp;&gt; folder")) << p->html().toStdString();
    QImage shot = vektest::grabScreen(w, "dir_summary");
    // Equal sizes mean that widget coordinates can be used directly as pixels of the shot, as the
    // colour check below does.
    EXPECT_EQ(shot.size(), w->size());
    EXPECT_FALSE(vektest::isBlank(shot));
    EXPECT_TRUE(vektest::colourNear(shot, w->width() / 2, w->height() - 20, QColor(222, 222, 222)))
        << shot.pixelColor(w->width() / 2, w->height() - 20).name().toStdString();

    p->onDeepInfo();
    ASSERT_TRUE(deepInfoDone(p));
    // 3 folders with 4 .txt files each.
    EXPECT_TRUE(p->html().contains(row("Text Files", "12"))) << p->html().toStdString();
    shot = vektest::grabScreen(w, "dir_deep_info");
    EXPECT_FALSE(vektest::isBlank(shot));
    EXPECT_GT(vektest::colourCount(shot), 2);
}
