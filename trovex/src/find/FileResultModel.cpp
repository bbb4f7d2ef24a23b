#include "find/FileResultModel.h"

#include "vek/plind/XTools.h"

#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/FileTime.h"
#include "vek/inline/Logger_inline.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>

#include <algorithm>
#include <utility>

namespace trovex {

namespace {

// Each key is taken once per row (a file's date or name costs far more than a comparison),
// the keys are sorted, and the rows follow them. Equal keys keep no particular order.
template <typename T, typename Key, typename Less>
void sortBy(std::vector<T>& rows, bool ascending, Key key, Less less) {
    using K = decltype(key(rows.front()));
    if (rows.size() < 2) return;
    std::vector<std::pair<K, size_t>> keys;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) keys.emplace_back(key(rows[i]), i);
    using Entry = std::pair<K, size_t>;
    if (ascending)
        std::sort(keys.begin(), keys.end(),
                  [&](const Entry& a, const Entry& b) { return less(a.first, b.first); });
    else
        std::sort(keys.begin(), keys.end(),
                  [&](const Entry& a, const Entry& b) { return less(b.first, a.first); });
    std::vector<T> sorted;
    sorted.reserve(rows.size());
    for (const Entry& e : keys) sorted.push_back(std::move(rows[e.second]));
    rows = std::move(sorted);
}

bool lessText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// Sorts rows by one of the file columns; false for a column that is not one of them.
template <typename T, typename FileOf>
bool sortByFile(std::vector<T>& rows, int column, bool ascending, FileOf fileOf) {
    switch (column) {
    case FileResultModel::NAME:
        sortBy(
            rows, ascending, [&](const T& r) { return fileOf(r).fileName(); }, lessText);
        return true;
    case FileResultModel::SIZE:
        sortBy(
            rows, ascending, [&](const T& r) { return fileOf(r).size(); },
            [](qint64 a, qint64 b) { return a < b; });
        return true;
    case FileResultModel::DATE:
        // The instant in UTC orders as the local date does; the toolkit's date would convert
        // each time to local time, which costs far more than reading it.
        sortBy(
            rows, ascending,
            [&](const T& r) {
                const QFileInfo& f = fileOf(r);
                const qint64 ms = vek::fileModifiedMSecsUtc(f.absoluteFilePath());
                return ms >= 0 ? ms : f.lastModified().toMSecsSinceEpoch();
            },
            [](qint64 a, qint64 b) { return a < b; });
        return true;
    case FileResultModel::PATH:
        sortBy(
            rows, ascending, [&](const T& r) { return fileOf(r).absoluteFilePath(); }, lessText);
        return true;
    default: return false;
    }
}

}  // namespace

FileResultModel::~FileResultModel() = default;

const FileResult& FileResultModel::emptyResult() {
    static const FileResult empty;
    return empty;
}

void FileResultModel::set_results(std::vector<FileResult>&& results) {
    arFileResults = std::move(results);
    results.clear();
    flagBasicMode = false;
}

void FileResultModel::set_results_simple(std::vector<QFileInfo>&& files) {
    arFileInfos = std::move(files);
    files.clear();
    flagBasicMode = true;
}

QVariant FileResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    if (flagBasicMode) return data_simple(index, role);
    const int row = index.row();
    if (static_cast<size_t>(row) >= arFileResults.size()) return {};
    const FileResult& result = arFileResults[static_cast<size_t>(row)];
    if (role == Qt::DisplayRole && index.column() == HITS) return result.countText();
    return common_data(result.file, row, index.column(), role);
}

QVariant FileResultModel::data_simple(const QModelIndex& index, int role) const {
    const int row = index.row();
    if (static_cast<size_t>(row) >= arFileInfos.size()) return {};
    if (role == Qt::DisplayRole && index.column() == HITS) {
        vek::logErrorF("FileResultModel::data_simple, SHOULD NOT BE HERE");
        return QStringLiteral("0");
    }
    return common_data(arFileInfos[static_cast<size_t>(row)], row, index.column(), role);
}

QVariant FileResultModel::common_data(const QFileInfo& file, int row, int column, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case NAME: return file.fileName();
        case SIZE: return vek::format1000(file.size());
        case DATE: return file.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm"));
        case PATH: return file.absolutePath();
        default: return {};
        }
    case Qt::DecorationRole:
        if (column == NAME) return vek::XTools::get_file_icon_association(file);
        return {};
    case Qt::TextAlignmentRole:
        if (column == SIZE || column == HITS) return static_cast<int>(Qt::AlignRight);
        return {};
    case Qt::BackgroundRole:
        return QGuiApplication::palette().brush(row % 2 == 0 ? QPalette::AlternateBase
                                                             : QPalette::Base);
    default: return {};
    }
}

const FileResult& FileResultModel::fileResultFromRow(int row) const {
    if (flagBasicMode) {
        vek::logErrorF("FileResultModel::fileResultFromRow, row:$ - BASIC MODE VORBIDDEN", row);
        return emptyResult();
    }
    if (row < 0 || row >= rowCount() || static_cast<size_t>(row) >= arFileResults.size()) {
        vek::logErrorF("FileResultModel::fileResultFromRow, row:$, but rowCount():$", row,
                       rowCount());
        return emptyResult();
    }
    return arFileResults[static_cast<size_t>(row)];
}

QFileInfo FileResultModel::fromRow(int row) const {
    const size_t length = flagBasicMode ? arFileInfos.size() : arFileResults.size();
    if (row < 0 || row >= rowCount() || static_cast<size_t>(row) >= length) {
        vek::logErrorF("FileResultModel::fromRow, row:$, but rowCount():$", row, rowCount());
        return QFileInfo();
    }
    const auto i = static_cast<size_t>(row);
    return flagBasicMode ? arFileInfos[i] : arFileResults[i].file;
}

quint64 FileResultModel::hits() const {
    if (flagBasicMode) {
        vek::logErrorF("FileResultModel::hits(), we are in basic mode !");
        return 0;
    }
    quint64 sum = 0;
    for (const FileResult& result : arFileResults) sum += result.countHits();
    return sum;
}

void FileResultModel::refreshAll() {
    vek::logDebugF("FileResultModel::refreshAll");
    beginResetModel();
    endResetModel();
}

void FileResultModel::sort_by_column(int column, bool ascending) {
    if (flagBasicMode) {
        sortByFile(arFileInfos, column, ascending,
                   [](const QFileInfo& f) -> const QFileInfo& { return f; });
        return;
    }
    if (column == HITS) {
        // A count that stopped at the limit stands for more hits than any count that did not.
        sortBy(
            arFileResults, ascending,
            [](const FileResult& r) {
                return static_cast<quint64>(r.countHits()) + (r.isCapped() ? 1ull << 32 : 0u);
            },
            [](quint64 a, quint64 b) { return a < b; });
        return;
    }
    sortByFile(arFileResults, column, ascending,
               [](const FileResult& r) -> const QFileInfo& { return r.file; });
}

}  // namespace trovex
