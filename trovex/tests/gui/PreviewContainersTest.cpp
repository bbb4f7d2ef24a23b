// The preview containers of a real main window on real files: which preview opens a file,
// which previews the cycle key steps through, choosing by type, Shift, the text preview's
// context-menu entries and "Copy → Content Search", and two windows sharing the current
// preview.
#include "AppKernel.h"
#include "find/PanelResults.h"
#include "gui/panPreview/XContainerPreviews.h"

#include "LoggedTest.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/XThreadPool.h"
#include "vek/plind/Preview.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTableViewClassic.h"
#include "vek/plind/XTreeViewFiles.h"

#include <QImage>
#include <QTemporaryDir>

#include <algorithm>

using trovex::ContextPreviews;
using trovex::WinFinder;
using trovex::XContainerPreviews;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

const char kSvg[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
    "<rect width=\"10\" height=\"10\" fill=\"red\"/></svg>\n";

// Each test gets a real main window over its own temporary folder. Members are destroyed in
// reverse order, so app goes before dir and the files outlast the window that shows them. The
// three pointers at the end own nothing and are valid only while that window lives.
class PreviewContainersTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Canonical, because tests compare this path as text with what the window reports, and a
        // link in the temporary path would make equal folders look different.
        root = QFileInfo(dir.path()).canonicalFilePath();
        // The configuration is global, so it is put back to its defaults before the window opens.
        trovex::config = trovex::WinFinderConfig();
        write("a.txt", "alpha\n");
        write("x.xml", "<a><b/></a>\n");
        write("README", "plain words\nin lines\n");
        // The length is given because the data starts with a null byte, where a plain C string
        // would already end.
        write("blob", QByteArray("\x00\x01\x02\xff\xfe\x00\x10", 7));
        write("s.svg", kSvg);
        QImage png(8, 8, QImage::Format_RGB32);
        png.fill(Qt::blue);
        ASSERT_TRUE(png.save(root + "/p.png"));
        win = app.openWindow(root);
        // The window selects its start folder on its own; waiting for that keeps the late
        // selection from replacing the one a test makes.
        ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root; }));
        context = &win->contextMain;
        container = win->containerPreview;
    }
    // Runs before the members are destroyed, so pool jobs get up to 30 seconds to end while the
    // window and the folder still exist. The modifier is static state and would otherwise reach
    // the next test.
    void TearDown() override {
        vek::XTools::set_modifier(0);
        EXPECT_TRUE(vek::XThreadPool::wait_for_all(30000));
    }
    void write(const QString& rel, const QByteArray& bytes) {
        trovextest::writeBytes(root + "/" + rel, bytes);
    }
    // Goes from the visible widget back to its preview, so it tells what the user sees and not
    // what the context believes.
    vek::Preview* shown() const { return container->previewByWidget(container->currentWidget()); }
    // Sorted, so that comparisons do not depend on the candidates' order; expected lists must
    // therefore be written alphabetically.
    QStringList types(const std::vector<vek::Preview*>& list) const {
        QStringList out;
        for (vek::Preview* p : list) out << p->type();
        out.sort();
        return out;
    }
    QStringList candidateTypes() const { return types(context->get_candidates()); }
    void select(const QString& name) { context->select_file(QFileInfo(root + "/" + name)); }

    QTemporaryDir dir;
    QString root;
    AppKernel app;
    WinFinder* win = nullptr;
    ContextPreviews* context = nullptr;
    XContainerPreviews* container = nullptr;
};

}  // namespace

TEST_F(PreviewContainersTest, EachFileOpensInItsPreviewWithItsCandidates) {
    struct Case {
        const char* file;
        const char* opens;
        QStringList candidates;
    };
    // README and blob both lack an extension and get the same candidates, yet each opens in a
    // different one.
    const QList<Case> cases = {
        {"a.txt", "PreviewAscii", {"PreviewAscii", "PreviewHex"}},
        {"x.xml", "PreviewXml", {"PreviewAscii", "PreviewHex", "PreviewXml"}},
        {"p.png", "PreviewImage", {"PreviewHex", "PreviewImage"}},
        {"README", "PreviewAscii", {"PreviewAscii", "PreviewHex"}},
        {"blob", "PreviewHex", {"PreviewAscii", "PreviewHex"}},
    };
    for (const Case& c : cases) {
        select(c.file);
        ASSERT_NE(shown(), nullptr) << c.file;
        EXPECT_EQ(shown()->type(), c.opens) << c.file;
        EXPECT_EQ(shown()->file_info().fileName(), c.file);
        // Compares the objects, not just their types: the static current preview must be the very
        // one on screen.
        EXPECT_EQ(ContextPreviews::currentPreview(), shown()) << c.file;
        EXPECT_EQ(candidateTypes(), c.candidates) << c.file;
        // Must hold before the cast below, which would turn -1 into a huge index.
        ASSERT_GE(context->get_index(), 0) << c.file;
        EXPECT_EQ(context->get_candidates()[std::size_t(context->get_index())]->type(), c.opens);
    }
}

