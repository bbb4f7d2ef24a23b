#pragma once
// The rows of the program editor: copies of the program records, changed only here until
// the editor applies them.
#include "gui/apps/XApp.h"

#include <QAbstractListModel>

#include <vector>

namespace vek {
class XTypeSupporter;
}

namespace trovex {

class ListModelPrograms : public QAbstractListModel {
public:
    // Copies the records of the tree's "programs" array, in order.
    ListModelPrograms(const vek::XTree& tree, const vek::XTypeSupporter& supporter);
    ~ListModelPrograms() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    XApp app_at(int row) const;
    void set_app_at(int row, const XApp& app);
    void newApp(int row);
    void copyApp(int row);
    void delete_row(int row);
    void delete_all();
    void swap(int a, int b);
    // Without a model reset: the caller resets.
    void set_programs(const vek::XTree& tree);
    void reset() {
        beginResetModel();
        endResetModel();
    }
    vek::XTree create_tree() const;
    bool hasName(const QString& name) const;

    // The records of a tree's "programs" array (empty when it has none).
    static std::vector<XApp> records_of(const vek::XTree& tree);

    std::vector<XApp> records;
    const vek::XTypeSupporter& supporter;
};

}  // namespace trovex
