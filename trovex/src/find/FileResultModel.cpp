#include "find/FileResultModel.h"

#include "find/ResultOrder.h"

#include "vek/plind/XTools.h"

#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>

#include <algorithm>
#include <utility>

namespace trovex {

namespace {

// The row's file in either mode.
const QFileInfo& fileOf(const QFileInfo& f) { return f; }
const QFileInfo& fileOf(const FileResult& r) { return r.file; }

// The absolute path of a file: a path that is absolute and clean already is its own, and at hand
// where the toolkit would work it out row by row the first time it is asked.
QString absolutePathOf(const QFileInfo& f) {
    const QString path = f.filePath();
    if (path.startsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('/')) &&
        !path.contains(QLatin1String("//")) && !path.contains(QLatin1String("/.")))
        return path;
    return f.absoluteFilePath();
}

template <typename T, typename Value>
auto valuesOf(const std::vector<T>& rows, Value value) {
    std::vector<decltype(value(rows.front()))> out;
    out.reserve(rows.size());
    for (const T& r : rows) out.push_back(value(r));
    return out;
}

// The values a sort by one of the file columns needs; false for a column that is none of them.
template <typename T>
bool takeFileOrder(const std::vector<T>& rows, int column, ResultOrder& order) {
    switch (column) {
    case FileResultModel::NAME:
        order =
            ResultOrder::fileNames(valuesOf(rows, [](const T& r) { return fileOf(r).filePath(); }));
        return true;
    case FileResultModel::SIZE:
        order = ResultOrder::numbers(valuesOf(rows, [](const T& r) { return fileOf(r).size(); }));
        return true;
    case FileResultModel::DATE:
        // The instant in UTC orders as the local date does; the toolkit's date would convert
        // each time to local time, which costs far more than reading it.
        order = ResultOrder::fileDates(
            valuesOf(rows, [](const T& r) { return absolutePathOf(fileOf(r)); }));
        return true;
    case FileResultModel::PATH:
        order = ResultOrder::texts(
            valuesOf(rows, [](const T& r) { return absolutePathOf(fileOf(r)); }));
        return true;
    default: return false;
    }
}

template <typename T>
void permute(std::vector<T>& rows, const std::vector<size_t>& order) {
    if (order.size() != rows.size()) return;
    std::vector<T> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order) sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

}  // namespace

FileResultModel::~FileResultModel() = default;

const FileResult& FileResultModel::emptyResult() {
    static const FileResult empty;
    return empty;
}

void FileResultModel::set_results(std::vector<FileResult>&& results) {
    nextSort();
    sortPending = false;
    arFileResults = std::move(results);
    results.clear();
    flagBasicMode = false;
}

void FileResultModel::set_results_simple(std::vector<QFileInfo>&& files) {
    nextSort();
    sortPending = false;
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

bool FileResultModel::takeOrder(int column, ResultOrder& order) const {
    if (flagBasicMode) return takeFileOrder(arFileInfos, column, order);
    if (column == HITS) {
        // A count that stopped at the limit stands for more hits than any count that did not.
        order = ResultOrder::numbers(valuesOf(arFileResults, [](const FileResult& r) {
            return static_cast<qint64>(r.countHits()) + (r.isCapped() ? qint64{1} << 32 : 0);
        }));
        return true;
    }
    return takeFileOrder(arFileResults, column, order);
}

void FileResultModel::fillUndated(ResultOrder& order) const {
    for (size_t row : order.undated()) {
        if (row >= rows()) continue;
        const QFileInfo& f = flagBasicMode ? arFileInfos[row] : arFileResults[row].file;
        order.setNumber(row, f.lastModified().toMSecsSinceEpoch());
    }
}

void FileResultModel::putInOrder(const std::vector<size_t>& order) {
    if (flagBasicMode)
        permute(arFileInfos, order);
    else
        permute(arFileResults, order);
}

unsigned int FileResultModel::nextSort() {
    const unsigned int generation = latestSort->load() + 1;
    latestSort->store(generation);
    return generation;
}

void FileResultModel::sort_by_column(int column, bool ascending) {
    nextSort();
    sortPending = false;
    ResultOrder order;
    if (!takeOrder(column, order)) return;
    order.makeKeys();
    fillUndated(order);
    putInOrder(order.order(ascending));
}

void FileResultModel::sort_and_refresh(int column, bool ascending) {
    auto order = std::make_shared<ResultOrder>();
    if (rows() < POOL_SORT_ROWS || !takeOrder(column, *order)) {
        sort_by_column(column, ascending);
        refreshAll();
        return;
    }
    if (!order->costly()) {
        // Numbers at hand sort faster than a trip to the pool and back.
        nextSort();
        sortPending = false;
        putInOrder(order->order(ascending));
        refreshAll();
        return;
    }
    const unsigned int generation = nextSort();
    sortPending = true;
    sortOnPool(std::move(order), ascending, generation, false);
}

void FileResultModel::sortOnPool(std::shared_ptr<ResultOrder> order, bool ascending,
                                 unsigned int generation, bool keysMade) {
    const std::weak_ptr<int> alive = life;
    const std::shared_ptr<std::atomic<unsigned int>> latest = latestSort;
    vek::XThreadPool::start_function_global(
        [this, alive, latest, order, ascending, generation, keysMade]() {
            if (latest->load() != generation) return;
            if (!keysMade) {
                order->makeKeys();
                if (!order->undated().empty()) {
                    // Only the row's own file information knows a date for them, and it belongs
                    // to the GUI thread.
                    vek::XTools::run_in_gui_thread(
                        [this, alive, latest, order, ascending, generation]() {
                            if (alive.expired() || latest->load() != generation) return;
                            fillUndated(*order);
                            sortOnPool(order, ascending, generation, true);
                        },
                        0);
                    return;
                }
            }
            if (latest->load() != generation) return;
            auto sorted = std::make_shared<const std::vector<size_t>>(order->order(ascending));
            vek::XTools::run_in_gui_thread(
                [this, alive, latest, sorted, generation]() {
                    if (alive.expired() || latest->load() != generation) return;
                    sortPending = false;
                    putInOrder(*sorted);
                    refreshAll();
                },
                0);
        });
}

}  // namespace trovex
