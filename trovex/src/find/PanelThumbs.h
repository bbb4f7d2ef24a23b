#pragma once
// The scrollable grid of thumbnail tiles of one folder. Tiles are made in the GUI thread in
// slices, so a large folder does not freeze the window; a newer fill supersedes the slices and
// the listing of an older one.
#include "vek/XEventListener.h"
#include "vek/plind/XPanel.h"

#include <QFileInfo>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vek {
class XVScrollPanel;
}

namespace trovex {

class PanThumb;
class ThumbLoader;
class WinFinder;

class PanelThumbs : public vek::XPanel {
public:
    PanelThumbs();
    ~PanelThumbs() override;

    void set_dirs_and_files(WinFinder* win, const std::vector<QFileInfo>& files, unsigned int size);
    // Lists the folder on the pool (folders first, hidden entries included), then fills.
    void set_dir(WinFinder* win, const QString& path, unsigned int size);
    void trigger_thumbs_appear_event();

    // The loader that may be loading tiles of this grid: tiles are released to it, not deleted
    // under a running load.
    void set_loader(ThumbLoader* l) { loader = l; }
    // The tiles in display order.
    std::vector<PanThumb*> tiles() const;
    // The tiles that lie (partly) inside the visible part of the grid, in display order.
    std::vector<PanThumb*> visible_tiles() const;
    // True while tiles of the last fill are still being made or its listing runs.
    bool is_filling() const { return filling; }

    vek::XVScrollPanel* scrollPanel = nullptr;
    vek::XPanel* panelFlow = nullptr;

    // Right press on a tile of a grid filled for a window: the window and the tile's file.
    vek::XEventListener<std::function<void(WinFinder*, const QFileInfo&)>> listenerContextMenuFile;

private:
    void remove_tiles();
    void add_tiles(unsigned int generation, unsigned int from);

    ThumbLoader* loader = nullptr;
    QPointer<WinFinder> window;
    std::vector<QFileInfo> pending;
    unsigned int tileSize = 128;
    unsigned int generation = 0;
    bool filling = false;
};

}  // namespace trovex
