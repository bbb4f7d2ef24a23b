/*
 * Builds single program windows from command-line keys and runs each one in its own event loop. A
 * context function calls its builder, returns at once with the builder's code if that is not 0,
 * and otherwise shows the window and enters the kernel's loop. The view window can also start a
 * search on the thread pool, and a shared ViewSearch object then coordinates the GUI thread with
 * the pool task. Registration objects at the end tie the context names to their functions.
 */
#include "AppWindowContexts.h"

#include "dialogs/WinDetails.h"
#include "find/FileResult.h"
#include "find/PanThumb.h"
#include "find/PanelThumbs.h"
#include "find/Scandor.h"
#include "gui/WinProperties.h"

#include "vek/FormatHelpers.h"
#include "vek/QtConversions.h"
#include "vek/XContentFilter.h"
#include "vek/XFilter.h"
#include "vek/XNode.h"
#include "vek/XRamLayer.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/TestGuiContext.h"
#include "vek/plind/XBrowserWindow.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XTestWindow.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XVScrollPanel.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSizePolicy>
#include <QWaitCondition>

#include <atomic>
#include <cstdint>
#include <memory>

namespace testTrovex {

namespace {

const QString kExampleFile = QStringLiteral("--file /data/myData/hello.jpg [--find Vector3]");

// Has to be attached before show(), or the first showing passes unheard; the builders call it
// while the window is still hidden.
void logNeededForGui(vek::AbstractWindow& window) {
    window.listenerFirstShown += [](std::uint64_t micros) {
        vek::logDebugF("needed $ sec for the gui", vek::formatMicrosecond_as_Sec(micros));
    };
}

// False (with the ERROR line) when the path names nothing.
bool fileExists(const QFileInfo& file) {
    if (file.exists()) return true;
    vek::logErrorF("file <<<$>>> does not exist", vek::qt::toString(file));
    return false;
}

// The one-file search of "winView", shared by the pool task and the window's close.
struct ViewSearch {
    // Atomic because the search polls it without the mutex, while started and ended are read and
    // written only under the mutex.
    std::atomic<bool> cancel{false};
    QMutex mutex;
    QWaitCondition left;
    bool started = false;
    bool ended = false;

