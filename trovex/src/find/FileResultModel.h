#pragma once
// The model behind the result table: either a plain list of files (basic mode) or the files a
// content search found with their hits (content mode). Five columns (Name, Size, Date, Hits,
// Path), texts formatted on demand; the owner sets the row count and the header labels.
// The rows stay where the fill put them; the table shows them through an order of row numbers,
// which is all a sort changes. Every row number of the table is a place in that order.
#include "find/FileResult.h"

#include <QFileInfo>
#include <QStandardItemModel>

#include <array>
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
    // The mark limit per file of the search that made them: why a capped count is a bound.
    void set_results(std::vector<FileResult>&& results,
                     quint64 marksPerFile = vek::find::XContentFilter::MAX_MARKS);
    quint64 marks_per_file() const { return marksPerFile; }
    void set_results_simple(std::vector<ListedFile>&& files);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Outside the rows or in basic mode: an ERROR line and one shared empty result.
    const FileResult& fileResultFromRow(int row) const;
    // The row's file in either mode; outside the rows an ERROR line and an empty file.
    QFileInfo fromRow(int row) const;
    // The marks of all content rows; 0 (ERROR) in basic mode.
    quint64 hits() const;
    void refreshAll();
    // Sorts the current mode's rows at once; no signal (follow with refreshAll).
    void sort_by_column(int column, bool ascending);
    // Sorts as sort_by_column does and resets the views. Many rows are sorted on the pool while
    // the window goes on: they stay as they are until the new order comes back and is put in
    // place with one reset. A later sort or new rows drop a sort still out.
    void sort_and_refresh(int column, bool ascending);
    // A sort on the pool has not come back yet.
    bool isSorting() const { return sortPending; }
    // From this many rows on a sort runs on the pool; fewer are sorted at once.
    static constexpr size_t POOL_SORT_ROWS = 5000;

    bool isBasicMode() const { return flagBasicMode; }
    static const FileResult& emptyResult();

private:
    size_t rows() const { return flagBasicMode ? arFileInfos.size() : arFileResults.size(); }
    // The stored row the table shows at the row; false outside the rows.
    bool storedRow(int row, size_t& stored) const;
    // A new fill: the rows in the order they came, no keys yet.
    void filled();
    // The rows' values for a sort by the column; false for a column the mode does not sort.
    bool takeOrder(int column, ResultOrder& order) const;
    // The sort about to start is the one that counts.
    unsigned int nextSort();
    // Makes the keys first when they are not made yet.
    void sortOnPool(int column, std::shared_ptr<ResultOrder> unmade,
                    std::shared_ptr<const ResultOrder> made, bool ascending,
                    unsigned int generation);
    QVariant data_simple(size_t stored, const QModelIndex& index, int role) const;
    QVariant common_data(const QFileInfo& file, qint64 modified, int row, int column,
                         int role) const;

    bool flagBasicMode = false;
    std::vector<ListedFile> arFileInfos;
    std::vector<FileResult> arFileResults;
    quint64 marksPerFile = vek::find::XContentFilter::MAX_MARKS;
    // The stored row of each row of the table.
    std::vector<size_t> shown;
    // The keys of a column, made once per fill and then only read, by sorts on the pool too.
    std::array<std::shared_ptr<const ResultOrder>, 5> keys;
    unsigned int fillCount = 0;
    std::shared_ptr<std::atomic<unsigned int>> latestSort =
        std::make_shared<std::atomic<unsigned int>>(0);
    bool sortPending = false;
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

}  // namespace trovex
