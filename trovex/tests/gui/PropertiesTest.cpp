// The file-properties window on real files: checksums on the pool compared with the system's
// md5sum, sha1sum and sha256sum, the remembered choice of algorithms, "Copy all", cancelling
// a long run and closing during one.
#include "gui/WinProperties.h"
#include "gui/WinFinder.h"
#include "gui/config/WinFinderConfig.h"

#include "AppKernel.h"
#include "DesktopUrls.h"
#include "LoggedTest.h"
#include "ProgramRecorder.h"
#include "QtPrint.h"
#include "Screens.h"
#include "TestFiles.h"

#include "vek/FormatHelpers.h"
#include "vek/XNode.h"
#include "vek/XTimer.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XProgressBar.h"
#include "vek/plind/XTools.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

using trovex::WinProperties;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// The digest the system's tool prints, upper case.
QString systemDigest(const char* tool, const QString& path) {
    // A tool that cannot be started or runs longer than 60 seconds yields a text such as "no
    // md5sum". That equals no digest, so the comparison fails and names the tool.
    QProcess p;
    p.start(QString::fromLatin1(tool), {path});
    if (!p.waitForFinished(60000)) return QStringLiteral("no %1").arg(tool);
    return QString::fromLatin1(p.readAllStandardOutput()).section(' ', 0, 0).toUpper();
}

// The ASSERT macros need a void function and leave just this helper: after a failed write the
// failure is recorded, but the calling test goes on with a short file.
void writeSized(const QString& path, qint64 size) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray block(65536, '\0');
    // The term i / 251 keeps the bytes from repeating every 256: byte 0 is 0, while byte 256 is
    // (1792 + 1) & 0xFF = 1. The block itself repeats after 65536 bytes.
    for (int i = 0; i < block.size(); ++i) block[i] = char((i * 7 + i / 251) & 0xFF);
    qint64 left = size;
    while (left > 0) {
        // The last block is cut to what is left: 3000000 bytes are 45 full blocks (2949120) and a
        // rest of 50880. A size of 0 leaves an empty file.
        const qint64 n = std::min<qint64>(left, block.size());
        ASSERT_EQ(f.write(block.constData(), n), n);
        left -= n;
    }
}

class PropertiesTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        vektest::LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        app.root->setFile(dir.filePath("conf/trovex.xml"));
        trovex::config = trovex::WinFinderConfig();
    }
    // Windows opened by open() keep their switches under this node, so a test can preset or read
    // them here. Repeated calls must give the same node: the last test compares it by pointer with
    // the window's own.
    vek::XNode* node() {
        return app.kernel->getCreateNodeApplication()->getCreateNode("GUI", "")->getCreateNode(
            "Properties", "");
    }
    // As the main window opens it.
    WinProperties* open(const QString& path) {
        // The caller does not delete the window. It goes by itself after closing, as the QPointer
        // in the long run test shows, so the pointer must not be used after close().
        auto* w = new WinProperties();
        w->setup(node(), true);
        w->set_title(QFileInfo(path));
        w->set_file(QFileInfo(path));
        vek::XTools::centerOnScreen(w, QSize(900, 500));
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // Idle also holds before a run has started, so the waits below pair it with a filled result
    // field. isHidden() looks at the bar's own flag and not at whether its parents are shown.
    static bool idle(WinProperties* w) {
        return !w->timerProgress->isActive() && w->progressBar->isHidden();
    }
    static vek::XButton* button(WinProperties* w, const QString& text) {
        for (auto* b : w->findChildren<vek::XButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }

    AppKernel app;
    QTemporaryDir dir;
};

}  // namespace

