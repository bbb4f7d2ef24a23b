/*
 * Shows a folder's entries as a sortable table or a thumbnail grid, beside a nested preview of the
 * selected entry. A request goes through setFilepath(), which takes the road of the current page:
 * the table's listing is read on the pool, handed back to the GUI thread and turned into rows by
 * fill_rows() in slices. Two members keep late steps harmless: generation tells a superseded
 * request from the current one, and life tells whether the object is still there. Clicks and
 * selections are mapped to entries through listing, whose order is that of the rows. ini() has to
 * run before a folder is set.
 */
#include "dir/impl/private_PreviewDir.h"

#include "dir/LimitedPreviewContainer.h"
#include "find/PanThumb.h"
#include "find/PanelThumbs.h"
#include "gui/WinFinder.h"

#include "vek/plind/Preview.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTableWidget.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XVScrollPanel.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/UndecodableNames.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"

#include <QColor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTimer>

#include <algorithm>

namespace trovex {

namespace {

// Rows made per step of the GUI thread.
constexpr int kRowSlice = 500;

// Made on first use, so not during static initialisation, before the application object exists.
QFileIconProvider& iconProvider() {
    static QFileIconProvider provider;
    return provider;
}

// The provider's icon, asked once per kind of entry: it looks each file's type up (and may
// read the file), which a folder of many thousand entries cannot wait for.
QIcon entryIcon(const QFileInfo& e) {
    static QHash<QString, QIcon> cache;
    // "A.PNG" and "b.png" share the key ".png", a file without a suffix gets ".", and the folders'
    // "/" cannot collide with either. Entries with one key share the icon of the first one met.
    // The cache has no lock: it is reached through fill_rows() in the GUI thread.
    const QString key =
        e.isDir() ? QStringLiteral("/") : QStringLiteral(".") + e.suffix().toLower();
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.insert(key, iconProvider().icon(e));
    return it.value();
}

}  // namespace

// The widget pointers stay null until ini(); setFilepath() dereferences stacked without a check.
PreviewDir::Impl::Impl() = default;

PreviewDir::Impl::~Impl() {
    ++generation;
    // Expires the weak pointers held by queued steps, so that they return before touching a
    // member.
    life.reset();
    thumbLoader.clear();
    // The widgets go first: the grid hands tiles whose load runs to the loader.
    delete topPanel;
    thumbLoader.wait_idle(3000);
}

void PreviewDir::Impl::ini() {
    // The table doubles as the mark of a finished set-up: a second call would replace the widgets
    // and connect everything again.
    if (table != nullptr) {
        vek::logErrorF("PreviewDir::Impl::ini - already initialized");
        return;
    }
    // One direction per column, indexed by sortColumn. It must be filled before listing_sort()
    // reads it.
    ascending.assign(4, true);

    topPanel = new vek::XPanel(Qt::Vertical);
    topPanel->setMargins(0, 0, 0, 0);
    stacked = new vek::XPanelStacked(false);
    table = new vek::XTableWidget();
    stacked->add(table, true);
    table->setObjectName(QStringLiteral("previewDir"));
    thumbs = new PanelThumbs();
    thumbs->set_loader(&thumbLoader);
    // A tile's right press opens its window's file menu, without a folder preview.
    thumbs->listenerContextMenuFile.set(
        [](WinFinder* win, const QFileInfo& file) { win->context_menu_file(file, nullptr); });
    stacked->add(thumbs, true);
    stacked->setCurrentWidget(table);
    thumbs->scrollPanel->listenerViewChanged += [this]() { on_thumbs_appear(); };

    container = new LimitedPreviewContainer();
    context.setName(QStringLiteral("CONTEXT-RIGHT-DIR"));
    context.ini(table, container);
    container->addStandardPreviews();
    container->set_hidden_files(hiddenEntries);
    container->setMargins(0, 0, 0, 0);
    container->setSpacing(0);
    // A preview of the nested container shows its file in a details window of its own.
    container->setPreviewListener([](const vek::Preview* p) {
        WinFinder::open_stand_alone_preview(const_cast<vek::Preview*>(p)->file_info());
    });

    splitter = topPanel->createSplitter(false, stacked, container, true);

    table->set_rows_columns(0, 3);
    table->set_row_height_fixed(20);
    table->setHeader(0, vek::xt(QStringLiteral("Name")));
    table->setHeader(1, vek::xt(QStringLiteral("Size")));
    table->setHeader(2, vek::xt(QStringLiteral("Date")));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at most, which on_selection_changed() relies on: it ignores a selection of any other
    // size.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView* vh = table->verticalHeader();
    if (vh == nullptr) VEK_NULL_FATAL("vh == NULL");
    vh->setDefaultSectionSize(22);
    // Without this a double click would also open the cell's editor.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    QItemSelectionModel* selModel = table->selectionModel();
    if (selModel == nullptr) VEK_NULL_FATAL("selModel == NULL");
    // With the table as context object, the connection ends when the table is deleted, so the
    // lambda cannot outlive the widget it serves.
    QObject::connect(selModel, &QItemSelectionModel::selectionChanged, table,
                     [this]() { on_selection_changed(); });
    QObject::connect(table, &QTableWidget::cellDoubleClicked, table, [this](int row, int) {
        if (row >= 0 && row < int(listing.size())) listDoubleClick.fire(listing[size_t(row)]);
    });
    QObject::connect(table, &QTableWidget::cellEntered, table, [this](int row, int) {
        if (row < 0 || row >= int(listing.size())) return;
        hovered = listing[size_t(row)];
        listMouseOver.fire(hovered);
    });
    table->listenerRowContextMenu += [this](int row) {
        if (row >= 0 && row < int(listing.size())) listContextMenu.fire(listing[size_t(row)]);
    };
    table->listenerHeaderClicked += [this](int column) { on_header_clicked(column); };

    const bool dark = vek::XTools::isVekStyleDark();
    table->setStyleSheet(
        QStringLiteral("QTableView::item:hover {color:%1; background-color:%2; }")
            .arg(QColor(dark ? Qt::white : Qt::black).name(),
                 QColor(dark ? QStringLiteral("#005986") : QStringLiteral("#D3F1FC")).name()));
}

QDir::Filters PreviewDir::Impl::listing_filters() const {
    QDir::Filters filters = QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot;
    if (hiddenEntries) filters |= QDir::Hidden;
    return filters;
}

// QDir sorts sizes largest first and times newest first, so a true flag in ascending means that
// order for these two columns. With column 1 and ascending[1] true the largest file leads; when
// the flag is false, Reversed puts the smallest first.
QDir::SortFlags PreviewDir::Impl::listing_sort() const {
    QDir::SortFlags sort = QDir::DirsFirst | QDir::IgnoreCase;
    if (sortKey == SORT_TIME)
        sort |= QDir::Time;
    else if (sortKey == SORT_SIZE)
        sort |= QDir::Size;
    else
        sort |= QDir::Name;
    if (!ascending[size_t(sortColumn)]) sort |= QDir::Reversed;
    return sort;
}

void PreviewDir::Impl::setFilepath(QWidget* parent, const QString& folder) {
    vek::logDebugF("PreviewDir::Impl::setFilepath, '$'", folder);
    path = folder;
    // Each call outdates the ones before it. If folder A got 1 and folder B gets 2, A's late
    // result compares 1 with 2 and is dropped, however long its listing took.
    const unsigned int fill = ++generation;
    const std::weak_ptr<int> alive = life;

    if (stacked->currentWidget() == thumbs) {
        thumbLoader.clear();
        // The parent may be deleted before the delayed step runs; the guard then yields null
        // instead of a dangling pointer.
        const QPointer<QWidget> guard(parent);
        vek::XTools::run_in_gui_thread(
            [this, alive, fill, guard]() {
                if (alive.expired() || fill != generation) return;
                thumbs->set_dir(dynamic_cast<WinFinder*>(guard.data()), path,
                                static_cast<unsigned int>(thumbSize));
                thumbs->trigger_thumbs_appear_event();
                context.refresh_file(QFileInfo(path));
            },
            500);
        return;
    }

    // Table road: the listing on the pool, the rows in the GUI thread in slices.
    {
        // Holds back the table's own signals only. The selection model is an object of its own and
        // may still call on_selection_changed(), which returns when no row is selected.
        const QSignalBlocker block(table);
        table->clearContents();
        table->setRowCount(0);
    }
    // Emptied after the rows, so that no row is left without its entry.
    listing.clear();
    // No folder yet (a refresh before the first one): nothing to list, not the working folder.
    if (folder.isEmpty()) {
        // An older listing may have set the flag, and being superseded it will not reach the end
        // of fill_rows() to clear it.
        loading = false;
        return;
    }
    loading = true;
    // Read here and captured by value: the members may change in the GUI thread while the pool is
    // listing.
    const QDir::Filters filters = listing_filters();
    const QDir::SortFlags sort = listing_sort();
    // The pool part works on the captured values alone; this is merely passed on to the GUI step,
    // which checks it first.
    vek::XThreadPool::start_function_global([this, alive, fill, folder, filters, sort]() {
        const QFileInfoList entries = QDir(folder).entryInfoList(filters, sort);
        // No row can name what the toolkit cannot: the log does.
        vek::undecodableEntries(folder, filters);
        auto rows = std::make_shared<std::vector<QFileInfo>>(entries.begin(), entries.end());
        // The file system is asked here, not in the GUI thread: each entry keeps what it read.
        for (const QFileInfo& e : *rows) {
            (void)e.size();
            (void)e.lastModified();
        }
        vek::XTools::run_in_gui_thread(
            [this, alive, fill, rows]() {
                // The order matters: generation is a member, so it may be read only once the
                // object is known to exist.
                if (alive.expired() || fill != generation) return;
                // Moves the entries out through the shared pointer; a vector captured by value
                // would be const in this lambda and be copied.
                listing = std::move(*rows);
                {
                    const QSignalBlocker block(table);
                    table->set_rows_columns(int(listing.size()), 3);
                }
                table->setHeader(0, vek::xt(QStringLiteral("Name")));
                table->setHeader(1, vek::xt(QStringLiteral("Size")));
                table->setHeader(2, vek::xt(QStringLiteral("Date")));
                QHeaderView* header = table->horizontalHeader();
                header->setSectionResizeMode(0, QHeaderView::Stretch);
                table->setColumnWidth(1, 140);
                table->setColumnWidth(2, 160);
                // The folder's own page, no choice of the user's.
                if (QFileInfo(path).isDir()) context.refresh_file(QFileInfo(path));
                const bool up = ascending[size_t(sortColumn)];
                // Size and time run descending when their flag is true, so the direction passed is
                // inverted for them: column 2 with a true flag lists the newest first and passes
                // false.
                table->set_sort_column(sortColumn, sortColumn == 0 ? up : !up);
                // The rows come in steps of their own.
                QTimer::singleShot(0, table, [this, alive, fill]() {
                    if (!alive.expired()) fill_rows(fill, 0);
                });
            },
            0);
    });
}

// Makes one slice of rows and queues the next, so the GUI thread can handle events in between.
// 1200 entries take three steps: 0 to 499, 500 to 999 and 1000 to 1199. An empty folder makes no
// row and ends the loading at once. Callers check life first, since this reads members
// immediately.
void PreviewDir::Impl::fill_rows(unsigned int fill, int from) {
    if (fill != generation) return;
    const int end = std::min(int(listing.size()), from + kRowSlice);
    {
        const QSignalBlocker block(table);
        // Avoids repaints while the slice is built; it is switched on again before the next step
        // is queued, so finished slices show.
        table->setUpdatesEnabled(false);
        for (int row = from; row < end; ++row) {
            const QFileInfo& e = listing[size_t(row)];
            auto* name = new QTableWidgetItem(entryIcon(e), e.fileName());
            name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // The table takes ownership of the item.
            table->setItem(row, 0, name);
            auto* size = new QTableWidgetItem(vek::format1000(e.size()));
            size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, 1, size);
            auto* date = new QTableWidgetItem(
                e.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm")));
            date->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, 2, date);
        }
        table->setUpdatesEnabled(true);
    }
    if (end < int(listing.size())) {
        const std::weak_ptr<int> alive = life;
        QTimer::singleShot(0, table, [this, alive, fill, end]() {
            if (!alive.expired()) fill_rows(fill, end);
        });
        return;
    }
    // Reached by the last slice of the current request only; a superseded one returns at the top.
    loading = false;
    table->viewport()->update();
}

