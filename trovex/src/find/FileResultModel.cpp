/*
 * Keeps the rows of a result table in one of two vectors, content results or listed files, and
 * shows them through shown, a vector of stored row numbers. A fill resets shown to the incoming
 * order; a sort copies one column's values into a ResultOrder, makes keys from them and replaces
 * shown, leaving the rows in place. data() and the row getters go through storedRow() to get from
 * table row to stored row. Large sorts run on the pool, where a generation counter, a fill counter
 * and a weak pointer decide whether a returning order still applies.
 */
#include "find/FileResultModel.h"

#include "find/ResultOrder.h"

#include "vek/plind/XTools.h"

#include "vek/FileTime.h"
#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>

#include <algorithm>
#include <numeric>
#include <utility>

namespace trovex {

namespace {

// The row's file in either mode.
const QFileInfo& fileOf(const ListedFile& f) { return f.file; }
const QFileInfo& fileOf(const FileResult& r) { return r.file; }

// The absolute path of a file: a path that is absolute and clean already is its own, and at hand
// where the toolkit would work it out row by row the first time it is asked.
QString absolutePathOf(const QFileInfo& f) {
    // "/home/a/b.txt" comes back as it is. "/home/../b.txt" holds "/." and goes to
    // absoluteFilePath(), as do relative paths, doubled slashes and a trailing slash. A hidden
    // name such as "/home/.cfg" takes the slower way too, at no cost to the result.
    const QString path = f.filePath();
    if (path.startsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('/')) &&
        !path.contains(QLatin1String("//")) && !path.contains(QLatin1String("/.")))
        return path;
    return f.absoluteFilePath();
}

// Copies one value out of each row, so that the result depends no longer on the rows and can go to
// another thread. rows.front() stands only inside decltype and is not evaluated, so an empty
// vector is fine.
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
        // The time the row shows, taken by the search: the instant in UTC orders as the local
        // date does.
        order = ResultOrder::numbers(valuesOf(rows, [](const T& r) { return r.modified; }));
        return true;
    case FileResultModel::PATH:
        // The key is the whole path with the file name, while the cell shows only the folder, so
        // files of one folder are also compared by their names.
        order = ResultOrder::texts(
            valuesOf(rows, [](const T& r) { return absolutePathOf(fileOf(r)); }));
        return true;
    default: return false;
    }
}

}  // namespace

FileResultModel::~FileResultModel() = default;

// One object for the whole process, so a reference to it stays valid after the model is gone or
// refilled.
const FileResult& FileResultModel::emptyResult() {
    static const FileResult empty;
    return empty;
}

// The parameter is a reference to the caller's own vector; the clear() after the move leaves that
// vector empty for certain. flagBasicMode has to be set before filled(), because rows() uses it to
// pick the vector that shown is sized from.
void FileResultModel::set_results(std::vector<FileResult>&& results, quint64 limit) {
    arFileResults = std::move(results);
    marksPerFile = limit;
    results.clear();
    flagBasicMode = false;
    filled();
}

void FileResultModel::set_results_simple(std::vector<ListedFile>&& files) {
    arFileInfos = std::move(files);
    files.clear();
    flagBasicMode = true;
    filled();
}

// Taking a new generation makes a sort still on the pool stale, and the raised fillCount keeps its
// keys out, since they describe the former rows. shown starts as the identity: three rows give 0,
// 1, 2.
void FileResultModel::filled() {
    nextSort();
    sortPending = false;
    ++fillCount;
    keys = {};
    shown.resize(rows());
    std::iota(shown.begin(), shown.end(), size_t{0});
}

// Checks the row against both rowCount() and shown, because the owner sets the row count before
// the fill and the two can differ in between. stored is meaningful only when the result is true.
bool FileResultModel::storedRow(int row, size_t& stored) const {
    if (row < 0 || row >= rowCount() || static_cast<size_t>(row) >= shown.size()) return false;
    stored = shown[static_cast<size_t>(row)];
    return stored < rows();
}

