#pragma once
// Sort and filter proxy over a FileTreeModel: folders before files by case-insensitive name
// (the model's own row order), files hidden in folder-only mode, and a set of entries that
// never show.
#include "vek/QHashString.h"
#include "vek/plind/PlindExport.h"

#include <QFileInfo>
#include <QSet>
#include <QSortFilterProxyModel>

#include <unordered_set>

namespace vek {

class FileTreeModel;

using FileInfoSet = std::unordered_set<QFileInfo, QHashFileInfo, QEqualFileInfo>;

class VEK_PLIND_EXPORT ProxyView_FS_Model : public QSortFilterProxyModel {
    Q_OBJECT
public:
    ProxyView_FS_Model();
    ~ProxyView_FS_Model() override;

    // Ends the process for a model that is no FileTreeModel.
    void setSourceModel(QAbstractItemModel* model) override;
    using QSortFilterProxyModel::index;
    QModelIndex index(const QString& path, int column) const;
    QModelIndex indexFromDir(const QString& path) const { return index(path, 0); }
    QFileInfo fileInfo(const QModelIndex& proxyIndex) const;
    QString rootPath() const;
    // Root paths belong to the file-system model: calling this ends the process.
    [[noreturn]] void setRootPath(const QString& path);
    void set_filter(const FileInfoSet& hidden) { hiddenSet = hidden; }
    void setDirOnly(bool on) { dirOnly = on; }
    bool isDirOnly() const { return dirOnly; }
    // Stored lower-cased; no rule reads them yet.
    void set_black_list(const QStringList& names);
    // The file tree model's column titles, through the program's translation.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    FileTreeModel* model_fs = nullptr;
    QSet<QString> blackList;
    bool dirOnly = false;
    FileInfoSet hiddenSet;
};

}  // namespace vek
