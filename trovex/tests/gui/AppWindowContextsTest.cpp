// The windows of the contexts that open one program window by itself, built from their
// command lines in this process and driven here: the details window with the hits of its
// search, the thumbnail grid with its paced scroll events, the language editor, the
// properties window and the help page.
#include "AppKernel.h"
#include "../../srcTesting/basic/AppWindowContexts.h"

#include "dialogs/WinDetails.h"
#include "find/PanThumb.h"
#include "find/PanelThumbs.h"
#include "gui/WinProperties.h"
#include "gui/lang/WinLang.h"
#include "gui/panPreview/PanPreview.h"
#include "gui/panPreview/PanPreviewAsc.h"

#include "LoggedTest.h"
#include "Screens.h"

#include "vek/FormatHelpers.h"
#include "vek/XNode.h"
#include "vek/XRamLayer.h"
#include "vek/XRamLayerGroup.h"
#include "vek/XThreadPool.h"
#include "vek/plind/XBrowserWindow.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XElidedLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XTabWidget.h"
#include "vek/plind/XTestWindow.h"
#include "vek/plind/XThumb.h"
#include "vek/plind/XVScrollPanel.h"
#include "vek/plind/viewText/XTextView.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <memory>
#include <set>
#include <string>
#include <vector>

using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Builds program windows through the testTrovex build functions, each from a command line, then
// shows, drives and closes them. A build gives 0 and a window, or a nonzero code and no window
// when a key is missing or its value cannot be used. The fixture holds one kernel per case, and
// kernelFor gives it the next command line. Searches and picture loads run beside the GUI thread
// and report through the event loop, so the cases wait for a state before they check it. TearDown
// waits for the thread pool while the kernel still exists, since the members go after it.
class AppWindowContextsTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Symbolic links in the temporary path are resolved here, because cases compare paths
        // built on root as text with titles, fields and log lines.
        root = QFileInfo(dir.path()).canonicalFilePath();
        // The configuration is a global of the process, so settings changed by an earlier case
        // must not reach this one.
        trovex::config = trovex::WinFinderConfig();
    }
    void TearDown() override { EXPECT_TRUE(vek::XThreadPool::wait_for_all(60000)); }

    // The case's one kernel, its command line now the program, the context and its keys.
    AppKernel& kernelFor(const QStringList& words) {
        // The program name goes in front, as in a real argument list, so callers start with the
        // context's name.
        const QStringList all = QStringList{"trovex"} + words;
        if (!app) {
            app = std::make_unique<AppKernel>(all);
            return *app;
        }
        // Later calls keep the kernel and give it new words. References returned earlier stay
        // valid but see the new command line too, since they name the same object.
        std::vector<std::string> utf8;
        for (const QString& w : all) utf8.push_back(w.toStdString());
        // The kernel gets raw pointers into this object, so it lives in the fixture rather than on
        // the stack. Replacing it frees the former words, and fromMain follows at once with the
        // new ones.
        line = std::make_unique<vektest::ProgramArgs>(std::move(utf8));
        app->kernel->fromMain(line->argc, line->pointers.data());
        return *app;
    }
    // Looks at what has been logged up to this moment and does not wait for a line to come, unlike
    // log->waitFor. The flush brings pending lines in first.
    bool loggedNow(const QString& text) {
        log.flush();
        return log->contains(text);
    }
    // Gives the layer with the search hits, or null while layer 1000 does not exist. The pointer
    // reaches into the window's renderer, so it must not be kept past the window's life.
    static vek::find::XRamLayer* marks(trovex::WinDetails* w) {
        vek::find::XRamLayerGroup& group = w->panAsc->textView->renderer.layersSearch;
        return group.contains_layer(1000) ? &group.layer_by_ID(1000) : nullptr;
    }
    // A missing layer counts as 0, so this cannot tell a search that has not reported yet from one
    // without hits. Cases that expect 0 must first wait for the search to end.
    static int markCount(trovex::WinDetails* w) {
        const vek::find::XRamLayer* l = marks(w);
        return l == nullptr ? 0 : l->size();
    }

    // Members are destroyed from the bottom up: the kernel goes before the argument storage it was
    // given pointers to, and the folder goes last.
    QTemporaryDir dir;
    QString root;
    std::unique_ptr<vektest::ProgramArgs> line;
    std::unique_ptr<AppKernel> app;
};

