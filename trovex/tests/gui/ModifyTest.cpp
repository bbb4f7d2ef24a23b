// Delete and rename from the main window in a temporary folder: the questions are answered by
// timers, the file system is read back; links never have their targets touched.
#include "gui/WinFinder.h"
#include "gui/DeleteTree.h"
#include "gui/config/WinFinderConfig.h"

#include "AppKernel.h"
#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "TestFiles.h"

#include "vek/plind/Preview.h"
#include "vek/plind/XTools.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using trovex::WinFinder;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Each test works on a fresh folder with files, nested folders and three links. The targets of the
// links lie outside the folder, so any step that follows a link shows up as damage there.
class ModifyTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        vektest::LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        app.root->setFile(dir.filePath("conf/trovex.xml"));
        trovex::config = trovex::WinFinderConfig();
        // Set explicitly, so these tests do not hang on the default of the flag.
        trovex::config.flag_trx_read_only = false;
        // Made absolute because the tests compare it as text with absoluteFilePath().
        folder = QDir(dir.filePath("data")).absolutePath();
        QDir().mkpath(folder + "/nested/deeper");
        QDir().mkpath(dir.filePath("target/inner"));
        vektest::writeFile(folder + "/a.txt", "alpha");
        vektest::writeFile(folder + "/nested/n.txt", "n");
        vektest::writeFile(folder + "/nested/deeper/d.txt", "d");
        vektest::writeFile(dir.filePath("target/t.txt"), "t");
        vektest::writeFile(dir.filePath("target/inner/i.txt"), "i");
        ASSERT_TRUE(QFile::link(dir.filePath("target"), folder + "/linkDir"));
        // Points to a name that was never created, so the link exists while its target does not.
        ASSERT_TRUE(QFile::link(dir.filePath("gone"), folder + "/dangling"));
        // Lies inside a folder that gets removed as a whole. A walk that followed it would empty
        // the target folder.
        ASSERT_TRUE(QFile::link(dir.filePath("target"), folder + "/nested/linkInside"));
        win = app.openWindow(folder);
    }
    QString path(const QString& name) const { return folder + "/" + name; }
    // Reads the contents at both levels of the target, so a file that was emptied counts as damage
    // as much as a missing one.
    bool targetIntact() const {
        return vektest::readFile(dir.filePath("target/t.txt")) == "t" &&
               vektest::readFile(dir.filePath("target/inner/i.txt")) == "i";
    }
    bool holdingFolderSelected() {
        return waitUntil([&] { return win->currentFile().absoluteFilePath() == folder; });
    }
    // Shows a file in the preview, so that there is a current preview.
    vek::Preview* showInPreview(const QString& file) {
        // Selecting in the tree starts the preview, which follows later. The result of the wait is
        // dropped, so after a timeout this returns whatever preview is current, or null, and the
        // callers have to check it.
        win->on_treeView_selectFile(QFileInfo(file));
        waitUntil([&] {
            vek::Preview* p = trovex::ContextPreviews::currentPreview();
            return p != nullptr && p->file_info().absoluteFilePath() == file;
        });
        return trovex::ContextPreviews::currentPreview();
    }

    AppKernel app;
    QTemporaryDir dir;
    QString folder;
    WinFinder* win = nullptr;
};

// QFileInfo::exists() asks about the target of a link and says no for a dangling one. The second
// test makes such a link count as an entry that is still there.
bool exists(const QString& p) { return QFileInfo(p).exists() || QFileInfo(p).isSymLink(); }

