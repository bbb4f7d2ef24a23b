/*
 * Shows the file system as a tree and reports what happens to its rows as files instead of
 * indexes. The view works with indexes of the proxy, which filters and orders the rows of the file
 * model; deliver turns such an index into a QFileInfo for the listeners. Two mechanisms steady the
 * scroll position: the top row is noted before a model change and put back after it, and a row
 * chosen by openDir_sel_File is kept in sight until the user scrolls, presses a key or mouse
 * button, or selects another row.
 */
#include "vek/plind/XTreeViewFiles.h"

#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/PathTools.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XTools.h"

#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <vector>

namespace vek {

// The base gets no model because modelFs and proxy are members and do not exist yet while it is
// being built; setModel follows in the body.
XTreeViewFiles::XTreeViewFiles() : XTreeView(nullptr) {
    modelFs.setFilter(QDir::Filters(0x6502));
    proxy.setDynamicSortFilter(true);
    proxy.setSourceModel(&modelFs);
    // The top row of a removal is taken before the view hears of it: the view's own handler
    // forgets its rows at once, and the top row could not be found after it.
    connect(&proxy, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this]() { keepTopRow(); });
    setModel(&proxy);
    // The whole file system shows: the view's root stays the invalid top index.
    modelFs.setRootPath(QStringLiteral("/"));

    listenerClicked += [this](const QModelIndex& index) {
        deliver(listenerFileClicked, index, "XTreeViewFiles::XTreeViewFiles, click");
        // The chosen list is also fired by openDir_sel_File, so its listeners hear of choices made
        // by a click and by the program, while the clicked list hears of clicks alone.
        deliver(listenerFileChosen, index, "XTreeViewFiles::XTreeViewFiles, chosen");
    };
    listenerDoubleClicked += [this](const QModelIndex& index) {
        deliver(listenerFileDoubleClicked, index, "XTreeViewFiles::XTreeViewFiles, doubleClick");
    };
    listenerEntered += [this](const QModelIndex& index) {
        hoverIndex = index;
        deliver(listenerFileEntered, index, "XTreeViewFiles::XTreeViewFiles, entered");
        const QFileInfo file = fileFromModelIndex(index);
        // hoverFile keeps the last file that existed, while hoverIndex follows the mouse to
        // whatever row it enters.
        if (file.exists()) hoverFile = file;
    };
    listenerPressed += [this](const QModelIndex& index) {
        logDebugF("XTreeViewFiles::XTreeViewFiles - mouse press");
        deliver(listenerFilePressed, index, "XTreeViewFiles::XTreeViewFiles, pressed");
        if (XTools::is_modifier_control() && index.isValid()) {
            XTools::drop_file(this, fileFromModelIndex(index));
            XTools::set_modifier(0);
        }
    };
    listenerExpanded += [this](const QModelIndex& index) {
        deliver(listenerFileExpanded, index, "XTreeViewFiles::XTreeViewFiles, expanded");
    };
    listenerContextMenu += [this](const QModelIndex& index) {
        deliver(listenerFileContextMenu, index, "XTreeViewFiles::XTreeViewFiles, context menu");
    };
    // setModel creates the selection model, so this has to come after it. The connection belongs
    // to that one object: a later setModel brings a new selection model that is not connected
    // here.
    if (QItemSelectionModel* selection = selectionModel()) {
        connect(selection, &QItemSelectionModel::selectionChanged, this,
                [this](const QItemSelection& selected, const QItemSelection&) {
                    const QModelIndexList indexes = selected.indexes();
                    // Only newly selected rows are looked at, so clearing the selection tells the
                    // listeners nothing.
                    if (indexes.isEmpty() || !indexes.first().isValid()) return;
                    if (scrollTarget.isValid() && indexes.first() != scrollTarget)
                        dropScrollTarget();
                    deliver(listenerFileSelected, indexes.first(),
                            "XTreeViewFiles::XTreeViewFiles, SELECTION EVENT");
                });
    }
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // A watched folder that changes (files come and go, the folder is sorted again) must not
    // move the rows under the user's eyes or mouse.
    connect(&proxy, &QAbstractItemModel::layoutAboutToBeChanged, this, [this]() { keepTopRow(); });
    // Qt runs slots in the order they were connected. These connections come after setModel, so
    // the view has taken in the change before restoreTopRow measures its rows.
    connect(&proxy, &QAbstractItemModel::layoutChanged, this, [this]() { restoreTopRow(); });
    connect(&proxy, &QAbstractItemModel::rowsAboutToBeInserted, this, [this]() { keepTopRow(); });
    connect(&proxy, &QAbstractItemModel::rowsInserted, this, [this]() { restoreTopRow(); });
    connect(&proxy, &QAbstractItemModel::rowsRemoved, this, [this]() { restoreTopRow(); });
    // A scroll the user makes (drag, click, wheel): the chosen row is no longer followed.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this]() { dropScrollTarget(); });
    connect(&modelFs, &FileTreeModel::rootPathChanged, this,
            [this](const QString& path) { listenerRootPathChanged.fire(path); });
    connect(&modelFs, &FileTreeModel::directoryLoaded, this,
            [this](const QString& path) { listenerDirectoryLoaded.fire(path); });
}

