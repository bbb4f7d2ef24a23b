// The folder preview over real folders: the table's order and its header clicks, hidden
// entries, the switch to thumbnails and back, the nested container, a very large folder and a
// quick second folder.
#include "AppKernel.h"

#include "dir/LimitedPreviewContainer.h"
#include "dir/PreviewDir.h"
#include "dir/PreviewDirSimple.h"
#include "dir/impl/private_PreviewDir.h"
#include "find/PanThumb.h"
#include "find/PanelThumbs.h"

#include "LoggedTest.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XTableWidget.h"
#include "vek/plind/XTools.h"

#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <utility>

using trovex::PreviewDir;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

class PreviewDirTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = QFileInfo(dir.path()).canonicalFilePath();
        // Folders, files of different sizes, times and letter cases.
        QDir(root).mkpath("folder/zeta");
        QDir(root).mkpath("folder/Alpha");
        const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-10);
        struct F {
            const char* name;
            int size;
            int day;
        };
        for (const F& f :
             {F{"b.txt", 300, 1}, F{"C.txt", 10, 3}, F{"a.txt", 2000, 2}, F{".hidden", 50, 4}}) {
            const QString p = root + "/folder/" + f.name;
            trovextest::writeBytes(p, QByteArray(f.size, 'x'));
            QFile file(p);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(base.addDays(f.day), QFileDevice::FileModificationTime));
        }
    }

    PreviewDir* preview() {
        preview_ = std::make_unique<PreviewDir>();
        preview_->ini();
        QWidget* w = preview_->widget_preview();
        w->resize(800, 600);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return preview_.get();
    }

    // Opens the folder and waits until its rows are made.
    void open(PreviewDir* p, const QString& path) {
        p->open_file(QFileInfo(path));
        waitRows(p);
    }
    void waitRows(PreviewDir* p) {
        ASSERT_TRUE(waitUntil([&]() { return !p->impl()->is_loading(); }, 120000));
    }

    QStringList names(PreviewDir* p) const {
        QStringList out;
        vek::XTableWidget* t = p->impl()->table;
        for (int r = 0; r < t->rowCount(); ++r) out << (t->item(r, 0) ? t->item(r, 0)->text() : "");
        return out;
    }

    void clickHeader(PreviewDir* p, int column) {
        QHeaderView* header = p->impl()->table->horizontalHeader();
        header->viewport()->repaint();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        waitRows(p);
    }

    static QImage arrow(bool down) {
        return QIcon(down ? ":/res/icons/arrow-down.png" : ":/res/icons/arrow-up.png")
            .pixmap(16, 16)
            .toImage();
    }
    QImage headerIcon(PreviewDir* p, int column) const {
        return p->impl()->table->horizontalHeaderItem(column)->icon().pixmap(16, 16).toImage();
    }

    QTemporaryDir dir;
    QString root;
    AppKernel app;
    std::unique_ptr<PreviewDir> preview_;
};

}  // namespace

