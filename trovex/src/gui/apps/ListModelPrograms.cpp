/*
 * Keeps an editable list of program entries for a view, apart from the tree it was read from.
 * Entries are copied out of the tree, changed here by row, and written into a new tree by
 * create_tree, so edits reach nothing else until the caller takes that tree. The editing methods
 * wrap their change in a model reset, after which views lose their selection and the caller has to
 * set it again.
 */
#include "gui/apps/ListModelPrograms.h"

#include "gui/dia/ListModelBookmarks.h"

#include "vek/FileTools.h"
#include "vek/XTreeArray.h"
#include "vek/XVal.h"
#include "vek/inline/Logger_inline.h"

namespace trovex {

namespace {

// Read by records_of and written by create_tree; both must use the same key or a saved list would
// come back empty.
const QString keyPrograms = QStringLiteral("programs");

}  // namespace

// A missing key, a value that is no array or an array of another type gives an empty list, not an
// error. The entries are copied, so the tree may change or go afterwards.
std::vector<XApp> ListModelPrograms::records_of(const vek::XTree& tree) {
    std::vector<XApp> out;
    if (!tree.containsKey(keyPrograms)) return out;
    const vek::XVal& value = tree.getVal(keyPrograms);
    if (!value.isArray()) return out;
    const vek::XTreeArray* array = value.as<vek::XTreeArray>();
    if (array == nullptr) return out;
    for (const XApp* app : array->getPointers<XApp>()) out.push_back(*app);
    return out;
}

ListModelPrograms::ListModelPrograms(const vek::XTree& tree, const vek::XTypeSupporter& s)
    : records(records_of(tree)), supporter(s) {}

ListModelPrograms::~ListModelPrograms() = default;

int ListModelPrograms::rowCount(const QModelIndex&) const { return int(records.size()); }

QVariant ListModelPrograms::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return QVariant();
    if (role == Qt::DisplayRole) return records[std::size_t(index.row())].name(false);
    if (role == Qt::BackgroundRole) return alternating_row_background(index.row());
    return QVariant();
}

// Returns a copy, so changes to it must be handed back through set_app_at. A row out of range is
// logged and gives a default entry.
XApp ListModelPrograms::app_at(int row) const {
    if (row < 0 || row >= rowCount()) {
        vek::logErrorF("ListModelPrograms::app_at, row:$, range problems 0...$", row, rowCount());
        return XApp();
    }
    return records[std::size_t(row)];
}

void ListModelPrograms::set_app_at(int row, const XApp& app) {
    if (row < 0 || row >= rowCount()) {
        vek::logErrorF("ListModelPrograms::set_app_at, row:$, range problems 0...$", row,
                       rowCount());
        return;
    }
    beginResetModel();
    records[std::size_t(row)] = app;
    endResetModel();
}

bool ListModelPrograms::hasName(const QString& name) const {
    for (const XApp& app : records)
        if (app.hasName(name)) return true;
    return false;
}

void ListModelPrograms::newApp(int row) {
    vek::logDebugF("ListModelPrograms::newApp, row:$", row);
    if (row < 0 || row >= rowCount()) {
        // A row out of range, as with an empty list or no selection, puts the new entry at the
        // top. Otherwise it takes the given row and the entry there moves down by one.
        row = 0;
    } else {
        vek::logDebugF("ListModelPrograms::newApp, program:$",
                       records[std::size_t(row)].name(false));
    }
    // Unused in the program tree and in this list, which may hold names not yet applied.
    XApp app = XApp::create_random();
    while (hasName(app.name(false))) app = XApp::create_random();
    app.show(4);
    beginResetModel();
    records.insert(records.begin() + row, std::move(app));
    endResetModel();
}

void ListModelPrograms::copyApp(int row) {
    if (row < 0 || row >= rowCount()) return;
    XApp copy = records[std::size_t(row)];
    vek::logDebugF("ListModelPrograms::copyApp, program:$", copy.name(false));
    QString name = copy.name(false);
    do {
        // Each round numbers the previous result again until no entry has that name, so repeated
        // copies of one program stay distinct.
        name = vek::get_string_number(name, 3);
    } while (hasName(name));
    copy.setName(name);
    beginResetModel();
    // The copy takes the row of the original, which moves to row + 1.
    records.insert(records.begin() + row, std::move(copy));
    endResetModel();
}

void ListModelPrograms::delete_row(int row) {
    if (row < 0 || row >= rowCount()) {
        vek::logDebugF("ListModelPrograms::delete_row, bounds ?");
        return;
    }
    vek::logDebugF("ListModelPrograms::delete_row, row:$", row);
    beginResetModel();
    records.erase(records.begin() + row);
    endResetModel();
}

void ListModelPrograms::delete_all() {
    vek::logDebugF("ListModelPrograms::delete_all");
    beginResetModel();
    records.clear();
    endResetModel();
}

// Equal rows or a row out of range are ignored without a log entry, so moving the first entry up
// or the last one down needs no check by the caller.
void ListModelPrograms::swap(int a, int b) {
    if (a == b || a < 0 || b < 0 || a >= rowCount() || b >= rowCount()) return;
    vek::logDebugF("ListModelPrograms::swap");
    beginResetModel();
    std::swap(records[std::size_t(a)], records[std::size_t(b)]);
    endResetModel();
}

void ListModelPrograms::set_programs(const vek::XTree& tree) { records = records_of(tree); }

vek::XTree ListModelPrograms::create_tree() const {
    vek::XTree tree;
    vek::XTreeArray array;
    // The array is created at its full size and filled in list order. The pointer into it is used
    // only before the array is moved into the value.
    XApp* apps = array.createArray<XApp>(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) apps[i] = records[i];
    vek::XVal value;
    value.setValMove(std::move(array));
    value.setCategory(vek::CAT_ARRAY);
    tree.getMap()[keyPrograms] = std::move(value);
    // Done last, once the value sits in its final place in the tree. An empty list still produces
    // the key, with an array of no entries.
    tree.set_parent_recursive();
    return tree;
}

}  // namespace trovex
