// The folder tree over real temporary folders: order, selection in folder-only mode, what is
// expanded, hidden entries only after invalidation, the "/" root, middle and right button
// releases, header sections and the stored header state; folders that change on disk.
#include "CaptureAppender.h"
#include "EventLoop.h"
#include "OpenWitness.h"
#include "Unprivileged.h"
#include "Screens.h"
#include "vek/XNode.h"
#include "vek/XThreadPool.h"
#include "vek/plind/FileTreeModel.h"
#include "vek/plind/XTreeViewFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <vector>

using vek::XTreeView;
using vek::XTreeViewFiles;

namespace {

void makeFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// A temporary folder with the folders "a" (holding "deep" and "inner.txt"), "B", "b" and the
// files "A.txt" and "z.txt", shown sorted by a tree rooted there.
struct FolderTree {
    QTemporaryDir tmp;
    XTreeViewFiles view;
    QStringList loaded;

    FolderTree() {
        QDir dir(tmp.path());
        for (const char* name : {"a", "B", "b", "a/deep"}) dir.mkpath(QString::fromLatin1(name));
        for (const char* name : {"A.txt", "z.txt", "a/inner.txt"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("text\n");
        }
        view.listenerDirectoryLoaded += [this](const QString& path) { loaded << path; };
        view.setSortingEnabled(true);
        view.set_root_path(tmp.path());
        view.resize(420, 260);
        waitLoaded(tmp.path());
        // The rows of a loaded folder may arrive in more than one batch.
        vektest::processUntil([this]() { return view.model()->rowCount(view.rootIndex()) >= 5; },
                              3000);
    }
    QString path(const char* name) const { return QDir(tmp.path()).filePath(name); }
    void waitLoaded(const QString& folder) {
        EXPECT_TRUE(vektest::processUntil([&]() { return loaded.contains(folder); }));
    }
    QStringList topNames() const {
        QStringList names;
        const QModelIndex root = view.rootIndex();
        for (int r = 0; r < view.model()->rowCount(root); ++r)
            names << view.model()->index(r, 0, root).data().toString();
        return names;
    }
    QModelIndex indexOf(const char* name) { return view.indexFromDir(path(name)); }
};

}  // namespace

TEST(XTreeViewFiles, FoldersFirstThenCaseInsensitiveNames) {
    FolderTree tree;
    const QStringList names = tree.topNames();
    ASSERT_EQ(names.size(), 5) << names.join(',').toStdString();
    EXPECT_EQ(names.at(0), QStringLiteral("a"));
    EXPECT_TRUE(QSet<QString>({names.at(1), names.at(2)}) ==
                QSet<QString>({QStringLiteral("B"), QStringLiteral("b")}));
    EXPECT_EQ(names.mid(3), (QStringList{QStringLiteral("A.txt"), QStringLiteral("z.txt")}));

    tree.view.showHeaderDetails(true);
    EXPECT_TRUE(tree.view.isShowHeaderDetails());
    QHeaderView* h = tree.view.header();
    EXPECT_FALSE(h->isSectionHidden(1));
    EXPECT_TRUE(h->isSectionHidden(2));
    EXPECT_FALSE(h->isSectionHidden(3));
    EXPECT_EQ(h->sectionSize(0), 200);
    tree.view.selectFile(tree.path("A.txt"), false);
    const QImage shot = vektest::grabScreen(&tree.view, QStringLiteral("folder_tree"));
    ASSERT_FALSE(vektest::isBlank(shot));
    EXPECT_GT(vektest::colourCount(shot), 4);
    tree.view.showHeaderDetails(false);
    EXPECT_FALSE(tree.view.isShowHeaderDetails());
}

// A big folder arrives in large batches, taken in unsorted and sorted once per batch: the
// order must come out the same as row by row, sorting must stay on for later single rows, and
// the header's sort order must still apply.
TEST(XTreeViewFiles, LargeFolderIsSortedAndStaysSortedForNewRows) {
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    QStringList folders, files;
    for (int i = 0; i < 150; ++i) {
        // Mixed case and a name order unlike creation order.
        const QString name = QStringLiteral("%1dir%2").arg(i % 2 ? "D" : "d").arg((i * 37) % 150);
        ASSERT_TRUE(dir.mkdir(name));
        folders << name;
    }
    for (int i = 0; i < 400; ++i) {
        const QString name =
            QStringLiteral("%1ile%2.txt").arg(i % 3 ? "f" : "F").arg((i * 53) % 400);
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        files << name;
    }
    const auto byFoldedName = [](QStringList names) {
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        return names;
    };
    XTreeViewFiles view;
    view.setSortingEnabled(true);
    view.set_root_path(tmp.path());
    const auto names = [&view]() {
        QStringList shown;
        const QModelIndex root = view.rootIndex();
        for (int r = 0; r < view.model()->rowCount(root); ++r)
            shown << view.model()->index(r, 0, root).data().toString();
        return shown;
    };
    ASSERT_TRUE(vektest::processUntil([&]() { return names().size() == 550; }, 10000));
    EXPECT_EQ(names().join(',').toStdString(),
              (byFoldedName(folders) + byFoldedName(files)).join(',').toStdString());
    EXPECT_EQ(view.get_model_Proxy().sortColumn(), 0);
    EXPECT_TRUE(view.get_model_Proxy().dynamicSortFilter());

    // A single new row goes to its place.
    ASSERT_TRUE(dir.mkdir(QStringLiteral("dir0a")));
    folders << QStringLiteral("dir0a");
    ASSERT_TRUE(vektest::processUntil([&]() { return names().size() == 551; }, 10000));
    EXPECT_EQ(names().join(',').toStdString(),
              (byFoldedName(folders) + byFoldedName(files)).join(',').toStdString());

    // The other direction from the header: files first, names descending.
    view.header()->setSortIndicator(0, Qt::AscendingOrder);
    QStringList reversed = byFoldedName(folders) + byFoldedName(files);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(names().join(',').toStdString(), reversed.join(',').toStdString());
}

TEST(XTreeViewFiles, SelectFileInFolderOnlyModeSelectsItsFolder) {
    FolderTree tree;
    std::vector<QString> selected;
    tree.view.listenerFileSelected +=
        [&](const QFileInfo& file) { selected.push_back(file.absoluteFilePath()); };
    tree.view.setDirOnly(true);
    tree.view.invalidateModel();
    EXPECT_EQ(tree.topNames().size(), 3);
    tree.view.selectFile(tree.path("a/inner.txt"), true);
    EXPECT_EQ(tree.view.selectedFile().absoluteFilePath(), tree.path("a"));
    EXPECT_EQ(selected, std::vector<QString>{tree.path("a")});
}

TEST(XTreeViewFiles, SelectExpandsAncestorsOpenDirExpandsTheTarget) {
    {
        FolderTree tree;
        tree.view.selectFile(tree.path("a/deep"), false);
        EXPECT_TRUE(tree.view.isExpanded(tree.indexOf("a")));
        EXPECT_FALSE(tree.view.isExpanded(tree.indexOf("a/deep")));
        EXPECT_EQ(tree.view.selectedFile().absoluteFilePath(), tree.path("a/deep"));
    }
    {
        FolderTree tree;
        tree.view.openDir(tree.path("a/deep"));
        EXPECT_TRUE(tree.view.isExpanded(tree.indexOf("a")));
        EXPECT_TRUE(tree.view.isExpanded(tree.indexOf("a/deep")));
        EXPECT_FALSE(tree.view.selected_ModelIndex().isValid());
        EXPECT_EQ(tree.view.selectedFile().filePath(), QString());
    }
}

TEST(XTreeViewFiles, BadPathsAreLoggedAndChangeNothing) {
    vektest::CaptureLogger log;
    FolderTree tree;
    tree.view.selectFile(QString(), true);
    tree.view.selectFile(tree.path("missing"), true);
    tree.view.async_scrollToPath(QString(), 0);
    log.flush();
    EXPECT_TRUE(
        log->contains(QStringLiteral("XTreeViewFiles::openDir_sel_File, strFile <> empty")));
    EXPECT_TRUE(
        log->contains(QStringLiteral("XTreeViewFiles::openDir_sel_File, <<<%1>>> does not exist!")
                          .arg(tree.path("missing"))));
    EXPECT_TRUE(log->contains(QStringLiteral("XTreeViewFiles::async_scrollToPath, dir == ''")));
    EXPECT_FALSE(tree.view.selected_ModelIndex().isValid());
}

TEST(XTreeViewFiles, NamesTheToolkitCannotTakeAreNamedInTheLog) {
    vektest::CaptureLogger log;
    FolderTree tree;
    // A Latin-1 name, as an archive leaves it: no row can name it, the log does.
    const int fd = ::open((QFile::encodeName(tree.path("a")) + "/bad\xe4name.txt").constData(),
                          O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    tree.view.openDir(tree.path("a"));
    const QString warning =
        QStringLiteral("Name not readable as text, left out: 'bad\\xE4name.txt' in '%1'")
            .arg(tree.path("a"));
    // Listed on expansion, or again for the change when it was listed already.
    EXPECT_TRUE(vektest::processUntil([&]() { return log->contains(warning); }))
        << log->texts().join('\n').toStdString();
    EXPECT_TRUE(vektest::processUntil(
        [&]() { return tree.view.model()->rowCount(tree.indexOf("a")) == 2; }));
    ::unlink((QFile::encodeName(tree.path("a")) + "/bad\xe4name.txt").constData());
}

// A folder the toolkit cannot name may hold a whole tree: the listing beside it, and every
// listing again after a change, names it without looking into it.
TEST(XTreeViewFiles, AFolderLeftOutForItsNameIsNotEnteredByAListing) {
    vektest::CaptureLogger log;
    FolderTree tree;
    const QByteArray far = QFile::encodeName(tree.path("a")) + "/f\xe4r";
    ASSERT_EQ(::mkdir(far.constData(), 0755), 0);
    ASSERT_EQ(::mkdir((far + "/in").constData(), 0755), 0);
    const int fd = ::open((far + "/in/x.txt").constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    vektest::OpenWitness witness(far);
    ASSERT_TRUE(witness.valid());
    tree.view.openDir(tree.path("a"));
    const QString warning =
        QStringLiteral("Name not readable as text, left out: 'f\\xE4r' (folder) in '%1'")
            .arg(tree.path("a"));
    EXPECT_TRUE(vektest::processUntil([&]() { return log->contains(warning); }))
        << log->texts().join('\n').toStdString();
    EXPECT_TRUE(vektest::processUntil(
        [&]() { return tree.view.model()->rowCount(tree.indexOf("a")) == 2; }));
    // A change lists the folder again.
    makeFile(tree.path("a/new.txt"));
    EXPECT_TRUE(vektest::processUntil(
        [&]() { return tree.view.model()->rowCount(tree.indexOf("a")) == 3; }));
    EXPECT_EQ(witness.opens(), 0);
    ::unlink((far + "/in/x.txt").constData());
    ::rmdir((far + "/in").constData());
    ::rmdir(far.constData());
}

// A folder that cannot be read shows no arrow that would open onto nothing; its row says why,
// and once it can be read its arrow is back.
TEST(XTreeViewFiles, AFolderThatCannotBeReadHasNoArrowAndSaysWhy) {
    FolderTree tree;
    QDir(tree.tmp.path()).mkdir(QStringLiteral("closed"));
    makeFile(tree.path("closed/inside.txt"));
    const QByteArray closed = QFile::encodeName(tree.path("closed"));
    ASSERT_EQ(::chmod(closed.constData(), 0), 0);
    ASSERT_TRUE(vektest::letOthersIn(tree.tmp.path()));
    vektest::Unprivileged user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    QAbstractItemModel* model = tree.view.model();
    ASSERT_TRUE(vektest::processUntil([&]() { return tree.indexOf("closed").isValid(); }));
    const QString why =
        QStringLiteral("Cannot read (Permission denied): '%1'").arg(tree.path("closed"));
    EXPECT_TRUE(vektest::processUntil([&]() {
        return tree.indexOf("closed").data(Qt::ToolTipRole).toString() == why;
    })) << tree.indexOf("closed").data(Qt::ToolTipRole).toString().toStdString();
    EXPECT_FALSE(model->hasChildren(tree.indexOf("closed")));
    EXPECT_TRUE(model->hasChildren(tree.indexOf("b")));
    EXPECT_TRUE(tree.indexOf("b").data(Qt::ToolTipRole).toString().isEmpty());
    // Opened anyway (a path typed): still nothing to expand, and the reason stays.
    tree.view.openDir(tree.path("closed"));
    vek::FileTreeModel& files = tree.view.get_model_FS();
    EXPECT_TRUE(files.isListed(files.index(tree.path("closed"))));  // no listing asked for
    EXPECT_EQ(model->rowCount(tree.indexOf("closed")), 0);
    EXPECT_FALSE(model->hasChildren(tree.indexOf("closed")));
    EXPECT_EQ(tree.indexOf("closed").data(Qt::ToolTipRole).toString(), why);
    user.end();
    tree.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree.view));
    vektest::grabScreen(&tree.view, "folder_tree_unreadable");

    ASSERT_EQ(::chmod(closed.constData(), 0755), 0);
    EXPECT_TRUE(
        vektest::processUntil([&]() { return model->hasChildren(tree.indexOf("closed")); }));
    EXPECT_TRUE(tree.indexOf("closed").data(Qt::ToolTipRole).toString().isEmpty());
    // The folder opened before shows its rows without another click.
    EXPECT_TRUE(
        vektest::processUntil([&]() { return model->rowCount(tree.indexOf("closed")) == 1; }));
}

TEST(XTreeViewFiles, HiddenSetActsOnlyAfterInvalidationAndMatchesTheExactPath) {
    struct Case {
        const char* name;
        bool dirOnly;
        std::vector<const char*> hidden;
        QStringList shownAfter;
    };
    const std::vector<Case> cases = {
        {"a file", false, {"z.txt"}, {"a", "B", "b", "A.txt"}},
        {"a folder in folder-only mode", true, {"b"}, {"a", "B"}},
        {"another case of the name hides nothing",
         false,
         {"Z.TXT"},
         {"a", "B", "b", "A.txt", "z.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FolderTree tree;
        tree.view.setDirOnly(c.dirOnly);
        tree.view.invalidateModel();
        const QStringList before = tree.topNames();
        vek::FileInfoSet hidden;
        for (const char* name : c.hidden) hidden.insert(QFileInfo(tree.path(name)));
        tree.view.set_filter(hidden);
        EXPECT_EQ(tree.topNames(), before);
        tree.view.invalidateModel();
        QStringList after = tree.topNames();
        QStringList expected = c.shownAfter;
        // B and b compare alike: their order among themselves is open.
        after.sort();
        expected.sort();
        EXPECT_EQ(after, expected);
        tree.view.remove_filter();
        tree.view.invalidateModel();
        EXPECT_EQ(tree.topNames().size(), before.size());
    }
}

TEST(XTreeViewFiles, RootSlashKeepsTheModelRootAndNotifiesLater) {
    FolderTree tree;
    EXPECT_FALSE(tree.view.is_root_path());
    QStringList roots;
    tree.view.listenerRootPathChanged += [&](const QString& path) { roots << path; };
    QElapsedTimer timer;
    timer.start();
    tree.view.set_root_path(QStringLiteral("/"));
    EXPECT_TRUE(tree.view.is_root_path());
    EXPECT_EQ(tree.view.rootPath(), tree.tmp.path());
    EXPECT_FALSE(tree.view.rootIndex().isValid());
    EXPECT_TRUE(roots.isEmpty());
    EXPECT_TRUE(vektest::processUntil([&]() { return !roots.isEmpty(); }, 5000));
    EXPECT_EQ(roots, QStringList{QStringLiteral("/")});
    EXPECT_GE(timer.elapsed(), 450);
}

TEST(XTreeViewFiles, MiddleReleaseDoubleClicksRightReleaseAsksForAMenu) {
    FolderTree tree;
    tree.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree.view));
    std::vector<QString> doubles, menus;
    tree.view.listenerFileDoubleClicked +=
        [&](const QFileInfo& file) { doubles.push_back(file.fileName()); };
    tree.view.listenerFileContextMenu +=
        [&](const QFileInfo& file) { menus.push_back(file.fileName()); };
    const QPoint zPos = tree.view.visualRect(tree.indexOf("z.txt")).center();
    QTest::mousePress(tree.view.viewport(), Qt::MiddleButton, Qt::NoModifier, zPos);
    QTest::mouseRelease(tree.view.viewport(), Qt::MiddleButton, Qt::NoModifier, zPos);
    EXPECT_EQ(doubles, std::vector<QString>{QStringLiteral("z.txt")});
    const QPoint aPos = tree.view.visualRect(tree.indexOf("A.txt")).center();
    QTest::mousePress(tree.view.viewport(), Qt::RightButton, Qt::NoModifier, aPos);
    QTest::mouseRelease(tree.view.viewport(), Qt::RightButton, Qt::NoModifier, aPos);
    EXPECT_EQ(menus, std::vector<QString>{QStringLiteral("A.txt")});
}

// The row under the mouse gets the hover fill over the whole row; leaving clears it.
TEST(XTreeViewFiles, HoveredRowIsFilledUntilTheMouseLeaves) {
    FolderTree tree;
    tree.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree.view));
    const QRect zRow = tree.view.visualRect(tree.indexOf("z.txt"));
    const QPoint emptyPart(tree.view.viewport()->width() - 6, zRow.center().y());
    const auto pixelAt = [&tree](QPoint p) {
        return QColor(tree.view.viewport()->grab().toImage().pixel(p));
    };
    const QColor before = pixelAt(emptyPart);
    QTest::mouseMove(tree.view.viewport(), zRow.center());
    QApplication::processEvents();
    EXPECT_EQ(tree.view.current_hoover().fileName(), QStringLiteral("z.txt"));
    const QColor hovered = pixelAt(emptyPart);
    // (120, 120, 120) at alpha 50 over the background.
    const auto blend = [](int bg) { return bg + (120 - bg) * 50 / 255; };
    EXPECT_NEAR(hovered.red(), blend(before.red()), 3);
    EXPECT_NEAR(hovered.blue(), blend(before.blue()), 3);
    vektest::grabScreen(&tree.view, QStringLiteral("folder_tree_hover"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tree.view, &leave);
    QApplication::processEvents();
    EXPECT_EQ(pixelAt(emptyPart), before);
}

