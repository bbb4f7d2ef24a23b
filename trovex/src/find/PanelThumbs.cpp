#include "find/PanelThumbs.h"

#include "find/PanThumb.h"
#include "find/ThumbLoader.h"
#include "gui/WinFinder.h"

#include "vek/plind/FlowLayout.h"
#include "vek/plind/XElidedLabel.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XThumb.h"
#include "vek/plind/XThumbObject.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XVScrollPanel.h"

#include "vek/Logger.h"
#include "vek/XDirInfo.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"

#include <QLayout>
#include <QTimer>

namespace trovex {

namespace {

// Tiles made per step of the GUI thread.
constexpr unsigned int kSlice = 150;

}  // namespace

PanelThumbs::PanelThumbs() : vek::XPanel(Qt::Vertical) {
    setMargins(0, 0, 0, 0);
    scrollPanel = new vek::XVScrollPanel();
    scrollPanel->setBetweenEvents(500);
    add(scrollPanel, true);
    panelFlow = scrollPanel->panelChildren();
    panelFlow->set_flow_layout();
    // The tiles share the room left at the end of a row: no empty strip at the right.
    if (auto* flow = dynamic_cast<vek::FlowLayout*>(panelFlow->layout())) flow->setJustified(true);
}

PanelThumbs::~PanelThumbs() {
    ++generation;
    remove_tiles();
}

std::vector<PanThumb*> PanelThumbs::tiles() const {
    std::vector<PanThumb*> out;
    const int n = panelFlow->countChildren();
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (auto* tile = dynamic_cast<PanThumb*>(panelFlow->widgetAt(i))) out.push_back(tile);
    }
    return out;
}

std::vector<PanThumb*> PanelThumbs::visible_tiles() const {
    // The tiles where the layout puts them now: the relayout of a fill is queued and may not
    // have run yet when the timer of the fill asks (a busy GUI thread runs timers first).
    if (QLayout* flow = panelFlow->layout()) flow->activate();
    // Geometry against the visible part of the grid: cheap also for many thousand tiles.
    const QRect shown = panelFlow->visibleRegion().boundingRect();
    std::vector<PanThumb*> out;
    if (shown.isEmpty()) return out;
    for (PanThumb* tile : tiles()) {
        if (tile->isVisible() && tile->geometry().intersects(shown)) out.push_back(tile);
    }
    return out;
}

void PanelThumbs::remove_tiles() {
    for (PanThumb* tile : tiles()) {
        panelFlow->remove(tile, false);
        if (loader == nullptr || loader->release(tile)) {
            delete tile;
        } else {
            // Its load runs: the loader deletes it when the load has ended. Its callbacks
            // know this grid, which may be gone by then.
            tile->thumb->listenerWorkDone.set(std::function<void()>());
            tile->labelGlass->listenerMousePressRight.set(
                std::function<void(const vek::XMouseEvent&)>());
            tile->hide();
            tile->setParent(nullptr);
        }
    }
}

void PanelThumbs::set_dirs_and_files(WinFinder* win, const std::vector<QFileInfo>& files,
                                     unsigned int size) {
    const unsigned int fill = ++generation;
    remove_tiles();
    vek::logDebugF("PanelThumbs::set_dirs_and_files, ar:$, width/thumb:$",
                   static_cast<qint64>(files.size()), size);
    window = win;
    pending = files;
    tileSize = size;
    filling = true;
    add_tiles(fill, 0);
}

void PanelThumbs::add_tiles(unsigned int fill, unsigned int from) {
    if (fill != generation) return;
    const unsigned int end =
        std::min<unsigned int>(static_cast<unsigned int>(pending.size()), from + kSlice);
    WinFinder* win = window.data();
    setUpdatesEnabled(false);
    for (unsigned int i = from; i < end; ++i) {
        const QFileInfo file = pending[i];
        auto* tile = panelFlow->add(new PanThumb(), false);
        tile->set_file(file, QSize(int(tileSize), int(tileSize)));
        const unsigned int width = tileSize;
        tile->thumb->listenerWorkDone.set([this, tile, width]() {
            // A damaged thumbnail record was removed by its load: decode the image instead.
            if (tile->thumb->is_error() && loader != nullptr &&
                dynamic_cast<vek::XThumb_Image_Cached*>(tile->thumb->thumb_object()) != nullptr) {
                tile->thumb->set_file(tile->fileInfo.absoluteFilePath(), width);
                loader->add(tile);
                loader->start();
                return;
            }
            tile->thumb->update();
            if (tile->is_directory()) return;
            const QSize real = tile->thumb->get_real_size();
            tile->labelCaption->setText(QStringLiteral("%1x%2\n%3")
                                            .arg(real.width())
                                            .arg(real.height())
                                            .arg(tile->fileInfo.fileName()));
        });
        if (win != nullptr) {
            const QPointer<WinFinder> guard(win);
            tile->labelGlass->listenerMousePressRight.set(
                [this, guard, file](const vek::XMouseEvent&) {
                    vek::logDebugF("PanelThumbs::set_dirs_and_files - context, ......");
                    if (guard) listenerContextMenuFile.fire(guard.data(), file);
                });
        } else {
            vek::logDebugF("NO WINFINDER");
        }
        // Shown now rather than by the layout's queued show: until then it is no visible tile,
        // and a grid asked for its visible tiles before that would load none of them.
        tile->show();
    }
    setUpdatesEnabled(true);
    if (end < pending.size()) {
        QTimer::singleShot(0, this, [this, fill, end]() { add_tiles(fill, end); });
        return;
    }
    pending.clear();
    pending.shrink_to_fit();
    filling = false;
}

void PanelThumbs::set_dir(WinFinder* win, const QString& path, unsigned int size) {
    const unsigned int fill = ++generation;
    filling = true;
    const QPointer<PanelThumbs> self(this);
    const QPointer<WinFinder> guard(win);
    vek::XThreadPool::start_function_global([self, guard, path, size, fill]() {
        auto files =
            std::make_shared<std::vector<QFileInfo>>(vek::XDirInfo::get_flat_directory_info(path));
        vek::XTools::run_in_gui_thread(
            [self, guard, files, size, fill]() {
                // A newer fill or a closed window: the listing is no longer wanted.
                if (!self || self->generation != fill) return;
                self->set_dirs_and_files(guard.data(), *files, size);
                self->trigger_thumbs_appear_event();
            },
            0);
    });
}

void PanelThumbs::trigger_thumbs_appear_event() {
    vek::logDebugF("PanelThumbs::trigger_thumbs_appear_event");
    const QPointer<vek::XVScrollPanel> scroll(scrollPanel);
    vek::XTools::run_in_gui_thread(
        [scroll]() {
            if (scroll) scroll->listenerViewChanged.fire();
        },
        100);
}

}  // namespace trovex