// Escapes the first box that shows, the progress of a folder delete left to run its course;
// box gets the title and the texts of the escaped one.
void escapeBoxPastProgress(const std::shared_ptr<vektest::ModalSeen>& box) {
    vektest::endModalLater([box](QWidget* w) {
        // A progress box is left alone and the function sets itself up again for the next box. The
        // shared pointer is handed on each time, so the test still sees what the last call fills
        // in.
        if (qobject_cast<QProgressDialog*>(w) != nullptr) return escapeBoxPastProgress(box);
        box->seen = true;
        box->title = w->windowTitle();
        for (const QLabel* label : w->findChildren<QLabel*>())
            box->text += label->text() + QLatin1Char('\n');
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

}  // namespace

// Each kind of entry is deleted once. A link gets the question for a file even when it points to a
// folder, because the link alone is removed.
TEST_F(ModifyTest, DeleteRemovesTheEntryAndSelectsItsFolder) {
    struct Case {
        const char* name;
        const char* title;
        const char* question;
    } cases[] = {
        {"a.txt", "Delete File", "Do you really want to delete file ?"},
        {"nested", "Delete Directory", "Do you really want to delete directory ?"},
        {"linkDir", "Delete File", "Do you really want to delete file ?"},
        {"dangling", "Delete File", "Do you really want to delete file ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // While nested/deeper is still there, this moves the selection away from the holding
        // folder, so that finding the folder selected afterwards is the work of the delete.
        win->on_treeView_selectFile(QFileInfo(path("nested/deeper")));
        // The answer is set up before on_delete(), which does not return until the question is
        // closed.
        auto seen = vektest::endModalLater(vek::xt("Yes"));
        win->on_delete(QFileInfo(path(c.name)));
        EXPECT_TRUE(seen->seen);
        EXPECT_EQ(seen->title, vek::xt(c.title));
        EXPECT_TRUE(seen->text.contains(vek::xt(c.question) + "\n" + path(c.name)))
            << seen->text.toStdString();
        // The helper is needed for the dangling link, which QFileInfo::exists() would call gone
        // even if nothing had been deleted.
        EXPECT_FALSE(exists(path(c.name)));
        EXPECT_TRUE(holdingFolderSelected());
        // Matters most for the folder that has a link inside and for the link to a folder, where
        // following the link would remove these files.
        EXPECT_TRUE(targetIntact());
    }
    // The link inside the removed folder went as a link.
    EXPECT_TRUE(QFileInfo(dir.filePath("target")).isDir());
    log.flush();
    EXPECT_TRUE(log->contains("WinFinder_modify::on_delete, Preview-Open-Counter:"));
}

TEST_F(ModifyTest, DeleteAnsweredNoChangesNothing) {
    // A preview is open on the file, so the test can also tell that declining leaves the preview
    // as it was.
    vek::Preview* preview = showInPreview(path("a.txt"));
    ASSERT_NE(preview, nullptr);
    for (const char* answer : {"No", ""}) {
        auto seen = vektest::endModalLater(answer[0] ? vek::xt(answer) : QString());
        win->on_delete(QFileInfo(path("a.txt")));
        EXPECT_TRUE(seen->seen);
        EXPECT_EQ(vektest::readFile(path("a.txt")), "alpha");
        EXPECT_EQ(preview->file_info().absoluteFilePath(), path("a.txt"));
    }
    // Flushed first, or the missing line could just be one that has not been written yet. A
    // confirmed delete logs it, so its absence shows that the work never began.
    log.flush();
    EXPECT_FALSE(log->contains("Preview-Open-Counter"));
}

TEST_F(ModifyTest, FailedDeleteWarnsWithThePath) {
    // A file that vanished after the menu was built.
    const QString missing = path("vanished.txt");
    win->on_treeView_selectFile(QFileInfo(path("nested")));
    // The outer pointer is shared by the test and the lambda. The inner one is filled in when the
    // question shows, which is after the lambda was made, so a plain copy would stay null in the
    // test.
    auto warning = std::make_shared<std::shared_ptr<vektest::ModalSeen>>();
    auto yes = vektest::endModalLater([warning](QWidget* w) {
        *warning = vektest::endModalLater(QString());  // the warning that follows
        // Clicked last, when the helper for the warning is already set up. The warning is modal
        // and would otherwise wait for an answer that never comes.
        qobject_cast<QAbstractButton*>(vektest::findButton(w, vek::xt("Yes")))->click();
    });
    win->on_delete(QFileInfo(missing));
    EXPECT_TRUE(yes->seen);
    log.flush();
    // The inner pointer is null if the question never showed, so it is checked before it is used.
    ASSERT_TRUE(*warning && (*warning)->seen);
    EXPECT_EQ((*warning)->title, vek::xt("Error"));
    EXPECT_TRUE((*warning)->text.contains(vek::xt("Cannot Delete File") + "\n" + missing))
        << (*warning)->text.toStdString();
    EXPECT_TRUE(log->contains("file_tools::deleteFile not working for '" + missing));
    // A failed delete leaves the selection where it was and does not move it to the holding
    // folder.
    EXPECT_EQ(win->currentFile().absoluteFilePath(), path("nested"));
}

TEST_F(ModifyTest, CancelledFolderDeleteKeepsTheRestWithoutAnError) {
    const QString big = path("big");
    // Enough entries that the walk is still busy when the progress shows.
    for (int d = 0; d < 400; ++d) {
        // 400 folders with 100 empty files each make 40,000 files, and with the folders and the
        // root there are 40,401 entries to remove.
        const QString sub = QStringLiteral("%1/d%2").arg(big).arg(d);
        QDir().mkpath(sub);
        for (int f = 0; f < 100; ++f) {
            QFile file(QStringLiteral("%1/f%2").arg(sub).arg(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    auto progress = std::make_shared<vektest::ModalSeen>();
    // Two boxes come one after the other, so the helper for the first sets up the helper for the
    // second before it clicks Yes. Once the click is made the delete is under way.
    vektest::endModalLater([progress](QWidget*) {
        // The question: Yes, then cancel the progress at its first count.
        progress->seen = false;
        vektest::endModalLater([progress](QWidget* w) {
            auto* dialog = qobject_cast<QProgressDialog*>(w);
            // If something other than the progress comes up, this leaves the lambda with seen
            // still false, and the check after on_delete() fails as well.
            ASSERT_NE(dialog, nullptr);
            progress->seen = true;
            progress->title = dialog->windowTitle();
            // Escape cancels a QProgressDialog just as its button does.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        qobject_cast<QAbstractButton*>(
            vektest::findButton(QApplication::activeModalWidget(), vek::xt("Yes")))
            ->click();
    });
    win->on_delete(QFileInfo(big));
    EXPECT_TRUE(progress->seen);
    EXPECT_EQ(progress->title, vek::xt("Delete Directory"));
    // The walk removes a folder after its content, so one that is stopped on the way leaves the
    // root standing.
    EXPECT_TRUE(QFileInfo(big).isDir());
    // A cancelled delete selects the holding folder too, unlike a failed one, since part of the
    // content may be gone.
    EXPECT_TRUE(holdingFolderSelected());
    log.flush();
    EXPECT_TRUE(log->contains("WinFinder_modify::on_delete, cancelled after"));
    // Cancelling is reported apart from failing, so neither the log nor a box may speak of an
    // error.
    EXPECT_FALSE(log->contains("Cannot Delete"));
    // No error box was left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Calls the walk directly, without a window. A link counts as one entry whatever it points to, be
// it a folder, a file or nothing.
TEST(DeleteTreeWalk, NeverFollowsLinksAndCountsEntries) {
    QTemporaryDir dir;
    const QString root = dir.filePath("root");
    QDir().mkpath(root + "/a/b");
    vektest::writeFile(root + "/a/b/f.txt", "f");
    QDir().mkpath(dir.filePath("keep"));
    vektest::writeFile(dir.filePath("keep/k.txt"), "k");
    ASSERT_TRUE(QFile::link(dir.filePath("keep"), root + "/a/toKeep"));
    ASSERT_TRUE(QFile::link(dir.filePath("keep/k.txt"), root + "/toFile"));
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), root + "/a/b/dangling"));
    // The caller keeps both values and the walk gets access to them. They are atomic so that one
    // thread can cancel and read the count while another removes.
    std::atomic<bool> cancel{false};
    std::atomic<int> removed{0};
    const trovex::DeleteTreeResult result = trovex::DeleteTree::remove(root, cancel, removed);
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.cancelled);
    // f.txt, dangling, b, toKeep, a, toFile, root
    EXPECT_EQ(result.removed, 7);
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_EQ(vektest::readFile(dir.filePath("keep/k.txt")), "k");

    // The first walk took the root away, so there has to be a new one for the cancelled walk.
    QDir().mkpath(root + "/x");
    // Set before the call, so the walk has to notice it before it removes anything. The folder x
    // must survive.
    cancel.store(true);
    const trovex::DeleteTreeResult stopped = trovex::DeleteTree::remove(root, cancel, removed);
    // A cancelled walk is not ok, so a caller that tells failure from cancelling has to look at
    // both flags.
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(QFileInfo(root + "/x").isDir());
}

namespace {

// Creates an entry under a raw (not necessarily UTF-8) name: a file, or a folder.
void makeRaw(const QByteArray& path, bool folder) {
    // The system calls take the bytes of the name as they are, while a QString would have to
    // decode them first. An ASSERT here leaves the helper only, and the test goes on.
    if (folder) {
        ASSERT_EQ(::mkdir(path.constData(), 0755), 0) << path.toStdString();
        return;
    }
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
}

}  // namespace

// The names hold bytes that are not valid UTF-8. A walk that turned them into text and back would
// look for other names, fail to find the entries and leave the folders full.
TEST(DeleteTreeWalk, NamesThatAreNotTextGoLikeAnyOther) {
    QTemporaryDir dir;
    const QString root = dir.filePath("root");
    // The root as the bytes the file system sees, to which the raw names are added.
    const QByteArray raw = QFile::encodeName(root);
    QDir().mkpath(root);
    QDir().mkpath(dir.filePath("keep"));
    vektest::writeFile(dir.filePath("keep/k.txt"), "k");
    vektest::writeFile(root + "/plain.txt", "p");
    // In UTF-8 the byte e9 opens a character of three bytes, but a dot follows here, so the name
    // cannot be decoded.
    makeRaw(raw + "/caf\xe9.txt", false);  // Latin-1
    // A folder is made before what goes into it, as mkdir and open do not create missing parents.
    makeRaw(raw + "/sub\xff", true);
    makeRaw(raw + "/sub\xff/in\xe4.txt", false);
    makeRaw(raw + "/sub\xff/deeper\xfe", true);
    makeRaw(raw + "/sub\xff/deeper\xfe/d.txt", false);
    // Links under raw names: gone as links, their targets stay.
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath("keep")).constData(),
                        (raw + "/sub\xff/to\xe9keep").constData()),
              0);
    // A hex escape takes in every hex digit that follows it. The l after e9 is not one, so the
    // byte ends there; a letter from a to f in that place would change the name.
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath("keep/k.txt")).constData(),
                        (raw + "/file\xe9link").constData()),
              0);
    std::atomic<bool> cancel{false};
    std::atomic<int> removed{0};
    const trovex::DeleteTreeResult result = trovex::DeleteTree::remove(root, cancel, removed);
    EXPECT_TRUE(result.ok) << result.failedPath.toStdString() << ": "
                           << result.reason.toStdString();
    EXPECT_TRUE(result.failedPath.isEmpty());
    // plain.txt, café.txt, in.txt, d.txt, deeper, link, sub, file link, root
    EXPECT_EQ(result.removed, 9);
    EXPECT_FALSE(QFileInfo::exists(root));
    // Asks the system with the raw bytes, apart from Qt's own view of the name above.
    EXPECT_EQ(::access(raw.constData(), F_OK), -1);
    EXPECT_EQ(vektest::readFile(dir.filePath("keep/k.txt")), "k");
}