TEST(XTreeView, HeaderFieldListsAsLongAsTheHeaderAreRefused) {
    vektest::CaptureLogger log;
    FolderTree tree;
    tree.view.hideHeaderFields({1, 2, 3});
    tree.view.showHeaderFields({0, 1, 2, 3});
    tree.view.hideHeaderFields({0, 1, 2, 3});
    log.flush();
    EXPECT_TRUE(
        log->contains(QStringLiteral("XTreeView::showHeaderFields, index 4, we have 4 items")));
    EXPECT_TRUE(
        log->contains(QStringLiteral("XTreeView::hideHeaderFields, index 4, we have 4 items")));
    for (int s = 1; s < 4; ++s) EXPECT_TRUE(tree.view.header()->isSectionHidden(s)) << s;
    EXPECT_FALSE(tree.view.header()->isSectionHidden(0));
}

TEST(XTreeViewFiles, HeaderStateRoundTripAndDamagedBytesKeepDefaults) {
    vektest::CaptureLogger log;
    vek::XNode node;
    node.setName(QStringLiteral("FolderTree"));
    {
        FolderTree tree;
        tree.view.showHeaderDetails(true);
        tree.view.header()->resizeSection(0, 260);
        tree.view.saveStates(&node);
    }
    {
        FolderTree tree;
        tree.view.restoreStates(&node);
        EXPECT_EQ(tree.view.header()->sectionSize(0), 260);
        EXPECT_TRUE(tree.view.header()->isSectionHidden(2));
    }
    node.getCreateNode(QStringLiteral("Header"), QString())
        ->setQByteArray(QStringLiteral("headerState"), QByteArray("not a header state"));
    {
        FolderTree tree;
        const QByteArray defaults = tree.view.header()->saveState();
        tree.view.restoreStates(&node);
        EXPECT_EQ(tree.view.header()->saveState(), defaults);
    }
    log.flush();
    EXPECT_EQ(log->count(QStringLiteral("damaged headerState")), 1);
    EXPECT_TRUE(log->contains(QStringLiteral("FolderTree")));
}

