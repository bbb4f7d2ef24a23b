/*
 * Stands between a FileTreeModel and a view: it turns paths into proxy indexes, proxy indexes into
 * file details, and decides which source rows show and in what order. Lookups go through a typed
 * pointer that setSourceModel fills, so that call has to come first; before it, the lookups give
 * back empty values. The order of rows is taken from the source model, not worked out here.
 */
#include "vek/plind/ProxyView_FS_Model.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/FileTreeModel.h"
#include "vek/plind/XTools.h"

namespace vek {

ProxyView_FS_Model::ProxyView_FS_Model() = default;

ProxyView_FS_Model::~ProxyView_FS_Model() = default;

void ProxyView_FS_Model::setSourceModel(QAbstractItemModel* model) {
    QSortFilterProxyModel::setSourceModel(model);
    // A null model or one of another type gives null from the cast and goes to the fatal handler.
    model_fs = qobject_cast<FileTreeModel*>(model);
    if (model_fs == nullptr) VEK_NULL_FATAL(QStringLiteral("model_fs == NULL"));
}

QModelIndex ProxyView_FS_Model::index(const QString& path, int column) const {
    if (model_fs == nullptr) return QModelIndex();
    // A path whose row is filtered out maps to an invalid index, so callers must check isValid
    // even for a file that exists.
    return mapFromSource(model_fs->index(path, column));
}

QFileInfo ProxyView_FS_Model::fileInfo(const QModelIndex& proxyIndex) const {
    if (model_fs == nullptr) return QFileInfo();
    return model_fs->fileInfo(mapToSource(proxyIndex));
}

QString ProxyView_FS_Model::rootPath() const {
    return model_fs == nullptr ? QString() : model_fs->rootPath();
}

// The root is not moved through the proxy: XTreeViewFiles::set_root_path sets it on the source
// model and maps the index it gets back.
void ProxyView_FS_Model::setRootPath(const QString&) {
    exitApp(QStringLiteral("ProxyView_FS_Model::set_root_path - mist"), 3);
}

void ProxyView_FS_Model::set_black_list(const QStringList& names) {
    for (const QString& name : names) blackList.insert(name.toLower());
}

bool ProxyView_FS_Model::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (sourceRow < 0 || model_fs == nullptr)
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    const QModelIndex child = model_fs->index(sourceRow, 0, sourceParent);
    if (!child.isValid()) return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
    // Asked for every row of a big folder: the model knows the kind, the disk is not asked.
    if (dirOnly && !model_fs->isDir(child)) return false;
    // The check for an empty set comes first so that, with nothing hidden, no QFileInfo is fetched
    // for each row.
    if (!hiddenSet.empty() && hiddenSet.count(model_fs->fileInfo(child)) > 0) return false;
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

QVariant ProxyView_FS_Model::headerData(int section, Qt::Orientation orientation, int role) const {
    const QVariant title = QSortFilterProxyModel::headerData(section, orientation, role);
    if (role != Qt::DisplayRole || title.type() != QVariant::String) return title;
    return xtLoaded(title.toString());
}

bool ProxyView_FS_Model::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (sortColumn() != 0 || model_fs == nullptr) {
        logErrorF("ProxyView_FS_Model::lessThan - WHAT ? - should not be here !");
        return QSortFilterProxyModel::lessThan(left, right);
    }
    // The model keeps its rows folders first, then by name regardless of case; a row further
    // down compares as less, so that the header's default descending order shows that order.
    return left.row() > right.row();
}

}  // namespace vek
