/*
 * Feeds text views through Qt item models: one shows the rows of an indexed byte range, the other
 * a list of ready strings. The byte-range model delegates to a reader held by shared pointer,
 * whose index describes rows by byte position, length and line number; neighbouring rows with the
 * same line number form a paragraph. Whether ownBytes is empty decides where whole-text requests
 * are answered, whether a path is reported and how an old reader is released. Once the reader's
 * bytes are gone, row requests return what they can and queue a single model reset.
 */
#include "vek/plind/viewText/XTextViewModel.h"

#include "vek/ByteOrderMark.h"
#include "vek/FormatHelpers.h"
#include "vek/SharedLineIndex.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/MappedReadGuard_inline.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstring>

namespace vek {
namespace viewText {

namespace {

// Index of the first row whose [pos, pos + len] holds p; -1 when none. Entries rise and each
// ends at or before the next one starts, so only the last row starting at or before p and
// the row before it can hold p; the earlier one wins at a cut.
int rowOfPosition(const std::vector<XLineInfo>& rows, std::uint64_t p) {
    auto it =
        std::upper_bound(rows.begin(), rows.end(), p,
                         [](std::uint64_t v, const XLineInfo& li) { return v < li.posMemory; });
    if (it == rows.begin()) return -1;
    --it;
    // At a cut both neighbours hold p. With rows covering [0, 10] and [10, 20] and p = 10, the
    // iterator stands on the second row, but the first also holds 10, so 0 is returned.
    if (it != rows.begin() && (it - 1)->isInRange(p))
        return static_cast<int>(it - rows.begin()) - 1;
    if (it->isInRange(p)) return static_cast<int>(it - rows.begin());
    return -1;
}

// Control bytes show as "." (tabs stay for the tab stops).
void maskControls(QString& text) {
    // One character replaces one character, so the text keeps its length and offsets into it stay
    // valid.
    QChar* p = text.data();
    for (int i = 0, n = text.size(); i < n; ++i) {
        const ushort u = p[i].unicode();
        if (u < 0x20 && u != '\t') p[i] = QLatin1Char('.');
    }
}

}  // namespace

XTextViewModel::XTextViewModel() : reader(std::make_shared<XLineReaderDA>()) {
    // Listeners hear of resets through this one connection, after endResetModel. Rows added
    // through beginInsertRows do not fire it.
    connect(this, &QAbstractItemModel::modelReset, this, [this]() { listenerModelReset.fire(); });
}

XTextViewModel::~XTextViewModel() {
    // A mapped file's index may be large; a reader over bytes of the model's own must go
    // before them.
    if (ownBytes.empty()) SharedLineIndex::releaseOnPool(std::move(reader));
}

// The shared entry lives as long as the program, so lookups that find nothing can still return a
// reference.
const XLineInfo& XTextViewModel::emptyEntry() {
    static const XLineInfo empty;
    return empty;
}

const std::vector<XLineInfo>& XTextViewModel::emptyEntries() {
    static const std::vector<XLineInfo> empty;
    return empty;
}

const XLineInfo& XTextViewModel::lineInfoFromRamPos(unsigned int) const { return emptyEntry(); }

const XLineInfo& XTextViewModel::lineInfoAt(unsigned int) const { return emptyEntry(); }

std::vector<const XLineInfo*> XTextViewModel::paragraphLineInfosAt(unsigned int) const {
    return {};
}

int XTextViewModel::bytesCount() const { return -1; }

QString XTextViewModel::midString(unsigned int, unsigned int) { return QString(); }

int XTextViewModel::logicalRow(unsigned int) const { return -1; }

QString XTextViewModel::paragraphAtRow(int, const XLineInfo&, int&) { return QString(); }

int XTextViewModel::countRealLines() const { return 0; }

// A paragraph spanning at most PARAGRAPH_TEXT_LIMIT bytes comes back whole. From a longer one only
// the rows starting within that distance of the asked row, before or after it, are kept, so the
// result can span about twice the limit. The asked row is at distance 0 and so is kept.
std::vector<const XLineInfo*> XTextViewModel::paragraphTextEntries(unsigned int row) const {
    std::vector<const XLineInfo*> entries = paragraphLineInfosAt(row);
    if (entries.empty()) return entries;
    const std::uint64_t first = entries.front()->posMemory;
    const std::uint64_t last = entries.back()->posMemory + entries.back()->len;
    if (last - first <= PARAGRAPH_TEXT_LIMIT) return entries;
    const std::uint64_t at = lineInfoAt(row).posMemory;
    std::vector<const XLineInfo*> near;
    for (const XLineInfo* li : entries) {
        // Positions are unsigned, so the smaller is taken from the larger: for 100 and 300 the
        // distance is 200, where the plain difference 100 - 300 would wrap to a huge number.
        const std::uint64_t distance = li->posMemory > at ? li->posMemory - at : at - li->posMemory;
        if (distance <= PARAGRAPH_TEXT_LIMIT) near.push_back(li);
    }
    return near;
}

// Works on a copy, so the index entry keeps its position and length. Only an entry at position 0
// with at least 3 bytes can begin with the mark; others return unchanged.
XLineInfo XTextViewModel::textEntry(const XLineInfo& entry) const {
    XLineInfo text = entry;
    if (entry.posMemory != 0 || entry.len < 3) return text;
    const char* bytes = reader->indexedBytes();
    if (bytes == nullptr || reader->getMemorySize() < 3) return text;
    char head[3];
    // The three bytes are first copied out under the guard, so the mark is checked on local
    // memory. If the guarded read fails, the entry is returned as it was.
    if (!guardedRead(bytes, 3, [&] { std::memcpy(head, bytes, 3); })) return text;
    const char* at = head;
    skipByteOrderMark(at, text);
    return text;
}

// The limit applies to bytes read through the reader; the model's own bytes are returned whole.
// With 5000 bytes and a limit of 1000, the first 1000 bytes are converted and the cut is logged.
QString XTextViewModel::get_text(std::uint64_t limit) {
    if (!ownBytes.empty()) return QString::fromUtf8(ownBytes.constData(), ownBytes.size());
    const std::uint64_t size = reader->getMemorySize();
    if (reader->indexedBytes() == nullptr || size == 0) {
        logErrorF("XTextViewModel::get_text, pMem == nullptr, sz:$, return empty string !", size);
        return QString();
    }
    std::uint64_t n = size;
    if (limit < size) {
        logErrorF("XTextViewModel::get_text, sz > sizeLimit, set limit to:$",
                  format1000(static_cast<qint64>(limit)));
        n = limit;
    }
    logDebugF("XTextViewModel::get_text, sz:$", limit);
    if (n == 0) return QString();
    // QString sizes here are int, so the byte count is capped before it is narrowed for midString.
    if (n > static_cast<std::uint64_t>(INT_MAX)) n = INT_MAX;
    return reader->midString(0, static_cast<unsigned int>(n));
}

// ---- file model ----

XTextViewModel_File::XTextViewModel_File() = default;

XTextViewModel_File::~XTextViewModel_File() = default;

// The caller owns the returned model, which has no parent. On failure the model is deleted here
// and null is returned.
XTextViewModel_File* XTextViewModel_File::openFile(const QString& path) {
    auto* model = new XTextViewModel_File();
    if (!model->open(path)) {
        logErrorF("onFileLoad, problems with '$'", path);
        delete model;
        return nullptr;
    }
    return model;
}

// Positions in this model count UTF-8 bytes, not QString indexes: a letter such as "é" takes two.
XTextViewModel_File* XTextViewModel_File::fromString(const QString& text) {
    return fromBytes(text.toUtf8());
}

XTextViewModel_File* XTextViewModel_File::fromBytes(const QByteArray& bytes) {
    auto* model = new XTextViewModel_File();
    // The bytes are stored in the model before the reader is pointed at them, because the reader
    // works on the member and not on the argument. The rows are built afterwards by re_load.
    model->ownBytes = bytes;
    model->reader->setMemory(model->ownBytes, 0x10000);
    model->reader->re_load(0x10000);
    return model;
}

bool XTextViewModel_File::open(const QString& path) {
    // An empty file is a text of no lines, not a failure. The line index maps no file of
    // 0 bytes: the model reads its own (empty) bytes. A refusal would leave the previous file's
    // text and line count in the views, with an ERROR line.
    const QFileInfo info(path);
    // QFileInfo reports size 0 for a missing path too, so isFile() is needed to send that case on
    // to openFile, where it can fail.
    if (info.isFile() && info.size() == 0) {
        reader->setMemory(ownBytes, 0x10000);
        return reader->re_load(0x10000);
    }
    if (!reader->openFile(path, 0x10000, true)) {
        logErrorF("XTextViewModel_File::open, problems with '$'", path);
        return false;
    }
    return true;
}

bool XTextViewModel_File::openMapped(const QString& path) {
    if (!reader->openFile(path, 0x10000, false)) {
        logErrorF("XTextViewModel_File::open, problems with '$'", path);
        return false;
    }
    return true;
}

// Rebuilds the rows in the current reader and sends no model signal itself, so the caller has to
// tell attached views.
bool XTextViewModel_File::buildIndex(unsigned int maxRowBytes,
                                     const XLineReaderDA::ProgressHook& progress) {
    return reader->re_load(maxRowBytes, progress);
}

void XTextViewModel_File::replaceReader(std::shared_ptr<XLineReaderDA> fresh) {
    if (!fresh || fresh == reader) return;
    // After the swap, fresh holds the old reader. It is either handed to the pool or let go when
    // this function returns. A null or identical reader is ignored earlier, which keeps reader
    // from becoming null here.
    std::swap(reader, fresh);
    if (ownBytes.empty()) SharedLineIndex::releaseOnPool(std::move(fresh));
}

// Takes the complete new index, not just the added rows. If it extends what is shown, views get an
// insertion; otherwise they get a full reset. With 3 rows shown and 5 passed in, of which entries
// 0 and 2 match, rows 3 to 4 are inserted.
void XTextViewModel_File::appendIndex(std::vector<XLineInfo>&& entries, unsigned int maxRowBytes,
                                      bool wrappedExtended) {
    const std::vector<XLineInfo>& shown = reader->lineInfos();
    const std::size_t head = shown.size();
    const auto same = [](const XLineInfo& a, const XLineInfo& b) {
        return a.posMemory == b.posMemory && a.lenWithLineEnd == b.lenWithLineEnd &&
               a.lineNumber == b.lineNumber;
    };
    // Only the first and last shown rows are compared, so the cost does not grow with the index;
    // the rows between are taken to be the same. A last row that has grown differs in
    // lenWithLineEnd and leads to the reset. The head == 0 test keeps front() off an empty vector.
    const bool prefix =
        entries.size() >= head && (head == 0 || (same(shown.front(), entries.front()) &&
                                                 same(shown.back(), entries[head - 1])));
    const auto clamp = [](std::size_t n) {
        return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
    };
    // Both counts are taken before adoptIndex, which moves entries away and replaces what shown
    // refers to.
    const int before = clamp(head);
    const int after = clamp(entries.size());
    if (!prefix) {
        beginResetModel();
        reader->adoptIndex(std::move(entries), maxRowBytes, wrappedExtended);
        endResetModel();
        return;
    }
    // Qt wants the announcement before the data changes, and its last row is inclusive, hence
    // after - 1. When the count has not grown, the index is adopted without a signal.
    if (after > before) beginInsertRows(QModelIndex(), before, after - 1);
    reader->adoptIndex(std::move(entries), maxRowBytes, wrappedExtended);
    if (after > before) endInsertRows();
}

QString XTextViewModel_File::filePath() const {
    return ownBytes.empty() ? reader->getFile() : QString();
}

int XTextViewModel_File::rowCount(const QModelIndex& parent) const {
    // The model is a flat list, so a valid parent has no children.
    if (parent.isValid()) return 0;
    const std::size_t n = reader->lineInfos().size();
    return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

QString XTextViewModel_File::stringAtRow(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= reader->lineInfos().size()) {
        // The file shrank under the index: the line index logged it and dropped its entries.
        if (reader->indexedBytes() == nullptr) {
            resetAfterFault();
            return QString();
        }
        logErrorF("XTextViewModel_File::stringAtRow, row <0 || row >= reader.size()");
        return QString();
    }
    QString text = reader->lineAt(static_cast<unsigned int>(row));
    // Asked again after the read, since lineAt may be the call that finds the bytes gone. The text
    // it gave is still returned, and the reset follows later.
    if (reader->indexedBytes() == nullptr) resetAfterFault();
    maskControls(text);
    return text;
}

void XTextViewModel_File::resetAfterFault() const {
    // A paint may ask for many rows, and each can notice the loss; the flag folds them into one
    // queued reset. It is cleared after endResetModel, so requests made by views during the reset
    // queue no second one.
    if (faultResetPending) return;
    faultResetPending = true;
    // Not while the view paints: the views learn of the empty index once the paint is over.
    auto* self = const_cast<XTextViewModel_File*>(this);
    // With self as the context object, Qt drops the call if the model is destroyed first.
    QTimer::singleShot(0, self, [self]() {
        self->beginResetModel();
        self->endResetModel();
        self->faultResetPending = false;
    });
}

unsigned int XTextViewModel_File::longestLine() const {
    const std::uint64_t n = reader->longestLine();
    return n > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(n);
}

std::uint64_t XTextViewModel_File::memSize() const {
    return reader->indexedBytes() != nullptr ? reader->getMemorySize() : 0;
}

bool XTextViewModel_File::isWrappedUTF8Extended() const { return reader->isWrappedUTF8Extended(); }

bool XTextViewModel_File::reset(unsigned int maxRowBytes) {
    if (!reader->isOpen()) {
        logDebugF("XTextViewModel_File::reset, !reader.isOpen() ");
        return false;
    }
    // A count of 1 means that no one else holds this reader, so it can be rebuilt in place.
    if (reader.use_count() == 1) return reader->re_load(maxRowBytes);
    // Other views read the shared index as it is: this one gets its own.
    auto fresh = std::make_shared<XLineReaderDA>();
    const bool ok = fresh->openFile(reader->getFile(), maxRowBytes, true);
    // The switch happens before the result is returned, so the model holds the new reader even
    // when ok is false.
    replaceReader(std::move(fresh));
    return ok;
}

XUTF8_Detector XTextViewModel_File::detect_UTF8(std::uint64_t sampleBytes) {
    if (reader->indexedBytes() == nullptr) return XUTF8_Detector();
    return reader->detect_UTF8(sampleBytes);
}

int XTextViewModel_File::file_to_screen(unsigned int row) const {
    return reader->file_to_screen(row);
}

// The reference points into the reader's index and must not be kept across a reload or an adopted
// index.
const XLineInfo& XTextViewModel_File::lineInfoFromRamPos(unsigned int pos) const {
    const int row = rowOfPosition(reader->lineInfos(), pos);
    return row < 0 ? emptyEntry() : reader->lineInfos()[static_cast<std::size_t>(row)];
}

int XTextViewModel_File::logicalRow(unsigned int pos) const {
    return rowOfPosition(reader->lineInfos(), pos);
}

const XLineInfo& XTextViewModel_File::lineInfoAt(unsigned int row) const {
    return reader->lineInfoAt(row);
}

// Walks back to the first row with the same line number, then forward to the last. For line
// numbers 0, 1, 1, 1, 2 and row 3 it returns rows 1 to 3. The pointers lead into the index and
// last only as long as it stays unchanged.
std::vector<const XLineInfo*> XTextViewModel_File::paragraphLineInfosAt(unsigned int row) const {
    std::vector<const XLineInfo*> result;
    const std::vector<XLineInfo>& rows = reader->lineInfos();
    if (row >= rows.size()) return result;
    const unsigned int line = rows[row].lineNumber;
    std::size_t first = row;
    while (first > 0 && rows[first - 1].lineNumber == line) --first;
    for (std::size_t i = first; i < rows.size() && rows[i].lineNumber == line; ++i)
        result.push_back(&rows[i]);
    return result;
}

const std::vector<XLineInfo>& XTextViewModel_File::lineInfos() const { return reader->lineInfos(); }

int XTextViewModel_File::bytesCount() const {
    const std::vector<XLineInfo>& rows = reader->lineInfos();
    if (rows.empty()) return -1;
    // Uses len, so the line end of the last row is not counted: a last row at position 3 with len
    // 2 gives 5.
    const std::uint64_t end = rows.back().posMemory + rows.back().len;
    // Past the signed 32-bit positions of marks there is no sound answer.
    return end > static_cast<std::uint64_t>(INT_MAX) ? -1 : static_cast<int>(end);
}

QString XTextViewModel_File::midString(unsigned int start, unsigned int end) {
    return reader->midString(start, end);
}

// Joins the paragraph's rows and turns index from an offset within the row info into one within
// the joined text. If 10 characters precede that row, an index of 3 becomes 13. Without a matching
// row index stays unchanged, and in a shortened paragraph it counts from the first row kept.
QString XTextViewModel_File::paragraphAtRow(int row, const XLineInfo& info, int& index) {
    if (row < 0) return QString();
    QString text;
    for (const XLineInfo* li : paragraphTextEntries(static_cast<unsigned int>(row))) {
        // Compared by position and length rather than by address, so info may be a copy of the
        // index entry.
        if (li->posMemory == info.posMemory && li->len == info.len) index += text.size();
        text += reader->lineAt(*li);
    }
    return text;
}

int XTextViewModel_File::countRealLines() const {
    const std::vector<XLineInfo>& rows = reader->lineInfos();
    // Line numbers start at 0 and wrapped rows share one, so a last row with number 4 means 5
    // lines, however many rows there are.
    return rows.empty() ? 0 : static_cast<int>(rows.back().lineNumber) + 1;
}

// ---- generated model ----

XTextViewModel_Generated::XTextViewModel_Generated() = default;

XTextViewModel_Generated::~XTextViewModel_Generated() = default;

// Replaces the strings without a model signal; attached views do not learn of it from this call.
void XTextViewModel_Generated::setArrayString(const std::vector<QString>& strings) {
    if (&strings == &rows) return;
    rows = strings;
}

int XTextViewModel_Generated::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QString XTextViewModel_Generated::stringAtRow(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return xprintF("GENERATED TEXT, row:$", row);
    return rows[static_cast<std::size_t>(row)];
}

// Measured in QString characters, whereas logicalRow below counts bytes.
unsigned int XTextViewModel_Generated::longestLine() const {
    int longest = 0;
    for (const QString& s : rows) longest = std::max(longest, s.size());
    return static_cast<unsigned int>(longest);
}

// Adds up row sizes from the top, counting nothing for line ends between rows. With rows of 3 and
// 4 bytes, position 3 gives row 0 because the earlier row wins at a cut, position 4 gives row 1,
// and position 8 gives -1.
int XTextViewModel_Generated::logicalRow(unsigned int pos) const {
    logDebugF("XTextViewModel_Generated::logicalRow, bytePos:$", pos);
    std::uint64_t offset = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto len = static_cast<std::uint64_t>(XLineInfo::countBytes(rows[i]));
        logDebugF(4, "<<<$>>>, offSet:$, len:$", rows[i], offset, len);
        if (offset <= pos && pos <= offset + len) return static_cast<int>(i);
        offset += len;
    }
    return -1;
}

}  // namespace viewText
}  // namespace vek