TEST(XTreeView, FirstExpansionFiresOnceAndBackgroundSheet) {
    FolderTree tree;
    int first = 0;
    tree.view.listenerFirstExpanded += [&]() { ++first; };
    tree.view.expand(tree.indexOf("a"));
    tree.view.expand(tree.indexOf("b"));
    EXPECT_TRUE(vektest::processUntil([&]() { return first > 0; }, 3000));
    QTest::qWait(300);
    EXPECT_EQ(first, 1);
    tree.view.setBackground(QColor(0x12, 0x34, 0x56));
    EXPECT_TRUE(tree.view.styleSheet().contains(QStringLiteral("background: #123456;")));
    EXPECT_TRUE(tree.view.styleSheet().contains(QStringLiteral(".QTreeView")));
}

TEST(XTreeViewFiles, RowsComingAndGoingKeepTheVisibleAndTheSelectedRowInPlace) {
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(dir.mkdir(QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0'))));
    XTreeViewFiles view;
    view.setSortingEnabled(true);
    view.set_root_path(tmp.path());
    view.resize(300, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QModelIndex root = view.rootIndex();
    ASSERT_TRUE(
        vektest::processUntil([&]() { return view.model()->rowCount(root) == 200; }, 10000));
    // The user looks at the middle of the folder and has chosen a row there.
    const QModelIndex middle = view.indexFromDir(dir.filePath(QStringLiteral("m100")));
    view.scrollTo(middle, QAbstractItemView::PositionAtTop);
    const QModelIndex chosen = view.indexFromDir(dir.filePath(QStringLiteral("m103")));
    view.selectionModel()->select(chosen,
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const auto topName = [&view]() { return view.indexAt(QPoint(1, 1)).data().toString(); };
    const auto chosenTop = [&]() {
        return view.visualRect(view.indexFromDir(dir.filePath(QStringLiteral("m103")))).top();
    };
    ASSERT_EQ(topName(), QStringLiteral("m100"));
    const int chosenAt = chosenTop();

    // Folders come above the shown rows (one, then a batch that the model sorts in one go),
    // and go again: what the user sees stays where it is.
    struct Step {
        const char* name;
        std::function<void()> change;
        int rows;
    };
    const std::vector<Step> steps = {
        {"one row above", [&]() { dir.mkdir(QStringLiteral("a000")); }, 201},
        {"a batch above",
         [&]() {
             for (int i = 0; i < 100; ++i)
                 dir.mkdir(QStringLiteral("b%1").arg(i, 3, 10, QLatin1Char('0')));
         },
         301},
        {"one row above goes",
         [&]() { QDir(dir.filePath(QStringLiteral("a000"))).removeRecursively(); }, 300},
        {"a batch above goes",
         [&]() {
             for (int i = 0; i < 100; ++i)
                 QDir(dir.filePath(QStringLiteral("b%1").arg(i, 3, 10, QLatin1Char('0'))))
                     .removeRecursively();
         },
         200},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        ASSERT_TRUE(vektest::processUntil(
            [&]() { return view.model()->rowCount(root) == step.rows; }, 20000));
        QTest::qWait(50);
        EXPECT_EQ(topName(), QStringLiteral("m100"));
        EXPECT_EQ(chosenTop(), chosenAt);
        EXPECT_EQ(view.selectedFile().fileName(), QStringLiteral("m103"));
    }
}

namespace {

// Folders first, then names regardless of case; names differing in case alone by exact name.
QStringList referenceOrder(QStringList folders, QStringList files) {
    const auto byName = [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : QString::compare(a, b) < 0;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    return folders + files;
}

QStringList rowNames(const QAbstractItemModel* model, const QModelIndex& parent) {
    QStringList names;
    for (int r = 0; r < model->rowCount(parent); ++r)
        names << model->index(r, 0, parent).data().toString();
    return names;
}

}  // namespace

// A folder larger than what the GUI thread takes in at once: the rows arrive in several steps,
// each step in its place, and the folder counts as loaded only with all of them in.
TEST(XTreeViewFiles, FolderLargerThanOneSliceArrivesInOrder) {
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    QStringList folders, files;
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("%1ir%2").arg(i % 2 ? "D" : "d").arg((i * 37) % 300);
        ASSERT_TRUE(dir.mkdir(name));
        folders << name;
    }
    for (int i = 0; i < 4500; ++i) {
        // Pairs of names alike but for case, and digits that sort unlike numbers.
        const QString name = QStringLiteral("%1ile%2.txt").arg(i % 2 ? "F" : "f").arg(i / 2);
        makeFile(dir.filePath(name));
        files << name;
    }
    const QStringList expected = referenceOrder(folders, files);

    XTreeViewFiles view;
    view.setSortingEnabled(true);
    QAbstractItemModel* model = view.model();
    int steps = 0;
    QStringList misordered;
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex& parent) {
        if (parent != view.rootIndex()) return;
        ++steps;
        // What shows at each step is already in its final order.
        const QStringList shown = rowNames(model, parent);
        int at = 0;
        for (const QString& name : shown) {
            at = expected.indexOf(name, at);
            if (at < 0) {
                misordered << name;
                return;
            }
        }
    });
    int rowsWhenLoaded = -1;
    view.listenerDirectoryLoaded += [&](const QString& path) {
        if (path == tmp.path()) rowsWhenLoaded = model->rowCount(view.rootIndex());
    };
    view.set_root_path(tmp.path());
    ASSERT_TRUE(vektest::processUntil([&]() { return rowsWhenLoaded >= 0; }, 30000));
    EXPECT_EQ(rowsWhenLoaded, expected.size());
    EXPECT_GT(steps, 1);
    EXPECT_TRUE(misordered.isEmpty()) << misordered.join(',').toStdString();
    EXPECT_EQ(rowNames(model, view.rootIndex()), expected);
}

// Changes on disk after the listing reach the rows in their places; rows that stay keep their
// indexes, and their shown sizes are read again.
TEST(XTreeViewFiles, FilesCreatedRemovedRenamedAfterListingShowInPlace) {
    FolderTree tree;
    const QPersistentModelIndex kept = tree.indexOf("b");
    struct Step {
        const char* name;
        std::function<void(QDir&)> change;
        QStringList names;
    };
    const std::vector<Step> steps = {
        {"a file comes",
         [](QDir& d) { makeFile(d.filePath(QStringLiteral("m.txt"))); },
         {"a", "B", "b", "A.txt", "m.txt", "z.txt"}},
        {"a file goes",
         [](QDir& d) { d.remove(QStringLiteral("A.txt")); },
         {"a", "B", "b", "m.txt", "z.txt"}},
        {"a file is renamed",
         [](QDir& d) { d.rename(QStringLiteral("z.txt"), QStringLiteral("0.txt")); },
         {"a", "B", "b", "0.txt", "m.txt"}},
        {"a folder comes, a file becomes a folder",
         [](QDir& d) {
             d.mkdir(QStringLiteral("C"));
             d.remove(QStringLiteral("m.txt"));
             d.mkdir(QStringLiteral("m.txt"));
         },
         {"a", "B", "b", "C", "m.txt", "0.txt"}},
    };
    QDir dir(tree.tmp.path());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(dir);
        // "B" and "b" differ in case alone: the exact name orders them.
        EXPECT_TRUE(vektest::processUntil([&]() { return tree.topNames() == step.names; }))
            << tree.topNames().join(',').toStdString();
        EXPECT_EQ(kept.data().toString(), QStringLiteral("b"));
    }
    EXPECT_TRUE(tree.view.fileFromModelIndex(tree.indexOf("m.txt")).isDir());

    const auto sizeOf = [&tree](const char* name) {
        const QModelIndex name0 = tree.indexOf(name);
        return name0.sibling(name0.row(), 1).data().toString();
    };
    EXPECT_EQ(sizeOf("0.txt"), QLocale::system().formattedDataSize(5));
    EXPECT_EQ(sizeOf("a"), QString());
    QFile grow(tree.path("0.txt"));
    ASSERT_TRUE(grow.open(QIODevice::Append));
    grow.write(QByteArray(2000, 'x'));
    grow.close();
    // A write inside a file is no change of the folder; a new entry is.
    makeFile(tree.path("n.txt"));
    EXPECT_TRUE(vektest::processUntil([&]() {
        return sizeOf("0.txt") == QLocale::system().formattedDataSize(2005);
    })) << sizeOf("0.txt").toStdString();
}

TEST(XTreeViewFiles, HiddenFilesComeAndGoWithTheFilter) {
    FolderTree tree;
    makeFile(tree.path(".hidden"));
    ASSERT_TRUE(QDir(tree.tmp.path()).mkdir(QStringLiteral(".cache")));
    const QStringList shown = {".cache", "a", "B", "b", ".hidden", "A.txt", "z.txt"};
    const QStringList plain = {"a", "B", "b", "A.txt", "z.txt"};
    EXPECT_TRUE(tree.view.is_hidden_files());
    EXPECT_TRUE(vektest::processUntil([&]() { return tree.topNames() == shown; }))
        << tree.topNames().join(',').toStdString();
    tree.view.set_hidden_files(false);
    EXPECT_FALSE(tree.view.is_hidden_files());
    EXPECT_TRUE(vektest::processUntil([&]() { return tree.topNames() == plain; }))
        << tree.topNames().join(',').toStdString();
    tree.view.set_hidden_files(true);
    EXPECT_TRUE(vektest::processUntil([&]() { return tree.topNames() == shown; }))
        << tree.topNames().join(',').toStdString();
}

// A new root while a big folder is still being listed: the old listing is dropped, never
// reported as loaded, and the view shows the new root's rows only.
TEST(XTreeViewFiles, NewRootWhileABigListingRunsShowsOnlyTheNewRoot) {
    QTemporaryDir big, small;
    for (int i = 0; i < 20000; ++i)
        makeFile(QDir(big.path()).filePath(QStringLiteral("big%1").arg(i)));
    makeFile(QDir(small.path()).filePath(QStringLiteral("one.txt")));
    ASSERT_TRUE(QDir(small.path()).mkdir(QStringLiteral("two")));

    XTreeViewFiles view;
    view.setSortingEnabled(true);
    QStringList loaded;
    view.listenerDirectoryLoaded += [&](const QString& path) { loaded << path; };
    view.set_root_path(big.path());
    view.set_root_path(small.path());
    ASSERT_TRUE(vektest::processUntil([&]() { return loaded.contains(small.path()); }));
    EXPECT_EQ(rowNames(view.model(), view.rootIndex()),
              (QStringList{QStringLiteral("two"), QStringLiteral("one.txt")}));
    // Whatever the pool still had of the old listing has come back and was dropped.
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(30000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(loaded.contains(big.path())) << loaded.join(',').toStdString();
    EXPECT_FALSE(view.get_model_FS().isListed(view.get_model_FS().index(big.path())));
    EXPECT_EQ(rowNames(view.model(), view.rootIndex()).size(), 2);
}

// A file deep in folders not listed yet is selected at once; the listings arriving later put
// their rows around it without a second row of the same file.
TEST(XTreeViewFiles, SelectingADeepFileBeforeItsFoldersAreListedSelectsIt) {
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("p/q/r")));
    QStringList names;
    for (const char* name : {"k.txt", "A.txt", "z.txt", "target.txt"}) {
        makeFile(dir.filePath(QStringLiteral("p/q/r/") + QLatin1String(name)));
        names << QLatin1String(name);
    }
    ASSERT_TRUE(dir.mkdir(QStringLiteral("p/q/r/sub")));
    const QString target = dir.filePath(QStringLiteral("p/q/r/target.txt"));
    const QString folder = dir.filePath(QStringLiteral("p/q/r"));

    XTreeViewFiles view;
    view.setSortingEnabled(true);
    QStringList loaded;
    view.listenerDirectoryLoaded += [&](const QString& path) { loaded << path; };
    std::vector<QString> selected;
    view.listenerFileSelected +=
        [&](const QFileInfo& file) { selected.push_back(file.absoluteFilePath()); };
    view.resize(300, 300);
    view.show();
    view.set_root_path(tmp.path());
    view.selectFile(target, false);
    EXPECT_EQ(view.selectedFile().absoluteFilePath(), target);
    EXPECT_EQ(selected, std::vector<QString>{target});
    EXPECT_TRUE(view.isExpanded(view.indexFromDir(folder)));

    ASSERT_TRUE(vektest::processUntil([&]() { return loaded.contains(folder); }));
    const QStringList rows = rowNames(view.model(), view.indexFromDir(folder));
    EXPECT_EQ(rows, referenceOrder({QStringLiteral("sub")}, names));
    EXPECT_EQ(view.selectedFile().absoluteFilePath(), target);
    EXPECT_TRUE(view.isExpanded(view.indexFromDir(dir.filePath(QStringLiteral("p")))));
}