// ---- winView ---------------------------------------------------------------------------------

struct ViewCase {
    const char* name;
    QStringList keys;  // after --file <notes.txt>
    // Expected number of hits. 0 also picks the branch that waits for the thread pool, since there
    // is no count to wait for.
    int marks;
    bool statsTab;
};

TEST_F(AppWindowContextsTest, ViewWindowOpensFirstThenMarksTheHitsOfItsSearch) {
    QByteArray text;
    // Rows 5, 31 and 58 carry the term, which gives the three expected hits. The text is plain
    // ASCII, so byte and character offsets agree when the marks are checked below.
    for (int i = 0; i < 60; ++i) {
        text += "row " + QByteArray::number(i);
        text += (i == 5 || i == 31 || i == 58) ? " has a Vector3 in it\n\n" : " plain words\n\n";
    }
    trovextest::writeBytes(root + "/notes.txt", text);
    const ViewCase cases[] = {
        {"three hits", {"--find", "Vector3"}, 3, false},
        {"no hit", {"--find", "Quaternion"}, 0, false},
        {"no expression", {}, 0, false},
        {"stats tab", {"--find", "Vector3", "--stats", "true"}, 3, true},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one log. Without the clear, the result line of the first case would fail
        // the "no hit" case, which expects none.
        log->clear();
        AppKernel& k = kernelFor(QStringList{"winView", "--file", root + "/notes.txt"} + c.keys);
        trovex::WinDetails* built = nullptr;
        ASSERT_EQ(testTrovex::buildViewWindow(*k.kernel, built), 0);
        ASSERT_NE(built, nullptr);
        // The window deletes itself after closing. The QPointer turns null then, where the raw
        // pointer would dangle.
        QPointer<trovex::WinDetails> w(built);
        // The search result comes through the event loop: none is there before it turns.
        EXPECT_EQ(markCount(w), 0);
        EXPECT_EQ(w->fileInfo, QFileInfo(root + "/notes.txt"));
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(log->waitFor("needed ", 5000));
        EXPECT_TRUE(loggedNow("sFile <<<" + root + "/notes.txt>>>"));
        if (c.marks > 0) {
            ASSERT_TRUE(waitUntil([&]() { return markCount(w) == c.marks; }));
        } else {
            // Without hits nothing visible changes. The pool is drained so that the search has
            // ended, then the event loop turns for 100 ms so that a result wrongly sent would be
            // delivered before the checks.
            ASSERT_TRUE(vek::XThreadPool::wait_for_all(20000));
            QTest::qWait(100);
            EXPECT_EQ(markCount(w), 0);
            EXPECT_FALSE(loggedNow("WinView::set_file_result"));
        }
        // The cast gives null when another tab is in front, so one comparison covers both the
        // cases with --stats and those without.
        auto* stats = dynamic_cast<trovex::PanStats*>(w->tabs->currentWidget());
        EXPECT_EQ(stats != nullptr, c.statsTab);
        if (c.marks == 3 && !c.statsTab) {
            // The three rows with the term, in file order.
            const vek::find::XRamLayer* l = marks(w);
            ASSERT_NE(l, nullptr);
            for (int i = 0; i < 3; ++i) {
                // start and end are offsets into the file's text with end exclusive, so end -
                // start is 7 for "Vector3".
                const vek::find::XRam& m = l->arMarkRam[std::size_t(i)];
                EXPECT_EQ(text.mid(int(m.start), int(m.end - m.start)), QByteArray("Vector3")) << i;
            }
            const QImage shot = vektest::grabScreen(w, "winView");
            EXPECT_FALSE(vektest::isBlank(shot));
            // The marks' green shows in the text.
            bool green = false;
            // Every second pixel in both directions is enough to meet a marked word. The loop
            // conditions end the scan at the first match.
            for (int y = 0; y < shot.height() && !green; y += 2)
                for (int x = 0; x < shot.width() && !green; x += 2)
                    green = vektest::colourNear(shot, x, y, QColor(Qt::green), 40);
            EXPECT_TRUE(green);
        }
        w->close();
        // The deletion is waited for before the next case gives the shared kernel a new command
        // line.
        ASSERT_TRUE(waitUntil([&]() { return w.isNull(); })) << "deletes itself when closed";
        // Asked after the window is gone, so its "View" node has to outlive it in the test node.
        EXPECT_NE(k.kernel->getCreateNodeTest(QString())->query("View"), nullptr);
    }
}

