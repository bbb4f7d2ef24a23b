#pragma once
// The private part of the folder preview: its widgets, the listing of the shown folder, the
// sort state, the thumbnail loader and the context of the nested container.
#include "dir/PreviewDir.h"
#include "find/ThumbLoader.h"
#include "gui/panPreview/XContainerPreviews.h"

#include "vek/XEventListener.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vek {
class Preview;
class XNode;
class XPanel;
class XPanelStacked;
class XSplitter;
class XTableWidget;
}  // namespace vek

namespace trovex {

class LimitedPreviewContainer;
class PanelThumbs;

class PreviewDir::Impl {
public:
    enum SORT_KEY : int { SORT_NAME = 0, SORT_TIME = 1, SORT_SIZE = 2 };

    Impl();
    ~Impl();

    void ini();
    // Shows the folder: the grid when the thumbnail page is current, else the table. The
    // listing runs on the pool; a newer call supersedes an older one.
    void setFilepath(QWidget* parent, const QString& folder);
    void on_active_win_view(int view);
    void on_header_clicked(int column);
    void on_selection_changed();
    void on_thumbs_appear();
    // The listing filters and sort flags of the table as they are now.
    QDir::Filters listing_filters() const;
    QDir::SortFlags listing_sort() const;
    // True while the table's listing runs or its rows are being made.
    bool is_loading() const { return loading; }

    vek::XPanel* topPanel = nullptr;
    QString path;
    vek::XNode* node = nullptr;
    std::vector<QFileInfo> listing;
    vek::XSplitter* splitter = nullptr;
    LimitedPreviewContainer* container = nullptr;
    int sortKey = SORT_NAME;
    int sortColumn = 0;
    std::vector<bool> ascending;
    bool hiddenEntries = false;
    QFileInfo hovered;
    ThumbLoader thumbLoader;
    int thumbSize = 128;
    ContextPreviews context;
    vek::XEventListener<std::function<void(vek::Preview*)>> listPreview;
    vek::XPanelStacked* stacked = nullptr;
    vek::XTableWidget* table = nullptr;
    PanelThumbs* thumbs = nullptr;
    vek::XEventListener<std::function<void(const QFileInfo&)>> listDoubleClick;
    vek::XEventListener<std::function<void(const QFileInfo&)>> listMouseOver;
    vek::XEventListener<std::function<void(const QFileInfo&)>> listSelected;
    vek::XEventListener<std::function<void(const QFileInfo&)>> listContextMenu;

private:
    void fill_rows(unsigned int fill, int from);

    // Work handed to the pool or to a later step finds the part gone through this.
    std::shared_ptr<int> life = std::make_shared<int>(0);
    unsigned int generation = 0;
    bool loading = false;
};

}  // namespace trovex