XTreeViewFiles::~XTreeViewFiles() {
    // The view lets go of the proxy before the members it points to are destroyed.
    QTreeView::setModel(nullptr);
}

// Common gate for the file listeners: an invalid index or a file that does not exist is dropped
// silently, so callbacks need not test for either.
void XTreeViewFiles::deliver(XEventListener<std::function<void(const QFileInfo&)>>& list,
                             const QModelIndex& proxyIndex, const char* eventText) {
    if (!proxyIndex.isValid()) return;
    const QFileInfo file = proxy.fileInfo(proxyIndex);
    if (!file.exists()) return;
    list.fire(file);
    if (debug.load()) logDebugF("$, $", eventText, file.absoluteFilePath());
}

void XTreeViewFiles::keepTopRow() {
    // Changes can nest, and only the outermost pair counts. With an insertion inside a layout
    // change the counter goes 1, 2, 1, 0: the position is stored at the first step and put back at
    // the last. Each signal tied to this method therefore needs its closing signal tied to
    // restoreTopRow.
    if (modelChanges++ > 0) return;
    // A hidden view shows nothing that could move.
    topRow = isVisible() ? QPersistentModelIndex(indexAt(QPoint(1, 1))) : QPersistentModelIndex();
    // The offset is negative when the top row is partly scrolled out, for example -6 with six
    // pixels hidden.
    topRowOffset = topRow.isValid() ? visualRect(topRow).top() : 0;
    topRowScrollX = horizontalScrollBar()->value();
}

void XTreeViewFiles::restoreTopRow() {
    // A closing signal without an opening one is ignored, which keeps the counter from going below
    // zero.
    if (modelChanges == 0 || --modelChanges > 0) return;
    // The persistent index moves with its row; if that row itself was removed it is invalid, and
    // the scroll position is left as the view set it.
    if (topRow.isValid()) {
        const QModelIndex row = topRow;
        topRow = QPersistentModelIndex();
        // A row that did not move needs nothing.
        if (visualRect(row).top() != topRowOffset) {
            scrollTo(row, QAbstractItemView::PositionAtTop);
            // PositionAtTop brings the row to 0, which loses the part that was scrolled out. With
            // a stored offset of -6 the bar moves on by 0 - (-6) = 6, and the row stands at -6
            // again. Scrolling by whole items has no such remainder.
            if (verticalScrollMode() == QAbstractItemView::ScrollPerPixel)
                verticalScrollBar()->setValue(verticalScrollBar()->value() + visualRect(row).top() -
                                              topRowOffset);
            // scrollTo may also move the view sideways, so the old horizontal position is put
            // back.
            horizontalScrollBar()->setValue(topRowScrollX);
        }
    }
    // Comes last, so a chosen row that is still followed wins over the kept top row.
    followScrollTarget();
}

void XTreeViewFiles::followScrollTarget() {
    if (!scrollTarget.isValid() || !isVisible()) return;
    // Rows that came above the chosen one pushed it down, or the view got lower (a scroll bar
    // across came with a wider column): the row is brought back whole.
    const QRect row = visualRect(scrollTarget);
    const QRect view = viewport()->rect();
    // An empty rectangle means the row has no place in the layout, as under a closed folder;
    // scrollTo opens its parents. In a view 400 pixels high, bottom is 399, so a 20 pixel row at
    // 390 ends at 409 and is brought up. A row taller than the view is not chased for its lower
    // edge, since it could never fit.
    if (row.isEmpty() || row.top() < view.top() ||
        (row.bottom() > view.bottom() && row.height() <= view.height()))
        scrollTo(scrollTarget, QAbstractItemView::EnsureVisible);
}

void XTreeViewFiles::setModel(QAbstractItemModel* model) {
    logDebugF("XTreeViewFiles::setModel");
    XTreeView::setModel(model);
}

void XTreeViewFiles::set_root_path(const QString& path) {
    logDebugF("XTreeViewFiles::set_root_path, path '$'", path);
    // An empty path and "/" both mean the top. The model's root path is not touched on this
    // branch, so the listeners are told from here, 500 ms later, instead of through the model's
    // signal.
    if (path.isEmpty() || path == QLatin1String("/")) {
        rootIsTop.store(true);
        setRootIndex(QModelIndex());
        QPointer<XTreeViewFiles> self(this);
        XTools::run_in_gui_thread(
            [self]() {
                if (self) self->listenerRootPathChanged.fire(QStringLiteral("/"));
            },
            500);
        return;
    }
    rootIsTop.store(false);
    // setRootPath answers with an index of the source model, while the view accepts only indexes
    // of its own model, the proxy.
    setRootIndex(proxy.mapFromSource(modelFs.setRootPath(path)));
}