// Each refusal has to return its code, leave the caller's pointer null and log the reason. Code 4
// stands for a value that cannot be used, here a missing file or an expression with an open
// bracket, and 6 for a missing --file key.
TEST_F(AppWindowContextsTest, ViewWindowRefusesMissingFilesBadExpressionsAndMissingKeys) {
    trovextest::writeBytes(root + "/a.txt", "abc\n");
    struct Case {
        const char* name;
        QStringList keys;
        int result;
        const char* line;
    } const cases[] = {
        {"missing file", {"--file", "/nonexistent"}, 4, "does not exist"},
        {"unbalanced bracket",
         {"--file", root + "/a.txt", "--find", "(abc"},
         4,
         "::test_show_WinView, problems with symbols"},
        {"no file key", {"--find", "abc"}, 6, "example:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->clear();
        AppKernel& k = kernelFor(QStringList{"winView"} + c.keys);
        trovex::WinDetails* w = nullptr;
        EXPECT_EQ(testTrovex::buildViewWindow(*k.kernel, w), c.result);
        EXPECT_EQ(w, nullptr);
        EXPECT_TRUE(loggedNow(c.line));
        // No window may be left over from a refused build, not even a hidden one that the caller
        // has no pointer to.
        EXPECT_TRUE(vek::XTools::getAbstractWindows(false, false).empty());
    }
}

TEST_F(AppWindowContextsTest, ClosingTheViewWindowDuringALargeSearchCancelsIt) {
    // Enough text that the search is still running when the window closes: the test fails
    // on the result arriving, so it notices a file that is too small.
    {
        // The file is closed at the end of this block, which writes out its buffer before the
        // window opens it.
        QFile f(root + "/large.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray block;
        for (int i = 0; i < 20000; ++i) block += "words and more words with Vector3 inside\n";
        // One line has 41 bytes, so a block has 820,000 and the file 123,000,000 bytes, with
        // 3,000,000 hits.
        for (int i = 0; i < 150; ++i) ASSERT_EQ(f.write(block), block.size());
    }
    AppKernel& k = kernelFor({"winView", "--file", root + "/large.txt", "--find", "Vector3"});
    trovex::WinDetails* built = nullptr;
    ASSERT_EQ(testTrovex::buildViewWindow(*k.kernel, built), 0);
    QPointer<trovex::WinDetails> w(built);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // Gives the search time to get going, so that the close falls into it and not before its
    // start.
    QTest::qWait(200);
    w->close();
    ASSERT_TRUE(waitUntil([&]() { return w.isNull(); }));
    // The pool must be idle well before the limit, and the wait after it lets a queued result
    // arrive. Only then does the missing result line mean that the search was cancelled.
    EXPECT_TRUE(vek::XThreadPool::wait_for_all(20000));
    QTest::qWait(200);
    EXPECT_FALSE(loggedNow("WinView::set_file_result")) << "the result came before the close";
    EXPECT_TRUE(loggedNow("startViewSearch, closed during the search, stopped early:true"))
        << "the close stops the search instead of waiting for its end";
}

// ---- testThumbs ------------------------------------------------------------------------------

TEST_F(AppWindowContextsTest, ThumbGridLoadsTheVisibleTilesOnEachPacedScroll) {
    // Pictures large enough that the first loads (about a second of decoding) still run when
    // the scroll's paced event comes; one file saved, the others copies of it.
    {
        // At 4 bytes a pixel, one decoded picture takes 4800 x 3600 x 4 = 69,120,000 bytes, which
        // is what makes loading slow.
        QImage img(4800, 3600, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(200, 200, 220));
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 60));
        p.drawEllipse(600, 450, 3600, 2700);
        // The painter has to let go of the image before it is saved, so that the file holds the
        // finished drawing.
        p.end();
        ASSERT_TRUE(img.save(root + "/img00.png"));
    }
    // Numbers are padded to two digits: img01.png to img29.png, with img00.png thirty files in
    // all.
    for (int i = 1; i < 30; ++i)
        ASSERT_TRUE(
            QFile::copy(root + "/img00.png",
                        QStringLiteral("%1/img%2.png").arg(root).arg(i, 2, 10, QChar('0'))));
    AppKernel& k = kernelFor({"testThumbs", "--open", root});
    testTrovex::ThumbsWindow thumbs;
    ASSERT_EQ(testTrovex::buildThumbsWindow(*k.kernel, thumbs), 0);
    trovex::PanelThumbs* grid = thumbs.grid;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(thumbs.window->windowTitle(), root);

    // What each paced scroll event sees, right after the context's own listener: the loader
    // and the tiles visible then (the ones the context handed to the loader).
    struct Event {
        bool running;
        unsigned int done;
        std::vector<trovex::PanThumb*> tiles;
    };
    std::vector<Event> events;
    vek::XVScrollPanel* scroll = grid->scrollPanel;
    // Added after the build, so the context's listener is already registered, and before the
    // window is shown, so no event is missed. The log check below counts two lines for each
    // recorded event and would fail on a missed one.
    scroll->listenerViewChanged += [&]() {
        Event e{thumbs.loader.is_running(), thumbs.loader.loads_done(), {}};
        for (QWidget* w : scroll->get_visible_components())
            if (auto* tile = dynamic_cast<trovex::PanThumb*>(w)) e.tiles.push_back(tile);
        events.push_back(e);
    };
    thumbs.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(thumbs.window.get()));
    EXPECT_TRUE(log->waitFor("win appeared!", 5000));
    ASSERT_TRUE(waitUntil([&]() { return grid->tiles().size() == 30 && !grid->is_filling(); }));
    // Events can come while the grid still has no visible tiles, so the wait goes on until one
    // brings some.
    ASSERT_TRUE(waitUntil([&]() { return !events.empty() && !events.back().tiles.empty(); }));
    const std::size_t firstEvents = events.size();
    ASSERT_LT(events.back().tiles.size(), 30u) << "the grid must need scrolling";

    // Scroll to the end while the first loads run: the new tiles join the running loader.
    auto* area = scroll->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    // The bar's maximum stays 0 until the layout is done, and setting the value before that would
    // not scroll.
    ASSERT_TRUE(waitUntil([&]() { return bar->maximum() > 0; }, 5000));
    bar->setValue(bar->maximum());
    // Paced events of the first layout may still come before the scroll's own one.
    ASSERT_TRUE(waitUntil(
        [&]() {
            // The event must be newer than the first ones and its last tile must be the grid's
            // last, which proves that the scroll has reached the end.
            return events.size() > firstEvents && !events.back().tiles.empty() &&
                   events.back().tiles.back() == grid->tiles().back();
        },
        5000));
    EXPECT_TRUE(events.back().running) << "the first loads had already ended";
    // A copy, because events can still grow while the event loop turns, and growth moves its
    // elements.
    const std::vector<trovex::PanThumb*> lastVisible = events.back().tiles;
    ASSERT_TRUE(thumbs.loader.wait_idle(60000));
    QTest::qWait(100);
    // Tiles seen in several events are counted once here, so the size can be compared with the
    // number of loads.
    std::set<trovex::PanThumb*> handed;
    for (const Event& e : events) handed.insert(e.tiles.begin(), e.tiles.end());
    ASSERT_TRUE(waitUntil([&]() {
        for (trovex::PanThumb* t : handed)
            if (!t->thumb->is_ready()) return false;
        return true;
    }));
    // Each paced event logs the visible tiles, then the tiles still waiting in the loader.
    log.flush();
    // The second line of each pair, "all scroll contents, ar:", contains the searched text as
    // well, so both are collected. Event i has its lines at 2i and 2i + 1: three events give six
    // lines, the last pair at 4 and 5.
    QStringList scrollLines;
    for (const QString& t : log->texts())
        if (t.contains("scroll contents, ar:")) scrollLines << t.trimmed();
    ASSERT_EQ(scrollLines.size(), int(2 * events.size()));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(scrollLines[int(2 * i)],
                  QString("scroll contents, ar:%1").arg(events[i].tiles.size()));
        EXPECT_TRUE(scrollLines[int(2 * i + 1)].startsWith("all scroll contents, ar:")) << i;
    }
    // Each tile once, and never more loads at once than one loading function runs.
    EXPECT_EQ(thumbs.loader.loads_done(), handed.size());
    EXPECT_LE(thumbs.loader.peak_loads(), 5);
    EXPECT_LT(handed.size(), 30u) << "tiles never scrolled into view are not loaded";
    // The captions follow in the GUI thread.
    EXPECT_TRUE(waitUntil([&]() {
        // A caption is the decoded size above the file name, such as 4800x3600 over img29.png, so
        // it can be right only after the picture was read.
        for (trovex::PanThumb* t : lastVisible)
            if (t->labelCaption->text() != "4800x3600\n" + t->fileInfo.fileName()) return false;
        return true;
    }));

    const QImage shot = vektest::grabScreen(thumbs.window.get(), "testThumbs");
    EXPECT_FALSE(vektest::isBlank(shot));
    EXPECT_GT(vektest::colourCount(shot, 200), 20) << "coloured thumbnails";

    // "&end" closes the window, which ends the context's loop.
    vek::XButton* end = nullptr;
    // The label is compared after translation, so the button is found in whichever language is
    // set.
    for (vek::XButton* b : thumbs.window->findChildren<vek::XButton*>())
        if (b->text() == vek::xt("&end")) end = b;
    ASSERT_NE(end, nullptr);
    // execute blocks until the loop ends, so the click is queued beforehand and runs as soon as
    // the loop turns.
    QTimer::singleShot(0, end, [end]() { QTest::mouseClick(end, Qt::LeftButton); });
    // If the click does not end the loop, this one does after 10 seconds with 99, and the check
    // for 0 fails instead of the test hanging.
    QTimer::singleShot(10000, []() { QApplication::exit(99); });
    EXPECT_EQ(k.kernel->execute(), 0);
    EXPECT_FALSE(thumbs.window->isVisible());
}