// Answers the hit column itself, since only content rows carry a count, and leaves the rest to
// common_data(), which both modes share.
QVariant FileResultModel::data(const QModelIndex& index, int role) const {
    size_t stored = 0;
    if (!index.isValid() || !storedRow(index.row(), stored)) return {};
    if (flagBasicMode) return data_simple(stored, index, role);
    const FileResult& result = arFileResults[stored];
    if (role == Qt::DisplayRole && index.column() == HITS) return result.countText();
    if (role == Qt::ToolTipRole && index.column() == HITS && result.isCapped())
        return FileResult::lowerBoundReason(marksPerFile);
    return common_data(result.file, result.modified, index.row(), index.column(), role);
}

QVariant FileResultModel::data_simple(size_t stored, const QModelIndex& index, int role) const {
    if (role == Qt::DisplayRole && index.column() == HITS) {
        vek::logErrorF("FileResultModel::data_simple, SHOULD NOT BE HERE");
        return QStringLiteral("0");
    }
    const ListedFile& listed = arFileInfos[stored];
    return common_data(listed.file, listed.modified, index.row(), index.column(), role);
}

// Takes the row as the table shows it, not the stored one: the background alternates by that
// number, so the stripes stay regular after a sort. An empty QVariant leaves the role to the
// view's default.
QVariant FileResultModel::common_data(const QFileInfo& file, qint64 modified, int row, int column,
                                      int role) const {
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case NAME: return file.fileName();
        case SIZE: return vek::format1000(file.size());
        case DATE:
            // The time the search took; none when the file could not be read then.
            if (modified == vek::kNoFileTime) return QString();
            return QDateTime::fromMSecsSinceEpoch(modified).toString(
                QStringLiteral("yyyy/MM/dd - hh:mm"));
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

// The reference points into arFileResults and holds until the next content fill; a sort does not
// disturb it. A caller that may refill the model while using the result needs a copy.
const FileResult& FileResultModel::fileResultFromRow(int row) const {
    if (flagBasicMode) {
        vek::logErrorF("FileResultModel::fileResultFromRow, row:$ - BASIC MODE VORBIDDEN", row);
        return emptyResult();
    }
    size_t stored = 0;
    if (!storedRow(row, stored)) {
        vek::logErrorF("FileResultModel::fileResultFromRow, row:$, but rowCount():$", row,
                       rowCount());
        return emptyResult();
    }
    return arFileResults[stored];
}

QFileInfo FileResultModel::fromRow(int row) const {
    size_t stored = 0;
    if (!storedRow(row, stored)) {
        vek::logErrorF("FileResultModel::fromRow, row:$, but rowCount():$", row, rowCount());
        return QFileInfo();
    }
    return flagBasicMode ? arFileInfos[stored].file : arFileResults[stored].file;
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

// Copies the values in the calling thread, so that the keys can be made on the pool without
// reading the row vectors. In basic mode HITS falls through to takeFileOrder(), which returns
// false.
bool FileResultModel::takeOrder(int column, ResultOrder& order) const {
    if (flagBasicMode) return takeFileOrder(arFileInfos, column, order);
    if (column == HITS) {
        // A count that stopped at the limit stands for more hits than any count that did not.
        order = ResultOrder::numbers(valuesOf(arFileResults, [](const FileResult& r) {
            // countHits() is a 32-bit number, so adding 2^32 lifts a capped row above every
            // uncapped one: a capped 1,000,000 becomes 4,295,967,296, while the largest plain
            // count is 4,294,967,295. Capped rows still order among themselves by their counts.
            return static_cast<qint64>(r.countHits()) + (r.isCapped() ? qint64{1} << 32 : 0);
        }));
        return true;
    }
    return takeFileOrder(arFileResults, column, order);
}

// A separate load and store will do because the jobs on the pool only read the counter. It is held
// by a shared pointer, so a job can still read it after the model is gone.
unsigned int FileResultModel::nextSort() {
    const unsigned int generation = latestSort->load() + 1;
    latestSort->store(generation);
    return generation;
}

// Drops a sort still on the pool even when the column turns out not to be sortable; shown then
// stays as it was. Keys made once serve both directions until the next fill.
void FileResultModel::sort_by_column(int column, bool ascending) {
    nextSort();
    sortPending = false;
    if (column < 0 || static_cast<size_t>(column) >= keys.size()) return;
    if (!keys[static_cast<size_t>(column)]) {
        auto order = std::make_shared<ResultOrder>();
        if (!takeOrder(column, *order)) return;
        order->makeKeys();
        keys[static_cast<size_t>(column)] = std::move(order);
    }
    shown = keys[static_cast<size_t>(column)]->order(ascending, std::move(shown));
}

// Chooses between sorting here and on the pool. made holds keys left by an earlier sort, unmade
// only the copied values; with neither, the column cannot be sorted and the call just resets the
// views.
void FileResultModel::sort_and_refresh(int column, bool ascending) {
    const bool known = column >= 0 && static_cast<size_t>(column) < keys.size();
    std::shared_ptr<const ResultOrder> made = known ? keys[static_cast<size_t>(column)] : nullptr;
    std::shared_ptr<ResultOrder> unmade;
    if (known && !made) {
        unmade = std::make_shared<ResultOrder>();
        if (!takeOrder(column, *unmade)) unmade.reset();
    }
    if (rows() < POOL_SORT_ROWS || (!made && !unmade)) {
        sort_by_column(column, ascending);
        refreshAll();
        return;
    }
    const unsigned int generation = nextSort();
    sortPending = true;
    sortOnPool(column, std::move(unmade), std::move(made), ascending, generation);
}

void FileResultModel::sortOnPool(int column, std::shared_ptr<ResultOrder> unmade,
                                 std::shared_ptr<const ResultOrder> made, bool ascending,
                                 unsigned int generation) {
    const std::weak_ptr<int> alive = life;
    const std::shared_ptr<std::atomic<unsigned int>> latest = latestSort;
    const unsigned int fill = fillCount;
    // The sort starts from the rows as they show, so that rows with equal keys end as a sort of
    // the shown rows leaves them.
    auto sorted = std::make_shared<std::vector<size_t>>(shown);
    // The job works on shared pointers and its own copy of shown; this is only passed through it
    // and first used back in the GUI thread, after the check of alive.
    vek::XThreadPool::start_function_global(
        [this, alive, latest, unmade, made, sorted, column, ascending, generation, fill]() {
            // With two quick sorts numbered 7 and 8, job 7 finds 8 here and ends before the costly
            // keys are made. The same test follows after the keys and once more in the GUI thread,
            // as a newer sort can start at any point.
            if (latest->load() != generation) return;
            std::shared_ptr<const ResultOrder> order = made;
            if (unmade) {
                unmade->makeKeys();
                order = unmade;
            }
            if (latest->load() != generation) return;
            *sorted = order->order(ascending, std::move(*sorted));
            vek::XTools::run_in_gui_thread(
                [this, alive, latest, order, sorted, column, generation, fill]() {
                    // alive is tested first because fillCount belongs to the model and may be
                    // gone. Another fill makes both the keys and the order useless, as their row
                    // numbers refer to the former rows.
                    if (alive.expired() || fill != fillCount) return;
                    // Keys once made serve every later sort of this fill by the column.
                    if (!keys[static_cast<size_t>(column)])
                        keys[static_cast<size_t>(column)] = order;
                    // Stands after the keys are stored, so a sort overtaken this late still leaves
                    // its keys for the next one.
                    if (latest->load() != generation) return;
                    sortPending = false;
                    shown.swap(*sorted);
                    refreshAll();
                },
                0);
        });
}

}  // namespace trovex