// Checks both sides of the size limit: 3000000 bytes are summed on opening, one byte more waits
// for a click on "calc".
TEST_F(PropertiesTest, SmallFilesAreSummedAtOnceAndMatchTheSystemTools) {
    const QString at = dir.filePath("at limit.bin");
    const QString over = dir.filePath("over.bin");
    writeSized(at, 3000000);
    writeSized(over, 3000001);

    WinProperties* w = open(at);
    EXPECT_EQ(w->windowTitle(), "at limit.bin");
    EXPECT_EQ(w->editPath->text(), at);
    EXPECT_EQ(w->editSize->text(), vek::formatBytes(3000000.0));
    EXPECT_EQ(w->editDate->text(), QFileInfo(at).lastModified().toString("yyyy/MM/dd - hh:mm"));
    ASSERT_TRUE(waitUntil([&] { return !w->editResults[0]->text().isEmpty() && idle(w); }));
    EXPECT_EQ(w->editResults[0]->text().toUpper(), systemDigest("md5sum", at));
    EXPECT_TRUE(w->editResults[1]->text().isEmpty());
    EXPECT_TRUE(w->editResults[2]->text().isEmpty());
    const QImage shot = vektest::grabScreen(w, "properties");
    EXPECT_FALSE(vektest::isBlank(shot));
    EXPECT_EQ(w->editResults[0]->text().size(), 32);

    // The other two on request, all three equal to the system's.
    w->findChild<vek::XCheckBox*>("SHA1")->setChecked(true);
    w->findChild<vek::XCheckBox*>("SHA256")->setChecked(true);
    QTest::mouseClick(w->findChild<vek::XButton*>("calc"), Qt::LeftButton);
    // The MD5 field was filled by the first run, so it is no sign that this one is done. The
    // SHA256 field must fill and the whole run must end before the digests are compared.
    ASSERT_TRUE(waitUntil([&] { return !w->editResults[2]->text().isEmpty() && idle(w); }));
    EXPECT_EQ(w->editResults[1]->text().toUpper(), systemDigest("sha1sum", at));
    EXPECT_EQ(w->editResults[2]->text().toUpper(), systemDigest("sha256sum", at));
    w->close();

    WinProperties* w2 = open(over);
    // That nothing starts cannot be waited for as an event, so an unwanted run gets 300 ms to show
    // itself.
    QTest::qWait(300);
    for (auto* e : w2->editResults) EXPECT_TRUE(e->text().isEmpty());
    EXPECT_TRUE(idle(w2));
    QTest::mouseClick(w2->findChild<vek::XButton*>("calc"), Qt::LeftButton);
    // No box is ticked by the test in this window: SHA1 and SHA256 are on because the first window
    // stored them. Without that the wait for the SHA256 field would time out.
    ASSERT_TRUE(waitUntil([&] { return !w2->editResults[2]->text().isEmpty() && idle(w2); }));
    EXPECT_EQ(w2->editResults[0]->text().toUpper(), systemDigest("md5sum", over));
    EXPECT_EQ(w2->editResults[1]->text().toUpper(), systemDigest("sha1sum", over));
    EXPECT_EQ(w2->editResults[2]->text().toUpper(), systemDigest("sha256sum", over));
}

TEST_F(PropertiesTest, TheChoiceOfAlgorithmsIsRememberedAndCopyAllAlignsNames) {
    const QString file = dir.filePath("three.bin");
    writeSized(file, 3000000);
    WinProperties* w = open(file);
    ASSERT_TRUE(waitUntil([&] { return !w->editResults[0]->text().isEmpty() && idle(w); }));
    // Clearing MD5 empties its field and is stored.
    QTest::mouseClick(w->findChild<vek::XCheckBox*>("MD5"), Qt::LeftButton);
    EXPECT_TRUE(w->editResults[0]->text().isEmpty());
    vek::XNode* sums = node()->getCreateNode("CHECKSUMS", "");
    // The default passed is the opposite of the expected value, so a missing entry fails the
    // check. The later check for true passes false for the same reason.
    EXPECT_FALSE(sums->getBool("MD5", true));
    w->close();
    WinProperties* w2 = open(file);
    EXPECT_FALSE(w2->findChild<vek::XCheckBox*>("MD5")->isChecked());
    QTest::qWait(300);
    EXPECT_TRUE(w2->editResults[0]->text().isEmpty());
    // A click on the label toggles the box too.
    for (auto* label : w2->findChildren<QLabel*>())
        if (label->text() == "MD5") QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(w2->findChild<vek::XCheckBox*>("MD5")->isChecked());
    EXPECT_TRUE(sums->getBool("MD5", false));
    w2->findChild<vek::XCheckBox*>("SHA256")->setChecked(true);
    QTest::mouseClick(w2->findChild<vek::XButton*>("calc"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !w2->editResults[2]->text().isEmpty() && idle(w2); }));
    QTest::mouseClick(button(w2, vek::xt("Copy all")), Qt::LeftButton);
    // Names are padded on the left to the longest one listed: "MD5" gets three spaces to reach the
    // six characters of "SHA256". Sizes use decimal units, 3000000 / 1000000 = 3.00 MB.
    const QString expected = file + "\n3.00 MB - 3.000.000 bytes\n" +
                             QFileInfo(file).lastModified().toString("yyyy/MM/dd - hh:mm") +
                             "\n   MD5: " + systemDigest("md5sum", file) +
                             "\nSHA256: " + systemDigest("sha256sum", file) + "\n";
    EXPECT_EQ(QApplication::clipboard()->text().toUpper(), expected.toUpper());
    // Each row's copy button copies its field.
    auto copies = w2->findChildren<vek::XButton*>();
    int copied = 0;
    for (auto* b : copies) {
        if (b->text() != vek::xt("Copy")) continue;
        QTest::mouseClick(b, Qt::LeftButton);
        // The buttons are taken to come in the order of the result rows. SHA1 is off, so the
        // second click must replace the copied MD5 digest with an empty text.
        EXPECT_EQ(QApplication::clipboard()->text(), w2->editResults[copied]->text());
        ++copied;
    }
    EXPECT_EQ(copied, 3);
}