TEST_F(AppWindowContextsTest, ThumbGridWithoutFolderKeyShowsTheUsage) {
    AppKernel& k = kernelFor({"testThumbs"});
    testTrovex::ThumbsWindow thumbs;
    EXPECT_EQ(testTrovex::buildThumbsWindow(*k.kernel, thumbs), 6);
    EXPECT_EQ(thumbs.window, nullptr);
    EXPECT_TRUE(loggedNow("--open /data/myData"));
}

// ---- winLang ---------------------------------------------------------------------------------

TEST_F(AppWindowContextsTest, LanguageEditorShowsTheTableLoadedAtStart) {
    // The key is required but its value is never read: a file that does not exist is fine.
    AppKernel& k = kernelFor({"winLang", "--file", root + "/none.xml"});
    // The caller owns this window, unlike the details window. It must not delete itself on close,
    // or the unique_ptr would delete it a second time.
    std::unique_ptr<trovex::WinLang> w;
    ASSERT_EQ(testTrovex::buildLangWindow(*k.kernel, w), 0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isDeleteOnClose());
    const std::vector<QString> langs = vek::XTools::get_ar_lang_from_node(w->nLang);
    EXPECT_EQ(langs, (std::vector<QString>{"de", "en", "ru"}));
    QStringList combo;
    for (int i = 0; i < w->comboLang->count(); ++i) combo << w->comboLang->itemText(i);
    EXPECT_EQ(combo, (QStringList{"de", "ru"})) << "English is the fixed column";
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_TRUE(log->waitFor("needed ", 5000));
    // 1970 is fitted to the screen.
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w->geometry().topLeft())) << w->geometry().x();
    EXPECT_FALSE(QFileInfo::exists(root + "/none.xml"));
    w->close();
    EXPECT_FALSE(w->isVisible()) << "closed, still owned by the context";

    // This is the same kernel as k, now with a command line that lacks the key.
    AppKernel& none = kernelFor({"winLang"});
    std::unique_ptr<trovex::WinLang> missing;
    EXPECT_EQ(testTrovex::buildLangWindow(*none.kernel, missing), 6);
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(loggedNow("--file /tmp/myLang.xml"));
}