void XTreeViewFiles::selectFile(const QFileInfo& file, bool expand) {
    openDir_sel_File(file.absoluteFilePath(), true, expand);
}

void XTreeViewFiles::openDir_sel_File(const QString& path, bool select, bool expandTarget) {
    logDebugF("XTreeViewFiles::openDir_sel_File, <<<$>> ", path);
    if (path.isEmpty()) {
        logErrorF("XTreeViewFiles::openDir_sel_File, strFile <> empty");
        return;
    }
    if (!QFileInfo::exists(path)) {
        logErrorF("XTreeViewFiles::openDir_sel_File, <<<$>>> does not exist!", path);
        return;
    }
    QString target = path;
    // When only folders show, a file has no row to select, so the folder that holds it takes its
    // place.
    if (proxy.isDirOnly() && fileExists(path)) {
        target = getDirPath(path);
        logDebugF("XTreeViewFiles::openDir_sel_File, open dir <<<$>>> !", path);
    }
    QModelIndex index = proxy.index(target, 0);
    if (!index.isValid()) {
        logErrorF("XTreeViewFiles::openDir_sel_File, <<<$>> not valid", target);
        return;
    }
    std::vector<QModelIndex> chain;
    // Collected from the target upwards and expanded in reverse, so a parent is open before its
    // child. For /home/a the order is /, home, a, and the last is left out unless expandTarget is
    // set.
    for (QModelIndex i = index; i.isValid(); i = i.parent()) chain.push_back(i);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (*it == index && !expandTarget) continue;
        expand(*it);
    }
    // Expanding can load folders and move rows, and a plain QModelIndex does not outlive such a
    // change, so the path is looked up afresh.
    index = proxy.index(target, 0);
    if (!index.isValid() || selectionModel() == nullptr) return;
    // Set before select, whose selectionChanged handler runs at once: it finds the new row equal
    // to the target and keeps following it.
    scrollTarget = index;
    if (select) {
        // This changes the selection but not the current index, so selected_ModelIndex sees the
        // new row while currentSelection does not.
        selectionModel()->select(index,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        deliver(listenerFileChosen, index, "XTreeViewFiles::openDir_sel_File, chosen");
    }
    // Once the view has laid its rows out: the row followed by then, never this path itself.
    // A later choice's row replaces it, and a move of the user's ends the following.
    QPointer<XTreeViewFiles> self(this);
    XTools::run_in_gui_thread(
        [self]() {
            if (self && self->scrollTarget.isValid())
                self->scrollTo(self->scrollTarget, QAbstractItemView::EnsureVisible);
        },
        50);
}

void XTreeViewFiles::async_scrollToPath(const QString& path, unsigned long long delayMs) {
    if (path.isEmpty()) {
        logErrorF("XTreeViewFiles::async_scrollToPath, dir == ''");
        return;
    }
    QPointer<XTreeViewFiles> self(this);
    XTools::run_in_gui_thread(
        [self, path]() {
            if (!self) return;
            // The path is looked up when the delay is over, so rows loaded in the meantime are
            // found. scrollTarget is not set: this is a single scroll, and the row is not followed
            // afterwards.
            const QModelIndex index = self->proxy.index(path, 0);
            if (index.isValid()) {
                self->scrollTo(index, QAbstractItemView::EnsureVisible);
            } else {
                logDebugF("XTreeViewFiles::async_scrollToPath, <<<$>>>, mi not valid", path);
            }
        },
        static_cast<unsigned int>(delayMs));
}