    // False when the close came first: the task then leaves at once.
    bool begin() {
        const QMutexLocker lock(&mutex);
        // Decided under the same mutex as the cancel in cancelAndJoin, so there are just two
        // outcomes: the task sees the cancel and leaves, or the close sees started and waits.
        started = !cancel;
        return started;
    }
    void end() {
        const QMutexLocker lock(&mutex);
        ended = true;
        // Wakes a close that is blocked in cancelAndJoin; ended is set first, so the woken thread
        // finds its condition met.
        left.wakeAll();
    }
    // Cancels and waits for a running search; one still queued on the pool is not waited for.
    void cancelAndJoin() {
        QMutexLocker lock(&mutex);
        // With the task still queued, started is false and the call returns at once; begin() later
        // reads the flag and refuses. With the task running, the wait releases the mutex so that
        // end() can take it, and the loop tests again after a wake-up without cause.
        cancel = true;
        while (started && !ended) left.wait(&mutex);
    }
};

// Runs the search on a pool thread and hands the hits back to the GUI thread. The file and the
// filter are captured by value, because the caller's locals are gone by the time the task runs.
void startViewSearch(trovex::WinDetails* win, const QFileInfo& file,
                     const vek::find::XContentFilter& filter) {
    // Shared by the close listener, the destroyed handler, the pool task and the GUI callback, so
    // the flag and the mutex live until the last of them lets go.
    auto search = std::make_shared<ViewSearch>();
    const QPointer<trovex::WinDetails> guard(win);
    // The task polls the flag while it indexes and evaluates, so the wait is short.
    win->listenerClosed += [search]() { search->cancelAndJoin(); };
    // Covers a window that is deleted without being closed. It only raises the flag and does not
    // wait for the task.
    QObject::connect(win, &QObject::destroyed, [search]() { search->cancel = true; });
    vek::XThreadPool::start_function_global([search, guard, file, filter]() {
        if (!search->begin()) return;
        // Runs with the mutex released; otherwise a close could not lock it to raise the flag
        // until the search was over.
        trovex::FileResult result = trovex::Scandor::find(file, filter, &search->cancel);
        // A close that reaches the search stops it before its end: no result then.
        if (search->cancel)
            vek::logDebugF("startViewSearch, closed during the search, stopped early:$",
                           !result.hits.isValid());
        // A cancelled or invalid result is dropped here, before anything is sent to the GUI
        // thread.
        if (!search->cancel && result.hits.isValid()) {
            vek::XTools::run_in_gui_thread(
                [search, guard, result, filter]() {
                    // Tested again because the window may close between the hand-over and this
                    // call. The pointer turns null when the window is deleted, and it is read only
                    // here, in the GUI thread.
                    if (guard && !search->cancel) guard->set_file_result(result.hits, filter);
                },
                0);
        }
        // Reached with or without a result; without it a closing window would wait forever for a
        // search that had begun.
        search->end();
    });
}

}  // namespace

// The listener below keeps a pointer to out.loader, so the caller must leave the structure at the
// same address for as long as the window can report view changes.
int buildThumbsWindow(vek::KernelGUI& kernel, ThumbsWindow& out) {
    kernel.addMustHaveKeys(QStringLiteral("open"));
    if (!kernel.checkKeys()) return kernel.showExample(QStringLiteral("--open /data/myData"), {});
    const QString folder = kernel.getStringExt(QStringLiteral("open"), QString());

    out.window = std::make_unique<vek::XTestWindow>(kernel);
    vek::XTestWindow& win = *out.window;
    win.setTitle(folder);
    vek::XMainPanel* content = win.createContentPanel(true);
    trovex::PanelThumbs* grid = content->create<trovex::PanelThumbs>();
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    grid->setSizePolicy(policy);
    grid->set_loader(&out.loader);
    grid->set_dir(nullptr, folder, 180);
    out.grid = grid;

    trovex::ThumbLoader* loader = &out.loader;
    vek::XVScrollPanel* scroll = grid->scrollPanel;
    // Each view change queues the tiles now in sight, so thumbnails load as the user scrolls to
    // them. Widgets that are not tiles are skipped and not counted: with 12 visible components, 2
    // of them no PanThumb, the log shows 10.
    scroll->listenerViewChanged += [scroll, loader]() {
        int visible = 0;
        for (QWidget* w : scroll->get_visible_components()) {
            auto* tile = dynamic_cast<trovex::PanThumb*>(w);
            if (tile == nullptr) continue;
            ++visible;
            loader->add(tile);
        }
        vek::logDebugF("scroll contents, ar:$", visible);
        loader->start();
        vek::logDebugF("    all scroll contents, ar:$", loader->size());
    };

    vek::XPanel* row = content->createPanelHorizontal(false);
    row->createLabel(vek::xt(QStringLiteral("thumbs")), false);
    row->createSpacer();
    vek::XButton* end = row->createButton(vek::xt(QStringLiteral("&end")), QString());
    vek::XTestWindow* self = &win;
    end->listenerClicked += [self]() { self->close(); };

    win.listenerFirstShown += [](std::uint64_t) { vek::logDebugF("win appeared!"); };
    win.setBounds(50, 50, 800, 500);
    return 0;
}

int buildPropertiesWindow(vek::KernelGUI& kernel, trovex::WinProperties*& out) {
    // Cleared first, so a caller that gets a non-zero result also holds a null pointer.
    out = nullptr;
    kernel.addMustHaveKeys(QStringLiteral("file"));
    if (!kernel.checkKeys()) return kernel.showExample(kExampleFile, {});
    const QFileInfo file(kernel.getStringExt(QStringLiteral("file"), QString()));
    if (!fileExists(file)) return 4;

    vek::XNode* node =
        kernel.getCreateNodeTest(QString())->getCreateNode(QStringLiteral("WinProperties"), {});
    auto* win = new trovex::WinProperties();
    win->setup(node, true);
    win->set_title(file);
    win->set_file(file);
    win->setBounds(50, 50, 800, 500);
    logNeededForGui(*win);
    out = win;
    return 0;
}

// Keys, file and expression are all checked before the window is created, so the early returns
// have nothing to clean up.
int buildViewWindow(vek::KernelGUI& kernel, trovex::WinDetails*& out) {
    out = nullptr;
    kernel.addMustHaveKeys(QStringLiteral("file"));
    kernel.addOptionalKeys(QStringLiteral("find,stats"));
    if (!kernel.checkKeys()) return kernel.showExample(kExampleFile, {});
    const QString path = kernel.getStringExt(QStringLiteral("file"), QString());
    const QFileInfo file(path);
    if (!fileExists(file)) return 4;
    const QString find = kernel.getStringExt(QStringLiteral("find"), QString());
    const bool stats = kernel.isBool(QStringLiteral("stats"), false);
    vek::logDebugF("sFile <<<$>>>", path);
    vek::logDebugF("sFind <<<$>>>", find);

    // The filter is a reference into this local request, so it is valid only until the builder
    // returns; the search takes its own capture.
    vek::find::XFilter request;
    vek::find::XContentFilter& filter = request.contentFilter;
    if (!find.isEmpty()) {
        if (!filter.createSymbols(find, false)) {
            vek::logDebugF("::test_show_WinView, problems with symbols");
            return 4;
        }
        // The scope is set only when there is an expression; without one the filter is not used
        // and no search starts.
        filter.scope = vek::find::XContentFilter::Paragraph;
    }

    vek::XNode* node =
        kernel.getCreateNodeTest(QString())->getCreateNode(QStringLiteral("View"), {});
    auto* win = new trovex::WinDetails();
    win->setup(node, true);
    win->set_title(file);
    win->set_file(file, stats);
    // Started after set_file, so the hits arrive in a window that already has its file.
    if (!find.isEmpty()) startViewSearch(win, file, filter);
    win->setBounds(50, 50, 800, 500);
    logNeededForGui(*win);
    out = win;
    return 0;
}

vek::XBrowserWindow* buildHelpWindow() {
    // A path that begins with ":/" is looked up in the Qt resources built into the program, not on
    // the disk.
    return vek::XBrowserWindow::showHelp(nullptr, QStringLiteral(":/trx/html/index.en.html"),
                                         QString(), QString(), vek::XBrowserWindow::BROWSER_ONLY,
                                         true);
}

namespace {

int testThumbs(vek::KernelGUI& kernel) {
    // Stays on this stack frame until the loop has ended, which keeps the loader pointer held by
    // the scroll listener valid.
    ThumbsWindow thumbs;
    const int built = buildThumbsWindow(kernel, thumbs);
    if (built != 0) return built;
    thumbs.window->show();
    return kernel.execute();
}

int winProperties(vek::KernelGUI& kernel) {
    trovex::WinProperties* win = nullptr;
    const int built = buildPropertiesWindow(kernel, win);
    if (built != 0) return built;
    // The pointer is not used after the loop starts, because the window may have deleted itself by
    // the time execute() returns.
    win->show();
    return kernel.execute();
}

int winView(vek::KernelGUI& kernel) {
    trovex::WinDetails* win = nullptr;
    const int built = buildViewWindow(kernel, win);
    if (built != 0) return built;
    win->show();
    return kernel.execute();
}

int showHelp(vek::KernelGUI& kernel) {
    // Without a window the loop would never end (the page is logged as missing).
    if (buildHelpWindow() == nullptr) return 1;
    return kernel.execute();
}

// These objects are built during static initialisation, before main runs, so each context is
// registered without an explicit call.
vek::TestGuiContextAdder registerThumbs(&testThumbs, QStringLiteral("testThumbs"), QString());
vek::TestGuiContextAdder registerProperties(&winProperties, QStringLiteral("winProperties"),
                                            QString());
vek::TestGuiContextAdder registerView(&winView, QStringLiteral("winView"), QString());
vek::TestGuiContextAdder registerHelp(&showHelp, QStringLiteral("misc.showShelp"), QString());

}  // namespace

}  // namespace testTrovex