// ---- winProperties ---------------------------------------------------------------------------

TEST_F(AppWindowContextsTest, PropertiesWindowShowsThePathAndSizeOfTheFile) {
    trovextest::writeBytes(root + "/hello.bin", QByteArray(123456, 'x'));
    AppKernel& k = kernelFor({"winProperties", "--file", root + "/hello.bin"});
    trovex::WinProperties* built = nullptr;
    ASSERT_EQ(testTrovex::buildPropertiesWindow(*k.kernel, built), 0);
    QPointer<trovex::WinProperties> w(built);
    EXPECT_EQ(w->editPath->text(), root + "/hello.bin");
    // The expected text comes from the program's own formatter, so the check is on the size passed
    // to it and not on a fixed spelling.
    EXPECT_EQ(w->editSize->text(), vek::formatBytes(123456.0));
    EXPECT_EQ(w->windowTitle(), "hello.bin");
    EXPECT_EQ(w->getNodeWin(), k.kernel->getCreateNodeTest(QString())->query("WinProperties"));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(log->waitFor("needed ", 5000));
    // The window's background jobs are finished before the close, so the wait for its deletion
    // does not depend on them.
    ASSERT_TRUE(w->join_jobs(20000));
    w->close();
    ASSERT_TRUE(waitUntil([&]() { return w.isNull(); })) << "deletes itself when closed";

    // Cleared so that the lines expected below can only come from the second build.
    log->clear();
    AppKernel& gone = kernelFor({"winProperties", "--file", root + "/missing.bin"});
    trovex::WinProperties* none = nullptr;
    EXPECT_EQ(testTrovex::buildPropertiesWindow(*gone.kernel, none), 4);
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(loggedNow("file <<<"));
    EXPECT_TRUE(loggedNow(">>> does not exist"));
}

