#pragma once
// The model behind the result table: either a plain list of files (basic mode) or the files a
// content search found with their hits (content mode). Five columns (Name, Size, Date, Hits,
// Path), texts formatted on demand; the owner sets the row count and the header labels.
#include "find/FileResult.h"

#include <QFileInfo>
#include <QStandardItemModel>

#include <vector>

namespace trovex {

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

    bool isBasicMode() const { return flagBasicMode; }
    static const FileResult& emptyResult();

private:
    QVariant data_simple(const QModelIndex& index, int role) const;
    QVariant common_data(const QFileInfo& file, int row, int column, int role) const;

    bool flagBasicMode = false;
    std::vector<QFileInfo> arFileInfos;
    std::vector<FileResult> arFileResults;
};

}  // namespace trovex