TEST_F(PreviewDirTest, TheTableListsFoldersFirstAndSortsByTheClickedHeader) {
    PreviewDir* p = preview();
    open(p, root + "/folder");
    // Names without case, folders first; hidden entries left out.
    EXPECT_EQ(names(p), QStringList({"Alpha", "zeta", "a.txt", "b.txt", "C.txt"}));
    vek::XTableWidget* t = p->impl()->table;
    EXPECT_EQ(t->columnCount(), 3);
    EXPECT_EQ(t->horizontalHeaderItem(1)->text(), "Size");
    EXPECT_EQ(t->item(2, 1)->text(), "2.000");
    EXPECT_EQ(t->item(2, 1)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    EXPECT_EQ(t->objectName(), "previewDir");

    struct Step {
        int column;
        QStringList names;
        bool arrowDown;
    };
    const Step steps[] = {
        // Size: the largest first, then the smallest first.
        {1, {"Alpha", "zeta", "a.txt", "b.txt", "C.txt"}, false},
        {1, {"zeta", "Alpha", "C.txt", "b.txt", "a.txt"}, true},
        // Name keeps its own flag (still ascending), folders stay first.
        {0, {"Alpha", "zeta", "a.txt", "b.txt", "C.txt"}, true},
        {0, {"zeta", "Alpha", "C.txt", "b.txt", "a.txt"}, false},
        // Date: the newest first.
        {2, {"C.txt", "a.txt", "b.txt"}, false},
    };
    for (const Step& s : steps) {
        clickHeader(p, s.column);
        QStringList got = names(p);
        if (s.column == 2) got = got.mid(2);  // the two folders' times are those of the test
        EXPECT_EQ(got, s.names) << s.column;
        EXPECT_EQ(headerIcon(p, s.column), arrow(s.arrowDown)) << s.column;
    }
}

TEST_F(PreviewDirTest, HiddenEntriesOnlyAfterTheFlagAndAReload) {
    PreviewDir* p = preview();
    // A refresh before any folder lists nothing (not the working folder).
    p->refresh();
    waitRows(p);
    EXPECT_EQ(p->impl()->table->rowCount(), 0);
    open(p, root + "/folder");
    EXPECT_FALSE(names(p).contains(".hidden"));
    p->set_flag_hidden_files(true);
    EXPECT_TRUE(p->flag_hidden_files());
    EXPECT_FALSE(names(p).contains(".hidden"));  // not before the reload
    p->refresh();
    waitRows(p);
    EXPECT_TRUE(names(p).contains(".hidden"));
    EXPECT_EQ(names(p).size(), 6);
}

// The page of the shown folder beside its listing, and its Deep Info: the figures count every
// entry, and while the listing leaves hidden ones out an "of these, hidden" row set in under
// each figure says how many of it the listing hides (in Deep Info with all that hidden folders
// hold), so that 5 folders with 2 hidden read as 5, not 5 + 2. With hidden entries shown, no
// such row.
TEST_F(PreviewDirTest, TheFolderPageSaysHowManyOfItsFiguresTheListingHides) {
    const QString top = root + "/top";
    for (const char* d : {"one", "two", "three", ".cache", ".git/objects"}) QDir(top).mkpath(d);
    for (const char* f : {"notes.txt", ".profile", ".bashrc", "one/x.txt", "one/.keep", ".git/HEAD",
                          ".git/objects/ab"})
        trovextest::writeBytes(top + "/" + f, "abc");
    PreviewDir* p = preview();
    auto* page = dynamic_cast<trovex::PreviewDirSimple*>(p->impl()->container->previewDirectory());
    ASSERT_NE(page, nullptr);
    const auto row = [](const QString& label, const QString& value) {
        return QStringLiteral(
                   "<tr><td style=\"padding-right:20px;padding-left:20px;\">%1</td><td>%2"
                   "</td></tr>")
            .arg(label, value);
    };
    const auto part = [](const QString& value) {
        return QStringLiteral(
                   "<tr><td style=\"padding-right:20px;padding-left:40px;font-weight:"
                   "normal;\">of these, hidden</td><td style=\"font-weight:normal;\">%1</td></tr>")
            .arg(value);
    };
    struct Case {
        bool hidden;
        QStringList listed;
        QString rows;  // in this order, nothing between them
        QString deepRows;
    };
    const Case cases[] = {
        {false,
         {"one", "three", "two", "notes.txt"},
         row("Subdirs", "5") + part("2") + row("Files", "3") + part("2"),
         // .cache, .git and .git/objects; .profile, .bashrc, one/.keep and the two in .git.
         row("Subdirectories", "6") + part("3") + row("Files", "7") + part("5")},
        {true,
         {".cache", ".git", "one", "three", "two", ".bashrc", ".profile", "notes.txt"},
         row("Subdirs", "5") + row("Files", "3"),
         row("Subdirectories", "6") + row("Files", "7")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden);
        p->set_flag_hidden_files(c.hidden);
        open(p, top);
        ASSERT_TRUE(waitUntil([&]() { return !page->is_listing() && page->html().contains(top); }));
        EXPECT_EQ(names(p), c.listed);
        const QString html = page->html();
        EXPECT_TRUE(html.contains(c.rows)) << html.toStdString();
        EXPECT_EQ(html.contains("hidden"), !c.hidden) << html.toStdString();
        if (!c.hidden) {
            const QImage shot = vektest::grabScreen(p->widget_preview(), "folder_page_hidden");
            EXPECT_FALSE(vektest::isBlank(shot));
        }
        p->onDeepInfo();
        ASSERT_TRUE(waitUntil([&]() { return !page->is_counting(); }, 60000));
        const QString deep = page->html();
        EXPECT_TRUE(deep.contains(c.deepRows)) << deep.toStdString();
        EXPECT_EQ(deep.contains("hidden"), !c.hidden) << deep.toStdString();
        if (!c.hidden) {
            const QImage shot = vektest::grabScreen(p->widget_preview(), "folder_deep_info_hidden");
            EXPECT_FALSE(vektest::isBlank(shot));
        }
    }
    // As German and Russian users read the share.
    p->set_flag_hidden_files(false);
    for (const auto& [code, label] :
         {std::pair<const char*, const char*>{"de", "davon versteckt"}, {"ru", "из них скрытых"}}) {
        const QString share =
            QString::fromUtf8(label) + "</td><td style=\"font-weight:normal;\">2</td>";
        vek::XTools::lang = QString::fromLatin1(code);
        open(p, top);
        const bool read = waitUntil([&]() { return page->html().contains(share); });
        vek::XTools::lang = QStringLiteral("en");
        EXPECT_TRUE(read) << page->html().toStdString();
    }
}

TEST_F(PreviewDirTest, ASecondIniDoesNothingAndTheLimitedContainerShowsFoldersSimply) {
    PreviewDir* p = preview();
    vek::XTableWidget* table = p->impl()->table;
    p->ini();
    EXPECT_EQ(p->impl()->table, table);
    log.flush();
    EXPECT_EQ(log->count("PreviewDir::Impl::ini - already initialized"), 0);
    EXPECT_EQ(p->context_previews()->getName(), "CONTEXT-RIGHT-DIR");

    // The nested container's folder preview is the simple one, made once, with the set.
    p->set_text_file_extensions({"txt"});
    trovex::AbstractPreviewDir* nested = p->impl()->container->previewDirectory();
    ASSERT_NE(dynamic_cast<trovex::PreviewDirSimple*>(nested), nullptr);
    EXPECT_EQ(dynamic_cast<PreviewDir*>(nested), nullptr);
    EXPECT_EQ(p->impl()->container->previewDirectory(), nested);
    // Deep info goes to it.
    nested->open_file(QFileInfo(root + "/folder"));
    p->onDeepInfo();
    auto* simple = static_cast<trovex::PreviewDirSimple*>(nested);
    ASSERT_TRUE(waitUntil([&]() { return !simple->is_counting(); }));
    EXPECT_EQ(simple->scanner_task().statistics.textFiles.load(), 3);
}

TEST_F(PreviewDirTest, ThumbnailsAndBackShowTheSameFolder) {
    PreviewDir* p = preview();
    open(p, root + "/folder");
    PreviewDir::Impl* d = p->impl();
    d->on_active_win_view(1);
    EXPECT_EQ(d->stacked->currentWidget(), d->thumbs);
    d->setFilepath(nullptr, root + "/folder");
    // Hidden entries included in the grid, folders first.
    ASSERT_TRUE(waitUntil([&]() { return d->thumbs->tiles().size() == 6u; }));
    EXPECT_EQ(d->thumbs->tiles()[0]->fileInfo.fileName(), "Alpha");
    d->on_active_win_view(7);  // unknown: nothing changes
    EXPECT_EQ(d->stacked->currentWidget(), d->thumbs);
    d->on_active_win_view(0);
    d->setFilepath(nullptr, root + "/folder");
    waitRows(p);
    EXPECT_EQ(d->stacked->currentWidget(), d->table);
    EXPECT_EQ(names(p).size(), 5);
    EXPECT_EQ(p->file_info().absoluteFilePath(), root + "/folder");
}

TEST_F(PreviewDirTest, RowsAndTilesReportTheirFiles) {
    PreviewDir* p = preview();
    open(p, root + "/folder");
    QStringList selected;
    QStringList doubled;
    p->listenerSelected += [&](const QFileInfo& f) { selected << f.fileName(); };
    p->listenerDoubleClick += [&](const QFileInfo& f) { doubled << f.fileName(); };
    vek::XTableWidget* t = p->impl()->table;
    const QRect cell = t->visualRect(t->model()->index(2, 0));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(selected, QStringList({"a.txt"}));
    EXPECT_EQ(doubled, QStringList({"a.txt"}));
    EXPECT_EQ(p->context_previews()->file().fileName(), "a.txt");
}

TEST_F(PreviewDirTest, AHundredThousandEntriesFillWithoutFreezingTheWindow) {
    const QString big = root + "/big";
    QDir().mkpath(big);
    for (int i = 0; i < 100000; ++i) {
        QFile f(QStringLiteral("%1/e%2").arg(big).arg(i, 6, 10, QChar('0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    PreviewDir* p = preview();
    int ticks = 0;
    int ticksWhileLoading = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        ++ticks;
        if (p->impl()->is_loading()) ++ticksWhileLoading;
    });
    timer.start(10);
    open(p, big);
    timer.stop();
    EXPECT_EQ(p->impl()->table->rowCount(), 100000);
    EXPECT_EQ(p->impl()->table->item(99999, 0)->text(), "e099999");
    // The timer kept firing while the rows were made.
    EXPECT_GT(ticksWhileLoading, 3) << ticks;
}

TEST_F(PreviewDirTest, AQuickSecondFolderWinsOverASlowFirst) {
    const QString big = root + "/big";
    QDir().mkpath(big);
    for (int i = 0; i < 20000; ++i) {
        QFile f(QStringLiteral("%1/e%2").arg(big).arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    PreviewDir* p = preview();
    p->open_file(QFileInfo(big));
    p->open_file(QFileInfo(root + "/folder"));
    waitRows(p);
    QTest::qWait(300);  // the first listing has come back meanwhile and was dropped
    EXPECT_EQ(names(p), QStringList({"Alpha", "zeta", "a.txt", "b.txt", "C.txt"}));
    EXPECT_EQ(p->file_info().absoluteFilePath(), root + "/folder");
    // A folder that cannot be listed gives an empty table.
    open(p, root + "/missing");
    EXPECT_EQ(p->impl()->table->rowCount(), 0);
}