TEST_F(PreviewContainersTest, CycleStepsThroughTheCandidatesAndWraps) {
    select("x.xml");
    const int count = int(context->get_candidates().size());
    ASSERT_EQ(count, 3);
    QStringList seen;
    // x.xml opens in PreviewXml, so three steps over three candidates pass the other two and come
    // back to it.
    for (int i = 0; i < count; ++i) {
        context->cycle_previews();
        ASSERT_NE(shown(), nullptr);
        seen << shown()->type();
        EXPECT_EQ(shown()->file_info().fileName(), "x.xml");
    }
    // One round ends where it began.
    EXPECT_EQ(seen.back(), "PreviewXml");
    // Only the set of visited previews is fixed here, not the order in between.
    seen.sort();
    EXPECT_EQ(seen, QStringList({"PreviewAscii", "PreviewHex", "PreviewXml"}));
    // The cycle never changes the current preview or the candidates.
    EXPECT_EQ(ContextPreviews::currentPreview()->type(), "PreviewXml");

    // An svg opens in the image preview, which is no candidate: the index stays, the next
    // step goes on from there.
    const int before = context->get_index();
    select("s.svg");
    EXPECT_EQ(shown()->type(), "PreviewImage");
    EXPECT_EQ(context->get_index(), before);
    EXPECT_EQ(candidateTypes(), QStringList({"PreviewAscii", "PreviewHex", "PreviewXml"}));
    context->cycle_previews();
    // With three candidates, an index of 2 goes to 0 and an index of 0 goes to 1.
    EXPECT_EQ(context->get_index(), (before + 1) % count);
    EXPECT_EQ(shown(), context->get_candidates()[std::size_t((before + 1) % count)]);

    // Choosing by type, then a type that is no candidate does nothing.
    context->set_preview("PreviewHex");
    EXPECT_EQ(shown()->type(), "PreviewHex");
    // PreviewImage exists and has just shown the svg, but choosing by type looks among the
    // candidates only.
    context->set_preview("PreviewImage");
    EXPECT_EQ(shown()->type(), "PreviewHex");
}

TEST_F(PreviewContainersTest, NothingToCycleBeforeASelectionOnAFolderOrAGoneFile) {
    // Shares the window's tree and container but has its own file and index. As a local it is gone
    // before the window is.
    ContextPreviews fresh;
    fresh.setName("FRESH");
    fresh.ini(win->treeView, container);
    fresh.cycle_previews();  // no file, no index: nothing
    EXPECT_EQ(fresh.get_index(), -1);

    context->select_file(QFileInfo(root));
    context->cycle_previews();
    log.flush();
    EXPECT_TRUE(log->contains("ContextPreviews@CONTEXT-MAIN::cycle_previews, [" + root + "]"));

    // An empty image that none of its previews opens: one round, then the cycle ends.
    write("z.png", "");
    select("a.txt");
    select("z.png");
    const std::size_t candidates = context->get_candidates().size();
    EXPECT_EQ(candidates, 2u);
    // Cleared after the selection, so that the count below holds only what the cycle itself
    // reports.
    log->clear();
    context->cycle_previews();
    log.flush();
    // Each of the two candidates fails once; a cycle that kept looking for one that works would
    // never return.
    EXPECT_EQ(std::size_t(log->count("ContextPreviews::cycle_previews - PROBLEMS LOADING file")),
              candidates);

    ASSERT_TRUE(QFile::remove(root + "/z.png"));
    // z.png is still the selected file, so the cycle has to notice by itself that it has gone from
    // the disk.
    context->cycle_previews();
    log.flush();
    EXPECT_TRUE(log->contains("ContextPreviews@CONTEXT-MAIN::cycle_previews, <<<" + root +
                              "/z.png>>> 404"));
}