// A listed folder removed and made again under its name, faster than the tree hears of either
// (rm -rf build && mkdir build): the watcher let go of the old folder, the new one is followed.
TEST(XTreeViewFiles, FolderRemovedAndMadeAgainIsFollowed) {
    FolderTree tree;
    vek::FileTreeModel& model = tree.view.get_model_FS();
    const QString folder = tree.path("a");
    const auto names = [&]() { return rowNames(&model, model.index(folder)).join(','); };
    model.fetchMore(model.index(folder));
    tree.waitLoaded(folder);
    ASSERT_EQ(names(), QStringLiteral("deep,inner.txt"));

    const int loads = tree.loaded.count(folder);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir(tree.tmp.path()).mkdir(QStringLiteral("a")));
    // The folder's own change lists it again: empty now.
    ASSERT_TRUE(vektest::processUntil([&]() { return tree.loaded.count(folder) > loads; }));
    EXPECT_EQ(names(), QString());

    makeFile(QDir(folder).filePath(QStringLiteral("made.txt")));
    EXPECT_TRUE(vektest::processUntil([&]() { return names() == QStringLiteral("made.txt"); }))
        << names().toStdString();
}

// A folder that changes at every turn of the event loop, more often than a listing of it takes:
// a listing still runs to its end, and its rows hold every file that stays.
TEST(XTreeViewFiles, FolderChangingFasterThanItIsListedStillGetsAFinishedListing) {
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    QStringList stable;
    for (int i = 0; i < 20000; ++i) {
        stable << QStringLiteral("stable%1").arg(i);
        makeFile(dir.filePath(stable.back()));
    }
    vek::FileTreeModel model;
    int loads = 0;
    QStringList rowsWhenLoaded;
    QObject::connect(&model, &vek::FileTreeModel::directoryLoaded, [&](const QString& path) {
        if (path != tmp.path()) return;
        ++loads;
        rowsWhenLoaded = rowNames(&model, model.index(path));
    });
    model.setRootPath(tmp.path());
    ASSERT_TRUE(vektest::processUntil([&]() { return loads == 1; }, 60000));

    const QString churnPath = dir.filePath(QStringLiteral("churn"));
    QTimer churn;
    QObject::connect(&churn, &QTimer::timeout, [&]() {
        if (QFile::exists(churnPath))
            QFile::remove(churnPath);
        else
            makeFile(churnPath);
    });
    churn.start(0);
    ASSERT_TRUE(vektest::processUntil([&]() { return loads > 1; }, 60000));
    churn.stop();
    rowsWhenLoaded.removeAll(QStringLiteral("churn"));
    EXPECT_TRUE(rowsWhenLoaded == referenceOrder({}, stable)) << rowsWhenLoaded.size();
}