// ---- misc.showShelp --------------------------------------------------------------------------

TEST_F(AppWindowContextsTest, HelpPageShowsItsTitleAndItsCloseEndsTheLoop) {
    AppKernel& k = kernelFor({"misc.showShelp"});
    // The kernel above has to exist before a widget is created. The window comes back already
    // shown, so no show() follows here.
    QPointer<vek::XBrowserWindow> w(testTrovex::buildHelpWindow());
    ASSERT_FALSE(w.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->windowTitle(), "Trovex Help");
    EXPECT_EQ(w->getClose(), nullptr) << "no buttons";
    const QImage shot = vektest::grabScreen(w, "misc_showShelp");
    EXPECT_FALSE(vektest::isBlank(shot));
    EXPECT_GT(vektest::colourCount(shot, 50), 2);

    // The window is also the timer's context: if it is gone before 100 ms have passed, the call is
    // dropped.
    QTimer::singleShot(100, w, [w]() { w->close(); });
    QTimer::singleShot(10000, []() { QApplication::exit(99); });
    EXPECT_EQ(k.kernel->execute(), 0);
    // The deletion may still be queued when the loop has ended, so events are processed until the
    // pointer is null.
    EXPECT_TRUE(waitUntil([&]() { return w.isNull(); }));
}

}  // namespace