TEST_F(PreviewContainersTest, ShiftOpensTheTextPreviewInstead) {
    // Sets the modifier the program reads, with no key event. Without it these two files open in
    // PreviewXml and PreviewHex.
    vek::XTools::set_modifier(Qt::ShiftModifier);
    select("x.xml");
    EXPECT_EQ(shown()->type(), "PreviewAscii");
    select("blob");
    EXPECT_EQ(shown()->type(), "PreviewAscii");
    vek::XTools::set_modifier(0);
    // The same file again: the choice is made anew at each selection and does not stick to the
    // text preview.
    select("blob");
    EXPECT_EQ(shown()->type(), "PreviewHex");
}

TEST_F(PreviewContainersTest, CopyToContentSearchEntry) {
    int fired = 0;
    container->copyToSearch.listenerChanged += [&](const QString&) { ++fired; };
    struct Case {
        int length;
        bool enabled;
    };
    // Both edges of the allowed length: 1 to 88 characters enable the entry, while an empty text
    // and 89 disable it.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{88, true}, Case{89, false}}) {
        vek::XMenu menu;
        container->fill_text_context_menu(menu, QString(c.length, QChar('w')));
        QAction* copy = nullptr;
        QAction* web = nullptr;
        for (QAction* a : menu.actions()) {
            if (a->text() == "Copy → Content Search") copy = a;
            if (a->text() == "Web Search") web = a;
        }
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(copy->isEnabled(), c.enabled) << c.length;
    }
    // The same text twice fires once; it lands in the window's content field.
    for (int i = 0; i < 2; ++i) {
        vek::XMenu menu;
        container->fill_text_context_menu(menu, "alpha beta");
        for (QAction* a : menu.actions())
            if (a->text() == "Copy → Content Search") a->trigger();
        // In the second round the value is already there and this returns at once, hence the extra
        // wait after the loop, which gives a wrong second notification time to arrive.
        ASSERT_TRUE(waitUntil([&]() { return container->copyToSearch.get() == "alpha beta"; }));
    }
    QTest::qWait(50);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(win->comboContent->currentText(), "alpha beta");

    vek::XMenu* menu = new vek::XMenu(win);
    container->fill_text_context_menu(*menu, "alpha");
    // popup returns at once, where exec would block until the menu closes and leave no chance for
    // the screenshot.
    menu->popup(win->mapToGlobal(QPoint(300, 200)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QImage shot = vektest::grabScreen(menu, "text_context_menu");
    EXPECT_FALSE(vektest::isBlank(shot));
    EXPECT_GT(shot.height(), 40);
    menu->close();
    delete menu;
}

TEST_F(PreviewContainersTest, ClosingOneWindowLeavesTheOtherSound) {
    WinFinder* second = app.openWindow(root);
    ASSERT_TRUE(waitUntil([&]() { return second->currentFile().absoluteFilePath() == root; }));
    select("a.txt");
    vek::Preview* ofFirst = ContextPreviews::currentPreview();
    ASSERT_NE(ofFirst, nullptr);
    // Turns null when the window is really destroyed, which happens some time after close returns.
    QPointer<WinFinder> guard(win);
    win->close();
    ASSERT_TRUE(waitUntil([&]() { return guard.isNull(); }, 5000));
    // The second window's tree may have shown its folder meanwhile; never the freed preview.
    EXPECT_NE(ContextPreviews::currentPreview(), ofFirst);
    // Goes through the second window, since the fixture's context and container point into the
    // destroyed one.
    second->contextMain.select_file(QFileInfo(root + "/x.xml"));
    EXPECT_EQ(ContextPreviews::currentPreview()->type(), "PreviewXml");
    win = nullptr;
}

TEST_F(PreviewContainersTest, SelectPreviewFromTheResultTable) {
    std::vector<QFileInfo> files = {QFileInfo(root + "/a.txt")};
    win->panelResults->setFileResultsSimple(trovextest::listed(files));
    win->stackRight->setCurrentWidget(win->panelResults);
    win->panelResults->table()->selectRow(0);
    XContainerPreviews* results = win->panelResults->container();
    // Read without a wait: selecting the row has to open the file before selectRow returns.
    vek::Preview* p = results->previewByWidget(results->currentWidget());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type(), "PreviewAscii");
    // The table passed in decides which container switches its preview, here the result panel's
    // own.
    win->select_preview(win->panelResults->table(), "PreviewHex");
    p = results->previewByWidget(results->currentWidget());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type(), "PreviewHex");
    EXPECT_EQ(p->file_info().fileName(), "a.txt");
    // The main container is not touched.
    EXPECT_NE(container->currentWidget(), p->widget_preview());
}