void PreviewDir::Impl::on_header_clicked(int column) {
    if (column < 0 || column > 2) return;
    // Only a click on the current column flips its direction; another column comes back as it was
    // left. From the start, clicking 0, 1, 0 leaves column 0 reversed: the first click flips it,
    // the third merely returns to it.
    if (column == sortColumn) ascending[size_t(column)] = !ascending[size_t(column)];
    sortColumn = column;
    // Mapped by hand because the numbers differ: column 1 is the size, but SORT_SIZE is 2.
    sortKey = column == 0 ? SORT_NAME : column == 1 ? SORT_SIZE : SORT_TIME;
    // A copy, since setFilepath() takes a reference and assigns to path itself. The new order
    // comes from listing the folder again, not from moving rows.
    const QString shown = path;
    setFilepath(nullptr, shown);
    table->viewport()->update();
}

void PreviewDir::Impl::on_selection_changed() {
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    if (rows.size() != 1) return;
    const QModelIndex index = rows.first();
    if (!index.isValid() || index.row() >= int(listing.size())) return;
    // Copied, because a listener may set another folder, which clears listing while the entry is
    // still in use.
    const QFileInfo entry = listing[size_t(index.row())];
    context.select_file(entry);
    listSelected.fire(entry);
}

// Only switches the page and ignores other values. The page is filled by the next setFilepath(),
// which looks at the current widget.
void PreviewDir::Impl::on_active_win_view(int view) {
    if (view == 1) {
        vek::logDebugF("private_PreviewDir::on_active_win_view, da thumb");
        stacked->setCurrentWidget(thumbs);
    } else if (view == 0) {
        vek::logDebugF("private_PreviewDir::on_active_win_view, da table");
        stacked->setCurrentWidget(table);
    }
}

void PreviewDir::Impl::on_thumbs_appear() {
    const std::vector<PanThumb*> tiles = thumbs->visible_tiles();
    vek::logDebugF("scroll contents, ar:$", static_cast<qint64>(tiles.size()));
    for (PanThumb* tile : tiles) {
        thumbLoader.add(tile);
        // The handlers keep their own copy of the file and so do not depend on the tile's member
        // later.
        const QFileInfo file = tile->fileInfo;
        tile->labelGlass->listenerMousePress.set([this, file](const vek::XMouseEvent&) {
            context.select_file(file);
            listSelected.fire(file);
        });
        tile->labelGlass->listenerMouseDoubleClick.set(
            [this, file](const vek::XMouseEvent&) { listDoubleClick.fire(file); });
    }
    thumbLoader.start();
}

}  // namespace trovex
