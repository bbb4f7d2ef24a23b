#pragma once
// The folder tree of the local file system: every row event as a QFileInfo; opens, selects
// and scrolls to paths, highlights the hovered row, folder-only and hidden-file modes, a set
// of hidden entries, and the header state kept in a configuration node.
#include "vek/plind/FileTreeModel.h"
#include "vek/plind/ProxyView_FS_Model.h"
#include "vek/plind/XTreeView.h"

#include <QColor>

#include <atomic>

namespace vek {

class XNode;

class VEK_PLIND_EXPORT XTreeViewFiles : public XTreeView {
    Q_OBJECT
public:
    XTreeViewFiles();
    ~XTreeViewFiles() override;

    // "" or "/": the whole file system, notified as "/" 500 ms later.
    void set_root_path(const QString& path);
    QString rootPath() const { return modelFs.rootPath(); }
    bool is_root_path() const { return rootIsTop.load(); }
    void openDir(const QString& path) { openDir_sel_File(path, false, true); }
    void selectFile(const QString& path, bool expand) { openDir_sel_File(path, true, expand); }
    void selectFile(const QFileInfo& file, bool expand);
    void async_scrollToPath(const QString& path, unsigned long long delayMs);
    void selectFirstFile();
    QFileInfo selectedFile() const;
    QModelIndex selected_ModelIndex() const;
    QFileInfo fileFromModelIndex(const QModelIndex& proxyIndex) const;
    QModelIndex indexFromDir(const QString& path) const { return proxy.index(path, 0); }
    bool isValidPath(const QString& path) const;
    QFileInfo current_hoover() const;
    QColor colorHoover() const { return hoverColor; }
    void setColorHoover(const QColor& colour) { hoverColor = colour; }
    // Neither filters again: call invalidateModel afterwards.
    void set_filter(const FileInfoSet& hidden) { proxy.set_filter(hidden); }
    void remove_filter() { proxy.set_filter(FileInfoSet()); }
    void setDirOnly(bool on) { proxy.setDirOnly(on); }
    bool isDirOnly() const { return proxy.isDirOnly(); }
    void invalidateModel() { proxy.invalidate(); }
    void set_hidden_files(bool on);
    bool is_hidden_files() const;
    void set_read_only() { modelFs.setReadOnly(true); }
    bool is_read_only() const { return modelFs.isReadOnly(); }
    void showHeaderDetails(bool show);
    bool isShowHeaderDetails() const;
    void saveStates(XNode* node) const;
    void restoreStates(XNode* node);
    void setDebug(bool on) { debug.store(on); }
    bool isDebug() const { return debug.load(); }
    FileTreeModel& get_model_FS() { return modelFs; }
    ProxyView_FS_Model& get_model_Proxy() { return proxy; }
    void setModel(QAbstractItemModel* model) override;

    XEventListener<std::function<void(const QFileInfo&)>> listenerFileSelected;
    XEventListener<std::function<void(const QFileInfo&)>> listenerFileClicked;
    // Every choice of a row, by a click or selectFile, also of the row already selected, which
    // changes no selection and so fires no listenerFileSelected.
    XEventListener<std::function<void(const QFileInfo&)>> listenerFileChosen;
    XEventListener<std::function<void(const QFileInfo&)>> listenerFilePressed;
    XEventListener<std::function<void(const QFileInfo&)>> listenerFileDoubleClicked;
    XEventListener<std::function<void(const QFileInfo&)>> listenerFileEntered;
    XEventListener<std::function<void(const QFileInfo&)>> listenerFileContextMenu;
    XEventListener<std::function<void(const QFileInfo&)>> listenerFileExpanded;
    XEventListener<std::function<void(const QString&)>> listenerRootPathChanged;
    XEventListener<std::function<void(const QString&)>> listenerDirectoryLoaded;

protected:
    void openDir_sel_File(const QString& path, bool select, bool expandTarget);
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void deliver(XEventListener<std::function<void(const QFileInfo&)>>& list,
                 const QModelIndex& proxyIndex, const char* eventText);
    // Around every change of the model: the row at the top of the view stays there.
    void keepTopRow();
    void restoreTopRow();
    // A chosen path's row is shown whole as its folders are listed, rows arriving above it
    // after the first scroll, and as the view changes size; the user's own move of the view or
    // a new selection ends that.
    void followScrollTarget();
    void dropScrollTarget() { scrollTarget = QPersistentModelIndex(); }

    std::atomic<bool> debug{false};
    std::atomic<bool> rootIsTop{true};
    FileTreeModel modelFs;
    ProxyView_FS_Model proxy;
    QColor hoverColor{120, 120, 120, 50};
    QPersistentModelIndex hoverIndex;
    QFileInfo hoverFile;
    QPersistentModelIndex topRow;  // at the top of the view while the model changes
    int topRowOffset = 0;
    int topRowScrollX = 0;
    int modelChanges = 0;                // nested change signals
    QPersistentModelIndex scrollTarget;  // the chosen path's row while it is followed
};

}  // namespace vek
