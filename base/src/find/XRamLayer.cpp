/*
 * Keeps the marks of one layer in a single vector and finds them by category, position or active
 * flag with scans that stop at the first match, so the order of the vector decides between
 * candidates. The active mark is not stored apart: it is the first one whose flag is set. The
 * set_active_mark methods just raise a flag, so clear_active_mark has to run first when another
 * mark is active. Pointers handed out point into the vector and end with the next growth, sort or
 * removal.
 */
#include "vek/XRamLayer.h"

#include "vek/XLineInfo.h"
#include "vek/XLineReaderDA.h"
#include "vek/inline/Logger_inline.h"

#include "PlatformHeap.h"

#include <algorithm>
#include <unordered_set>

namespace vek {
namespace find {

namespace {

// A layer may hold a million marks. From a MiB on its storage doubles in blocks the system may
// back with huge pages: fresh memory, a page fault per page, costs more than the marks.
void makeRoom(std::vector<XRam>& marks, std::size_t more, bool doubled = true) {
    const std::size_t wanted = marks.size() + more;
    if (wanted <= marks.capacity()) return;
    // Doubling keeps repeated appends cheap. With 90 marks, capacity 100 and 20 more wanted, 110
    // do not fit and room for 200 is taken; without doubling it would be exactly 110.
    const std::size_t grown = doubled ? std::max(wanted, marks.capacity() * 2) : wanted;
    if (grown * sizeof(XRam) < (std::size_t(1) << 20)) {
        marks.reserve(grown);
        return;
    }
    std::vector<XRam> bigger;
    bigger.reserve(grown);
    // The advice has to come before the marks are copied, because the copy is what first touches
    // the fresh pages.
    platform::adviseHugePages(bigger.data(), bigger.capacity() * sizeof(XRam));
    bigger.insert(bigger.end(), marks.begin(), marks.end());
    // After the swap the old storage belongs to the local vector and is freed on return.
    marks.swap(bigger);
}

// Packs start into the high and end into the low 32 bits, so start 1 and end 2 give
// 0x0000000100000002. The casts to quint32 stop a negative end from spreading its sign bits over
// the start. Category and color do not take part.
quint64 rangeKey(const XRam& mark) {
    return (static_cast<quint64>(static_cast<quint32>(mark.start)) << 32) |
           static_cast<quint32>(mark.end);
}

}  // namespace

void XRamLayer::add_ram_layer(const XRamLayer& other) {
    // A vector must not insert a range of its own elements, since growing invalidates the source
    // iterators. The copy makes this case work, and every mark is then present twice.
    if (&other == this) {
        const std::vector<XRam> copy = arMarkRam;
        arMarkRam.insert(arMarkRam.end(), copy.begin(), copy.end());
        return;
    }
    makeRoom(arMarkRam, other.arMarkRam.size());
    arMarkRam.insert(arMarkRam.end(), other.arMarkRam.begin(), other.arMarkRam.end());
}

void XRamLayer::reserve(std::size_t marks) {
    // The argument is a total, not an addition. The comparison keeps the unsigned subtraction from
    // wrapping when the layer already holds more, and the exact size is taken because the caller
    // has named the total.
    if (marks > arMarkRam.size()) makeRoom(arMarkRam, marks - arMarkRam.size(), false);
}

// Appends the marks whose start and end are not yet held here. A mark with the same range but
// another category counts as present, so the one in this layer stays.
void XRamLayer::merge_ramLayer(const XRamLayer& other) {
    if (&other == this) return;  // every range is present already
    // A layer may hold a million marks: look the ranges up in a hash set.
    std::unordered_set<quint64> held;
    held.reserve(arMarkRam.size());
    for (const XRam& mark : arMarkRam) held.insert(rangeKey(mark));
    for (const XRam& mark : other.arMarkRam) {
        if (held.count(rangeKey(mark)) == 0) arMarkRam.push_back(mark);
    }
}

// Removes just the first mark of the category and leaves the layer alone if there is none. Later
// marks move down by one, so indexes kept from before no longer fit.
void XRamLayer::remove_mark(qint32 category) {
    const auto it = std::find_if(arMarkRam.begin(), arMarkRam.end(),
                                 [category](const XRam& m) { return m.category == category; });
    if (it != arMarkRam.end()) arMarkRam.erase(it);
}

void XRamLayer::adapt_layers_order() {
    // Stable, so stepping through the hits of one category follows their positions.
    std::stable_sort(arMarkRam.begin(), arMarkRam.end(), [](const XRam& a, const XRam& b) {
        // The unsigned comparison puts negative categories behind all others: -1 compares as
        // 4294967295.
        return static_cast<quint32>(a.category) < static_cast<quint32>(b.category);
    });
}

XRam* XRamLayer::mark_by_category(qint32 category) {
    for (XRam& mark : arMarkRam) {
        if (mark.category == category) return &mark;
    }
    return nullptr;
}

const XRam* XRamLayer::mark_by_category(qint32 category) const {
    for (const XRam& mark : arMarkRam) {
        if (mark.category == category) return &mark;
    }
    return nullptr;
}

const XRam& XRamLayer::get_mark_paragraph() const {
    // The fallback is static so that the returned reference stays valid after the call; callers
    // get a default mark instead of null.
    static const XRam standBy;
    const XRam* mark = mark_by_category(XRam::PARAGRAPH);
    if (mark != nullptr) return *mark;
    logErrorF("XRamLayer::get_mark_paragraph, NOT VALID");
    return standBy;
}

// Where marks overlap, the one earlier in the vector wins, so adapt_layers_order can change the
// answer for the same position.
int XRamLayer::index_mark_from_position(qint32 pos) const {
    for (size_t i = 0; i < arMarkRam.size(); ++i) {
        if (arMarkRam[i].isInRange(pos)) return static_cast<int>(i);
    }
    return -1;
}

XRam* XRamLayer::mark_from_position(qint32 pos) {
    const int i = index_mark_from_position(pos);
    return i < 0 ? nullptr : &arMarkRam[static_cast<size_t>(i)];
}

const XRam* XRamLayer::mark_from_position(qint32 pos) const {
    const int i = index_mark_from_position(pos);
    return i < 0 ? nullptr : &arMarkRam[static_cast<size_t>(i)];
}

int XRamLayer::active_mark_index() const {
    for (size_t i = 0; i < arMarkRam.size(); ++i) {
        if (arMarkRam[i].active) return static_cast<int>(i);
    }
    return -1;
}

XRam* XRamLayer::active_mark() {
    const int i = active_mark_index();
    return i < 0 ? nullptr : &arMarkRam[static_cast<size_t>(i)];
}

const XRam* XRamLayer::active_mark() const {
    const int i = active_mark_index();
    return i < 0 ? nullptr : &arMarkRam[static_cast<size_t>(i)];
}

void XRamLayer::clear_active_mark() {
    XRam* mark = active_mark();
    // One flag is cleared per call. If several were raised, the next one in the vector becomes the
    // active mark.
    if (mark != nullptr) mark->active = false;
}

void XRamLayer::set_active_mark_first() {
    if (arMarkRam.empty()) {
        logErrorF("XRamLayer::set_active_mark_first, arMarkRam.size() == 0");
        return;
    }
    arMarkRam.front().active = true;
}

void XRamLayer::set_active_mark_last() {
    if (arMarkRam.empty()) {
        logErrorF("XRamLayer::set_active_mark_last, arMarkRam.size() == 0");
        return;
    }
    arMarkRam.back().active = true;
}

void XRamLayer::set_active_mark_index(int index) {
    // Unsigned, so a negative index is refused like one past the end.
    if (static_cast<quint64>(static_cast<qint64>(index)) >= arMarkRam.size()) {
        logErrorF("XRamLayer::set_active_mark_index, index >= arMarkRam.size, $ > $", index,
                  size());
        return;
    }
    arMarkRam[static_cast<size_t>(index)].active = true;
}

// Moves the flag to the neighbouring mark without wrapping around. With three marks and index 2
// active, a forward step computes 3, which is out of range, so index 2 is raised again. Without an
// active mark nothing happens.
void XRamLayer::move_active_mark_index(bool backward) {
    const int i = active_mark_index();
    if (i < 0) return;
    arMarkRam[static_cast<size_t>(i)].active = false;
    int next = backward ? i - 1 : i + 1;
    if (next < 0 || next >= size()) next = i;
    arMarkRam[static_cast<size_t>(next)].active = true;
}

quint32 XRamLayer::color_background() const {
    // The first mark speaks for the whole layer, which holds as long as colors are set through
    // set_color_background. An empty layer has nowhere to keep a color and reports the default.
    return arMarkRam.empty() ? XRam::COLOR_BG_DEFAULT : arMarkRam.front().color;
}

void XRamLayer::set_color_background(quint32 color) {
    for (XRam& mark : arMarkRam) mark.color = color;
}

QString XRamLayer::toString() const { return xprintF("id:$, size():$", id, size()); }

void XRamLayer::showInfo(unsigned indent, bool showText) const {
    logDebugF(indent, "XRamLayer:$", size());
    for (size_t i = 0; i < arMarkRam.size(); ++i) {
        const XRam& mark = arMarkRam[i];
        // The text form needs a reader and a valid start to look up the line; without them the
        // range alone is logged.
        if (!showText || reader == nullptr || !mark.isValid()) {
            logDebugF(indent + 4, "[$] = $", i, mark.asShortForm());
            continue;
        }
        const XLineInfo line = reader->lineInfoAtRamPos(mark.start);
        const QString text = reader->lineAtRamPos(mark.start);
        // A mark may reach past its line: the brackets then close at the line's end.
        const auto charsUpTo = [&](qint32 pos) {
            // Marks count bytes in memory while QString counts characters, so the offset into the
            // line is converted. For a line of 8 bytes, a position 12 bytes in gives the full text
            // size, and one before the line gives 0.
            const qint64 bytes = static_cast<qint64>(pos) - static_cast<qint64>(line.posMemory);
            const qint64 available = XLineInfo::countBytes(text);
            if (bytes <= 0) return 0;
            if (bytes >= available) return text.size();
            return XLineInfo::get_UTF8_Chars_CountFromBytes(text, static_cast<unsigned>(bytes));
        };
        const int a = charsUpTo(mark.start);
        // Keeps b from falling below a, because a negative length passed to mid could select the
        // rest of the line.
        const int b = qMax(a, charsUpTo(mark.end));
        logDebugF(
            indent + 4, "[$] = $ <<<$>>>", i, mark.asShortForm(),
            text.left(a) + QLatin1Char('[') + text.mid(a, b - a) + QLatin1Char(']') + text.mid(b));
    }
}

}  // namespace find
}  // namespace vek
