#pragma once
// The local file system as a tree model with the columns Name, Size, Type and Date Modified.
// A folder is listed on the pool (names and kinds only) and sorted there once: folders first,
// then names regardless of case. The GUI thread takes the rows in by slices, so a folder of a
// hundred thousand entries never holds it up; sizes, types, dates and icons are read when a row
// shows them. Listed folders are watched: entries that come and go are merged in place. A folder
// that cannot be listed has no expand arrow; its row's tool tip says why.
#include "vek/plind/PlindExport.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>

#include <memory>
#include <vector>

namespace vek {

class VEK_PLIND_EXPORT FileTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Roles { FilePathRole = Qt::UserRole + 1, FileNameRole = Qt::UserRole + 2 };

    explicit FileTreeModel(QObject* parent = nullptr);
    ~FileTreeModel() override;

    // Lists the folder unless it is listed; a listing of the former root still running stops.
    QModelIndex setRootPath(const QString& path);
    QString rootPath() const { return root; }
    // The entry of an existing path; the folders on the way get their rows at once, before
    // they are listed.
    QModelIndex index(const QString& path, int column = 0) const;
    QFileInfo fileInfo(const QModelIndex& index) const;
    QString filePath(const QModelIndex& index) const;
    QString fileName(const QModelIndex& index) const;
    bool isDir(const QModelIndex& index) const;
    // Lists every listed folder again.
    void setFilter(QDir::Filters filters);
    QDir::Filters filter() const { return filters; }
    void setReadOnly(bool on) { readOnly = on; }
    bool isReadOnly() const { return readOnly; }
    // The folder's rows are all in: no listing runs for it and no rows of it wait.
    bool isListed(const QModelIndex& index) const;

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

signals:
    void rootPathChanged(const QString& path);
    // Each time a listing of the folder is complete, the first and every later one.
    void directoryLoaded(const QString& path);

private:
    struct Node;
    struct Entry;

    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const Node* node, int column = 0) const;
    QString pathOf(const Node* node) const;
    // Creates the missing entries on the way when asked to and they exist on disk.
    Node* nodeAt(const QString& path, bool create);
    void startListing(Node* folder);
    void stopListing(Node* folder);
    void listed(const QString& path, const std::shared_ptr<void>& token,
                std::vector<Entry>& entries, const QString& problem);
    // Why the folder cannot be listed (empty: it can); its row shows the change.
    void setProblem(Node* node, const QString& problem);
    void takeSlices();
    void insertEntries(Node* folder, const Entry* first, const Entry* last);
    void dropRows(Node* folder, const std::vector<char>& keep);
    void forget(Node* node);
    void changed(const QString& path);
    void relistChanged();
    struct Details;
    const Details& details(const Node* node) const;

    std::unique_ptr<Node> top;  // holds "/"
    QString root;
    QDir::Filters filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs;
    bool readOnly = true;
    std::vector<Node*> waiting;  // folders with rows still to take in, oldest first
    QTimer sliceTimer;
    QFileSystemWatcher watcher;
    QSet<QString> changedFolders;
    QTimer changeTimer;
    QFileIconProvider icons;
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

}  // namespace vek