void XTreeViewFiles::selectFirstFile() {
    logDebugF("XTreeViewFiles::selectFirstFile");
    QAbstractItemModel* m = model();
    if (m == nullptr) VEK_NULL_FATAL(QStringLiteral("m == NULL"));
    logDebugF("XTreeViewFiles::selectFirstFile, row count:$, column count:$", m->rowCount(),
              m->columnCount());
    const QModelIndex first = m->index(0, 0);
    if (!first.isValid()) logDebugF("XTreeViewFiles::selectFirstFile, a");
    // The row selected is the first child of the first top row, counted from the model's top and
    // not from the view's root. If that top row has no children loaded yet, nothing is selected.
    if (!first.isValid() || m->rowCount(first) == 0) return;
    const QModelIndex child = m->index(0, 0, first);
    if (child.isValid() && selectionModel() != nullptr) {
        logDebugF("XTreeViewFiles::selectFirstFile - sel");
        selectionModel()->select(child,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

QModelIndex XTreeViewFiles::selected_ModelIndex() const {
    const QItemSelectionModel* selection = selectionModel();
    if (selection == nullptr) return QModelIndex();
    const QModelIndexList indexes = selection->selectedIndexes();
    // A selected row yields one index per column; the first is enough, since they all belong to
    // the same file.
    return indexes.isEmpty() ? QModelIndex() : indexes.first();
}

QFileInfo XTreeViewFiles::selectedFile() const {
    logDebugF("XTreeViewFiles::selectedFile");
    const QItemSelectionModel* selection = selectionModel();
    if (selection == nullptr) return QFileInfo();
    const QModelIndexList indexes = selection->selectedIndexes();
    if (indexes.isEmpty()) {
        logDebugF("XTreeViewFiles::selectedFile, 1");
        return QFileInfo();
    }
    if (!indexes.first().isValid()) return QFileInfo();
    const QFileInfo file = proxy.fileInfo(indexes.first());
    logDebugF("XTreeViewFiles::selectedFile, <<<$>>>", file.absoluteFilePath());
    logDebugF("XTreeViewFiles::selectedFile, rp<<<$>>>", modelFs.rootPath());
    return file;
}

QFileInfo XTreeViewFiles::fileFromModelIndex(const QModelIndex& proxyIndex) const {
    return proxyIndex.isValid() ? proxy.fileInfo(proxyIndex) : QFileInfo();
}

bool XTreeViewFiles::isValidPath(const QString& path) const {
    return !path.isEmpty() && indexFromDir(path).isValid();
}

QFileInfo XTreeViewFiles::current_hoover() const {
    // While the cursor is inside but over no row, this still gives the last file it entered.
    return XTools::is_cursor_inside_widget(this) ? hoverFile : QFileInfo();
}

void XTreeViewFiles::set_hidden_files(bool on) {
    // The two masks differ in one bit, 0x100, which is_hidden_files reads back as QDir::Hidden. A
    // change to another flag belongs in both masks and in the constructor.
    modelFs.setFilter(QDir::Filters(on ? 0x6502 : 0x6402));
}

bool XTreeViewFiles::is_hidden_files() const { return (modelFs.filter() & QDir::Hidden) != 0; }

void XTreeViewFiles::showHeaderDetails(bool show) {
    // All three are hidden first, so column 2 stays hidden either way. hideHeaderFields refuses
    // three fields unless the header has at least four sections, so the model must be set by now.
    hideHeaderFields({1, 2, 3});
    if (show) {
        showHeaderFields({1, 3});
        showHeader(true);
    } else {
        showHeader(false);
    }
}

bool XTreeViewFiles::isShowHeaderDetails() const { return !isHeaderHidden(); }

void XTreeViewFiles::saveStates(XNode* node) const {
    XNode* headerNode = node->getCreateNode(QStringLiteral("Header"), QString());
    headerNode->setQByteArray(QStringLiteral("headerState"), header()->saveState());
}

void XTreeViewFiles::restoreStates(XNode* node) {
    XNode* headerNode = node->getCreateNode(QStringLiteral("Header"), QString());
    // With nothing saved yet, the header keeps the layout it has.
    if (!headerNode->hasAttribute(QStringLiteral("headerState"))) return;
    const QByteArray state = headerNode->getQByteArray(QStringLiteral("headerState"));
    const QByteArray before = header()->saveState();
    if (!header()->restoreState(state)) {
        // A damaged state is refused whole: the defaults stay.
        header()->restoreState(before);
        logWarningF("XTreeViewFiles::restoreStates, damaged headerState in <<<$ $>>>",
                    node->getType(), node->getName());
    }
}

void XTreeViewFiles::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    XTreeView::drawRow(painter, option, index);
    if (KernelGUI::isVekStyleDark() || !hoverIndex.isValid() || hoverIndex != index) return;
    // Painted over the finished row, so an opaque hoverColor would cover the text.
    painter->fillRect(option.rect, hoverColor);
}

bool XTreeViewFiles::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel)
        dropScrollTarget();
    const bool handled = XTreeView::viewportEvent(event);
    // Done after the base class has handled the new size, so the row is measured against the
    // layout the user will see.
    if (event->type() == QEvent::Resize) followScrollTarget();
    return handled;
}

bool XTreeViewFiles::event(QEvent* event) {
    // Keys are caught here and not in viewportEvent, because the view itself has the keyboard
    // focus and its viewport gets the mouse events.
    if (event->type() == QEvent::KeyPress) dropScrollTarget();
    if (event->type() == QEvent::Leave) {
        hoverIndex = QModelIndex();
        // The empty range names no changed data; it serves to have the view paint again without
        // the hover colour. hoverIndex is cleared before that, or drawRow would colour the row
        // once more.
        emit proxy.dataChanged(QModelIndex(), QModelIndex());
    }
    return XTreeView::event(event);
}

}  // namespace vek
