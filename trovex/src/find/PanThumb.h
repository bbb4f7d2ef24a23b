#pragma once
// One tile of the thumbnail grid: the thumbnail with the file's name below it, under a glass
// label that takes all mouse handling of the tile.
#include "vek/plind/XPanelStacked.h"

#include <QFileInfo>
#include <QSize>

namespace vek {
class XElidedLabel;
class XLabel;
class XPanel;
class XThumb;
}  // namespace vek

namespace trovex {

class PanThumb : public vek::XPanelStackedGlas {
public:
    PanThumb();
    ~PanThumb() override;

    void set_file(const QFileInfo& file, const QSize& size);
    // Loads the thumbnail in the calling thread (a pool thread); false when another load had
    // it already.
    bool load();
    bool is_directory() const;

    vek::XPanel* panelContent = nullptr;
    vek::XThumb* thumb = nullptr;
    vek::XLabel* labelGlass = nullptr;
    vek::XElidedLabel* labelCaption = nullptr;
    QFileInfo fileInfo;
};

}  // namespace trovex