TEST_F(PropertiesTest, StoredSwitchesThatAreNoSwitchesKeepTheDefaults) {
    vek::XNode* sums = node()->getCreateNode("CHECKSUMS", "");
    // The values are stored before the window is opened, since the boxes take their state from
    // them at that point. MD5 falls back to on and SHA1 to off, so both defaults are covered.
    sums->setString("MD5", "maybe");
    sums->setString("SHA1", "");
    const QString file = dir.filePath("small.txt");
    writeSized(file, 10);
    WinProperties* w = open(file);
    EXPECT_TRUE(w->findChild<vek::XCheckBox*>("MD5")->isChecked());
    EXPECT_FALSE(w->findChild<vek::XCheckBox*>("SHA1")->isChecked());
    ASSERT_TRUE(waitUntil([&] { return !w->editResults[0]->text().isEmpty() && idle(w); }));
}

TEST_F(PropertiesTest, ALongRunCopiesTheFileLinesCancelsAndClosesCleanly) {
    const QString big = dir.filePath("sparse.bin");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(1) << 30));
    }
    WinProperties* w = open(big);
    EXPECT_TRUE(idle(w));
    for (const char* name : {"SHA1", "SHA256"})
        w->findChild<vek::XCheckBox*>(name)->setChecked(true);
    QTest::mouseClick(w->findChild<vek::XButton*>("calc"), Qt::LeftButton);
    EXPECT_TRUE(w->progressBar->isVisible());
    EXPECT_FALSE(w->spacerProgress->isVisible());
    QTest::mouseClick(button(w, vek::xt("Copy all")), Qt::LeftButton);
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 3) << QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(lines.value(1), "1.07 GB - 1.073.741.824 bytes");
    // Pressed again: cancelled, idle at once.
    QTest::mouseClick(w->findChild<vek::XButton*>("calc"), Qt::LeftButton);
    EXPECT_TRUE(idle(w));
    EXPECT_TRUE(w->spacerProgress->isVisible());
    // The window reads as idle while its jobs may still be ending, so they are joined before the
    // fields are judged. The short wait then lets a result already queued arrive; it must be
    // dropped.
    EXPECT_TRUE(w->join_jobs(5000));
    QTest::qWait(100);
    for (auto* e : w->editResults) EXPECT_TRUE(e->text().isEmpty());

    // Closing during a run (Escape) cancels and joins the jobs before the window goes.
    QTest::mouseClick(w->findChild<vek::XButton*>("calc"), Qt::LeftButton);
    QPointer<WinProperties> guard(w);
    // Taken before Escape, since w is gone afterwards. Weak pointers do not keep the jobs alive,
    // so each one must either be destroyed or have stopped.
    std::vector<std::weak_ptr<trovex::ThreadCalc>> jobs(w->jobs.begin(), w->jobs.end());
    QTest::keyClick(w, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return guard.isNull(); }));
    for (auto& job : jobs) EXPECT_TRUE(job.expired() || !job.lock()->isRunning());
    log.flush();
    EXPECT_TRUE(log->contains("WinProperties::on_close"));
}

TEST_F(PropertiesTest, TheMainWindowOpensPlainFilesAndTheFileManagerGetsThePath) {
    const QString file = dir.filePath("docs/a file.txt");
    QDir().mkpath(dir.filePath("docs"));
    vektest::writeFile(file, "x\n");
    trovex::WinFinder* finder = app.openWindow(dir.filePath("docs"));
    auto props = [] {
        std::vector<WinProperties*> out;
        for (vek::AbstractWindow* a : vek::XTools::getAbstractWindows(false, false))
            if (auto* p = dynamic_cast<WinProperties*>(a->mainWidget())) out.push_back(p);
        return out;
    };
    finder->on_open_properties(QFileInfo(dir.filePath("docs")));
    EXPECT_TRUE(props().empty());
    finder->on_open_properties(QFileInfo(file));
    ASSERT_EQ(props().size(), 1u);
    WinProperties* w = props()[0];
    EXPECT_EQ(w->getNodeWin(), node());
    EXPECT_TRUE(w->isDeleteOnClose());

    // A recording handler stands in for the desktop, a recording program first on PATH for
    // the file manager: the desktop gets the file's folder.
    vektest::DesktopUrls desktop;
    vektest::ProgramRecorder programs;
    programs.addProgram("nemo");
    QTest::mouseClick(button(w, vek::xt("File Manager")), Qt::LeftButton);
    ASSERT_TRUE(desktop.waitFor(1));
    EXPECT_EQ(desktop.urls(), QList<QUrl>{QUrl::fromLocalFile(dir.filePath("docs"))});
    // When the desktop refuses it the file manager gets the file's path.
    desktop.setRefusing(true);
    QTest::mouseClick(button(w, vek::xt("File Manager")), Qt::LeftButton);
    ASSERT_TRUE(programs.waitFor(1));
    // The file name holds a space; the whole path between one pair of brackets shows that it went
    // over as a single argument.
    EXPECT_EQ(programs.starts(), QStringList{"nemo:<" + file + ">"});
}