// In all three cases the folder handed in is itself what fails, so the result names that path and
// nothing has been removed. The reason must be the system's own text for the error.
TEST(DeleteTreeWalk, AFailureNamesTheEntryAndWhy) {
    // These tests have no fixture that records the log, so this one captures it itself, from
    // before the first walk.
    vektest::CaptureLogger log;
    QTemporaryDir dir;
    vektest::writeFile(dir.filePath("file.txt"), "f");
    struct Case {
        QString folder;  // what is to be removed as a folder
        QString failed;  // the entry named
        int error;
    } cases[] = {
        // A file where the folder was expected: it stays.
        {dir.filePath("file.txt"), dir.filePath("file.txt"), ENOTDIR},
        {dir.filePath("file.txt/sub"), dir.filePath("file.txt/sub"), ENOTDIR},
        {dir.filePath("missing"), dir.filePath("missing"), ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        std::atomic<bool> cancel{false};
        std::atomic<int> removed{0};
        const trovex::DeleteTreeResult result =
            trovex::DeleteTree::remove(c.folder, cancel, removed);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(result.failedPath, c.failed);
        // The expected text is built from the same error number at run time, because its wording
        // depends on the system and its language.
        EXPECT_EQ(result.reason, QString::fromLocal8Bit(std::strerror(c.error)));
        EXPECT_EQ(result.removed, 0);
        log.flush();
        EXPECT_TRUE(log->contains(
            QStringLiteral("removeTree, cannot remove '%1': %2").arg(c.failed, result.reason)));
    }
    EXPECT_EQ(vektest::readFile(dir.filePath("file.txt")), "f");
}

TEST_F(ModifyTest, AFolderThatCannotGoIsNamedWithTheReason) {
    // The folder is replaced by a file while the question is open: the walk finds no folder.
    const QString gone = path("nested");
    auto warning = std::make_shared<vektest::ModalSeen>();
    // The QFileInfo was made while the path was still a folder, so the delete has already gone the
    // way for folders when the file takes its place. The swap has to happen before Yes is clicked.
    auto yes = vektest::endModalLater([gone, warning](QWidget* w) {
        ASSERT_TRUE(QDir(gone).removeRecursively());
        vektest::writeFile(gone, "now a file");
        // A progress box may or may not show before the error. This helper lets it pass and
        // escapes the error box, and it must be ready before the click.
        escapeBoxPastProgress(warning);
        qobject_cast<QAbstractButton*>(vektest::findButton(w, vek::xt("Yes")))->click();
    });
    win->on_delete(QFileInfo(gone));
    EXPECT_TRUE(yes->seen);
    ASSERT_TRUE(warning->seen);
    EXPECT_EQ(warning->title, vek::xt("Error"));
    // The message has three parts, each on its own line: what failed, the path that was to go, and
    // the entry that stopped it with the reason. Here that entry is the path itself.
    EXPECT_TRUE(warning->text.contains(vek::xt("Cannot Delete Directory") + "\n" + gone + "\n" +
                                       gone + ": " +
                                       QString::fromLocal8Bit(std::strerror(ENOTDIR))))
        << warning->text.toStdString();
    EXPECT_EQ(vektest::readFile(gone), "now a file");
}

// The cases build on each other. The first turns a.txt into b.txt, and the next six start from
// b.txt and must leave it in place, so their order matters.
TEST_F(ModifyTest, RenameUsesTheTypedNameInTheSameFolder) {
    vektest::writeFile(path("taken.txt"), "taken");
    struct Case {
        const char* from;
        QString typed;       // empty: Cancel
        const char* expect;  // the new name, or null when nothing may change
        bool warns;
    } cases[] = {
        {"a.txt", "b.txt", "b.txt", false},
        {"b.txt", "../x", nullptr, true},
        {"b.txt", "a/b", nullptr, true},
        {"b.txt", ".", nullptr, true},
        {"b.txt", "..", nullptr, true},
        {"b.txt", "taken.txt", nullptr, true},
        {"b.txt", "", nullptr, false},
        {"dangling", "dangling2", "dangling2", false},
        {"linkDir", "linkDir2", "linkDir2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        win->on_treeView_selectFile(QFileInfo(path("nested/deeper")));
        // A link is compared by its target, as reading it would go through to what it points to
        // and a dangling one has nothing to read. A plain file is compared by its content.
        const QString before = QFileInfo(path(c.from)).isSymLink()
                                   ? QFileInfo(path(c.from)).symLinkTarget()
                                   : QString(vektest::readFile(path(c.from)));
        auto warning = std::make_shared<vektest::ModalSeen>();
        // The case can be captured by reference because rename_file() returns before this round of
        // the loop ends. The warning is captured by value, which keeps it alive with the lambda.
        auto input = vektest::endModalLater([&c, warning](QWidget* w) {
            if (c.warns) {
                // Set up before OK is clicked, since the warning opens as a result of that click.
                // Cases without a warning skip this, and so an unexpected box is not answered
                // here.
                vektest::endModalLater([warning](QWidget* box) {
                    warning->seen = true;
                    warning->title = box->windowTitle();
                    QStringList texts;
                    for (QLabel* l : box->findChildren<QLabel*>()) texts << l->text();
                    warning->text = texts.join("\n");
                    QTest::keyClick(box, Qt::Key_Escape);
                });
            }
            if (c.typed.isEmpty()) {
                qobject_cast<QAbstractButton*>(vektest::findButton(w, vek::xt("Cancel")))->click();
                return;
            }
            w->findChild<QLineEdit*>()->setText(c.typed);
            qobject_cast<QAbstractButton*>(vektest::findButton(w, vek::xt("OK")))->click();
        });
        win->rename_file(QFileInfo(path(c.from)));
        ASSERT_TRUE(input->seen);
        EXPECT_EQ(input->title, vek::xt("Rename"));
        // Read before the lambda typed the new name, so it shows what the input offers at first.
        EXPECT_EQ(input->field, c.from);
        EXPECT_EQ(warning->seen, c.warns);
        if (c.warns) {
            EXPECT_EQ(warning->title, vek::xt("Error"));
            EXPECT_TRUE(warning->text.contains(vek::xt("Cannot rename file")));
            // The message must not show the full path of the folder.
            EXPECT_FALSE(warning->text.contains(folder));
            EXPECT_EQ(win->currentFile().absoluteFilePath(), path("nested/deeper"));
        } else {
            // Cancel comes through here as well: without a warning the holding folder ends up
            // selected, whether or not the name changed.
            EXPECT_TRUE(holdingFolderSelected());
        }
        const QString now = c.expect ? path(c.expect) : path(c.from);
        EXPECT_TRUE(exists(now));
        if (c.expect) {
            EXPECT_FALSE(exists(path(c.from)));
        }
        const QString after = QFileInfo(now).isSymLink() ? QFileInfo(now).symLinkTarget()
                                                         : QString(vektest::readFile(now));
        // The same entry must be found under its new name, or unchanged under the old one when the
        // rename was refused.
        EXPECT_EQ(after, before);
    }
    // Renaming onto a name in use must not overwrite the file that has it.
    EXPECT_EQ(vektest::readFile(path("taken.txt")), "taken");
    // This is where "../x" would have put the file, one level above the data folder.
    EXPECT_FALSE(exists(dir.filePath("x")));
    EXPECT_TRUE(targetIntact());
}

TEST_F(ModifyTest, F2RenamesTheShownFileAlsoWhenReadOnly) {
    // Read-only takes Rename out of the menus; the key still renames.
    trovex::config.flag_trx_read_only = true;
    // The key works on the file in the current preview, so the file has to be shown before the key
    // is pressed.
    vek::Preview* shown = showInPreview(path("a.txt"));
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->file_info().absoluteFilePath(), path("a.txt"));
    win->activateWindow();
    // Window shortcuts answer only in the active window, and activation takes effect some time
    // after it is asked for.
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    auto seen = vektest::endModalLater([](QWidget* w) {
        w->findChild<QLineEdit*>()->setText("renamed.txt");
        qobject_cast<QAbstractButton*>(vektest::findButton(w, vek::xt("OK")))->click();
    });
    QTest::keyClick(win, Qt::Key_F2);
    // Waits for the new name on the disk, since the key press gives back nothing that would tell
    // whether the rename was done.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(path("renamed.txt")); }));
    EXPECT_EQ(seen->field, "a.txt");
    EXPECT_EQ(vektest::readFile(path("renamed.txt")), "alpha");
    EXPECT_FALSE(QFileInfo::exists(path("a.txt")));
}