// Choices made faster than the tree's delayed scroll (a start folder, then a typed path), then
// a scroll of the user's: when the delayed scrolls come, none of them takes the view back to a
// row chosen before, or undoes what the user did.
TEST(XTreeViewFiles, AScrollOfTheUserRightAfterChoicesIsKept) {
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(dir.mkdir(QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0'))));
    XTreeViewFiles view;
    view.setSortingEnabled(true);
    QStringList loaded;
    view.listenerDirectoryLoaded += [&](const QString& path) { loaded << path; };
    view.resize(300, 300);
    view.show();
    view.set_root_path(tmp.path());
    ASSERT_TRUE(vektest::processUntil([&]() {
        return loaded.contains(tmp.path()) && view.model()->rowCount(view.rootIndex()) >= 300;
    }));

    view.selectFile(dir.filePath(QStringLiteral("s150")), false);
    view.selectFile(dir.filePath(QStringLiteral("s299")), false);
    QScrollBar* bar = view.verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    ASSERT_EQ(bar->value(), 0);
    QElapsedTimer clock;
    clock.start();
    vektest::processUntil([&]() { return clock.elapsed() > 300; }, 1000);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(view.selectedFile().fileName(), QStringLiteral("s299"));
}

// A chosen row at the bottom of the view stays whole in sight while the view gets lower: a
// column grown wider than the view brings a scroll bar across, or the window is made lower.
TEST(XTreeViewFiles, TheChosenRowStaysWholeInSightAsTheViewGetsLower) {
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(dir.mkdir(QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0'))));
    const struct {
        const char* name;
        std::function<void(XTreeViewFiles&)> lower;
    } cases[] = {
        {"a scroll bar across", [](XTreeViewFiles& v) { v.header()->resizeSection(0, 1000); }},
        {"a lower window", [](XTreeViewFiles& v) { v.resize(300, v.height() / 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XTreeViewFiles view;
        view.setSortingEnabled(true);
        QStringList loaded;
        view.listenerDirectoryLoaded += [&](const QString& path) { loaded << path; };
        view.hideHeaderFields({1, 2, 3});  // the name alone: no scroll bar across yet
        view.resize(300, 300);
        view.show();
        view.set_root_path(tmp.path());
        ASSERT_TRUE(vektest::processUntil([&]() {
            return loaded.contains(tmp.path()) && view.model()->rowCount(view.rootIndex()) >= 300;
        }));
        const QString chosen = dir.filePath(QStringLiteral("s299"));
        const auto wholeInSight = [&]() {
            const QRect row = view.visualRect(view.indexFromDir(chosen));
            const QRect shown = view.viewport()->rect();
            return !row.isEmpty() && row.top() >= shown.top() && row.bottom() <= shown.bottom();
        };
        // Rows fill the view to two pixels of its bottom: less than a scroll bar's height.
        const int rowHeight = view.visualRect(view.model()->index(0, 0, view.rootIndex())).height();
        ASSERT_GT(rowHeight, 0);
        view.resize(300, view.height() - view.viewport()->height() + 11 * rowHeight + 2);
        view.selectFile(chosen, false);
        ASSERT_TRUE(vektest::processUntil(wholeInSight));
        const int height = view.viewport()->height();

        c.lower(view);
        ASSERT_TRUE(vektest::processUntil([&]() { return view.viewport()->height() < height; }));
        EXPECT_TRUE(wholeInSight()) << view.visualRect(view.indexFromDir(chosen)).bottom() << " in "
                                    << view.viewport()->height();
        EXPECT_EQ(view.selectedFile().absoluteFilePath(), chosen);
    }
}
