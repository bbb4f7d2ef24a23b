#pragma once
// The model behind the result table: either a plain list of files (basic mode) or the files a
// content search found with their hits (content mode). Five columns (Name, Size, Date, Hits,
// Path), texts formatted on demand; the owner sets the row count and the header labels.
#include "find/FileResult.h"

#include <QFileInfo>
#include <QStandardItemModel>

#include <atomic>
#include <memory>
#include <vector>

namespace trovex {

class ResultOrder;

class FileResultModel : public QStandardItemModel {
public:
    enum Column : int { NAME = 0, SIZE = 1, DATE = 2, HITS = 3, PATH = 4 };

    FileResultModel() = default;
    ~FileResultModel() override;

    // Both take the vector over; the owner sets the row count before and resets views after.
    void set_results(std::vector<FileResult>&& results);
    void set_results_simple(std::vector<QFileInfo>&& files);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Outside the rows or in basic mode: an ERROR line and one shared empty result.
    const FileResult& fileResultFromRow(int row) const;
    // The row's file in either mode; outside the rows an ERROR line and an empty file.
    QFileInfo fromRow(int row) const;
    // The marks of all content rows; 0 (ERROR) in basic mode.
    quint64 hits() const;
    void refreshAll();
    // Sorts the current mode's rows in place; no signal (follow with refreshAll).
    void sort_by_column(int column, bool ascending);
    // Sorts as sort_by_column does and resets the views. Many rows by a text or a date are sorted
    // on the pool while the window goes on: they stay as they are until the new order comes back
    // and is put in place with one reset. A later sort or new rows drop a sort still out.
    void sort_and_refresh(int column, bool ascending);
    // A sort on the pool has not come back yet.
    bool isSorting() const { return sortPending; }
    // From this many rows on a sort runs on the pool; fewer are sorted at once.
    static constexpr size_t POOL_SORT_ROWS = 5000;

    bool isBasicMode() const { return flagBasicMode; }
    static const FileResult& emptyResult();

private:
    size_t rows() const { return flagBasicMode ? arFileInfos.size() : arFileResults.size(); }
    // The rows' values for a sort by the column; false for a column the mode does not sort.
    bool takeOrder(int column, ResultOrder& order) const;
    // A file that gives no date any more sorts by the date its row knew.
    void fillUndated(ResultOrder& order) const;
    void putInOrder(const std::vector<size_t>& order);
    // The sort about to start is the one that counts.
    unsigned int nextSort();
    void sortOnPool(std::shared_ptr<ResultOrder> order, bool ascending, unsigned int generation,
                    bool keysMade);
    QVariant data_simple(const QModelIndex& index, int role) const;
    QVariant common_data(const QFileInfo& file, int row, int column, int role) const;

    bool flagBasicMode = false;
    std::vector<QFileInfo> arFileInfos;
    std::vector<FileResult> arFileResults;
    std::shared_ptr<std::atomic<unsigned int>> latestSort =
        std::make_shared<std::atomic<unsigned int>>(0);
    bool sortPending = false;
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

}  // namespace trovex
