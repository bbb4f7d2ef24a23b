#include "vek/plind/ProxyView_FS_Model.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"

#include <QFileSystemModel>

namespace vek {

ProxyView_FS_Model::ProxyView_FS_Model() = default;

ProxyView_FS_Model::~ProxyView_FS_Model() = default;

namespace {
// From this many rows on, one sort of the folder is cheaper than placing each new row apart
// (every placement rebuilds the folder's whole mapping: a big folder took seconds).
constexpr int kBulkInsertRows = 64;
}  // namespace

void ProxyView_FS_Model::setSourceModel(QAbstractItemModel* model) {
    if (sourceModel() != nullptr) disconnect(sourceModel(), nullptr, this, nullptr);
    // Connected before the base class's own handler, so it runs first: a large batch (a big
    // folder arrives in batches of thousands) is taken in unsorted ...
    if (model != nullptr) {
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    if (last - first + 1 < kBulkInsertRows || bulkColumn >= 0) return;
                    if (sortColumn() < 0 || !dynamicSortFilter()) return;
                    bulkColumn = sortColumn();
                    bulkOrder = sortOrder();
                    setDynamicSortFilter(false);
                    sort(-1, bulkOrder);
                });
    }
    QSortFilterProxyModel::setSourceModel(model);
    model_fs = qobject_cast<QFileSystemModel*>(model);
    if (model_fs == nullptr) VEK_NULL_FATAL(QStringLiteral("model_fs == NULL"));
    // ... and sorted once after the base class has taken it in.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this]() {
        if (bulkColumn < 0) return;
        const int column = bulkColumn;
        bulkColumn = -1;
        setDynamicSortFilter(true);
        sort(column, bulkOrder);
    });
}

QModelIndex ProxyView_FS_Model::index(const QString& path, int column) const {
    if (model_fs == nullptr) return QModelIndex();
    return mapFromSource(model_fs->index(path, column));
}

QFileInfo ProxyView_FS_Model::fileInfo(const QModelIndex& proxyIndex) const {
    if (model_fs == nullptr) return QFileInfo();
    return model_fs->fileInfo(mapToSource(proxyIndex));
}

QString ProxyView_FS_Model::rootPath() const {
    return model_fs == nullptr ? QString() : model_fs->rootPath();
}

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
    const QFileInfo file = model_fs->fileInfo(child);
    if (dirOnly && !file.isDir()) return false;
    if (!hiddenSet.empty() && hiddenSet.count(file) > 0) return false;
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
    // Called for every comparison of a large folder: no QFileInfo, no lower-cased copies.
    const bool leftDir = model_fs->isDir(left);
    const bool rightDir = model_fs->isDir(right);
    if (rightDir && !leftDir) return true;
    if (leftDir && !rightDir) return false;
    return QString::compare(model_fs->fileName(right), model_fs->fileName(left),
                            Qt::CaseInsensitive) < 0;
}

}  // namespace vek
