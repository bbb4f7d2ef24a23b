/*
 * Sorts row indices, not rows: a factory takes over one value per row, and order returns the
 * permutation that puts those values in sequence. Text objects go through makeKeys first, since
 * before it paths are still whole and no folded key exists. Numbers can be sorted at once.
 */
#include "find/ResultOrder.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace trovex {

ResultOrder ResultOrder::texts(std::vector<QString> values) {
    ResultOrder o;
    o.byText = true;
    o.textKeys.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i) o.textKeys[i].value = std::move(values[i]);
    return o;
}

ResultOrder ResultOrder::fileNames(std::vector<QString> paths) {
    ResultOrder o = texts(std::move(paths));
    o.namesToTake = true;
    return o;
}

ResultOrder ResultOrder::numbers(std::vector<qint64> values) {
    ResultOrder o;
    o.numberKeys = std::move(values);
    return o;
}

size_t ResultOrder::size() const { return byText ? textKeys.size() : numberKeys.size(); }

bool ResultOrder::fold(const QString& text, QString& folded) {
    const int length = text.size();
    const QChar* in = text.constData();
    folded = QString(length, Qt::Uninitialized);
    QChar* out = folded.data();
    for (int i = 0; i < length; ++i) {
        const ushort unit = in[i].unicode();
        if (unit < 0x80) {
            out[i] = QChar(unit >= 'A' && unit <= 'Z' ? unit + ('a' - 'A') : unit);
            continue;
        }
        // The high half was already folded alone in the step before, so the partial key is
        // dropped. A lone surrogate passes and is folded as a single unit.
        if (QChar::isLowSurrogate(unit) && i > 0 && QChar::isHighSurrogate(in[i - 1].unicode())) {
            folded.clear();
            return false;
        }
        out[i] = QChar(static_cast<ushort>(QChar::toCaseFolded(static_cast<uint>(unit))));
    }
    return true;
}

// Without a separator lastIndexOf gives -1, so mid(0) keeps the whole text; "/a/Bc.txt" becomes
// "Bc.txt" with the key "bc.txt".
void ResultOrder::makeKeys() {
    if (!byText) return;
    for (Text& t : textKeys) {
        // The toolkit's file name is what follows the path's last separator.
        if (namesToTake) t.value = t.value.mid(t.value.lastIndexOf(QLatin1Char('/')) + 1);
        t.plain = fold(t.value, t.folded);
    }
    namesToTake = false;
}

// One text without a folded key sends the pair to the full comparison. Both branches must agree on
// the order, or std::sort would get an inconsistent predicate.
bool ResultOrder::less(const Text& a, const Text& b) {
    if (a.plain && b.plain) return QString::compare(a.folded, b.folded, Qt::CaseSensitive) < 0;
    return QString::compare(a.value, b.value, Qt::CaseInsensitive) < 0;
}

std::vector<size_t> ResultOrder::order(bool ascending) const { return order(ascending, {}); }

std::vector<size_t> ResultOrder::order(bool ascending, std::vector<size_t> rows) const {
    // The empty list from the overload above lands here unless there are no keys. Rows of matching
    // count are used unchecked and must be indices below size().
    if (rows.size() != size()) {
        rows.resize(size());
        std::iota(rows.begin(), rows.end(), size_t{0});
    }
    if (rows.size() < 2) return rows;
    if (byText) {
        const std::vector<Text>& k = textKeys;
        if (ascending)
            std::sort(rows.begin(), rows.end(),
                      [&k](size_t a, size_t b) { return less(k[a], k[b]); });
        else
            std::sort(rows.begin(), rows.end(),
                      [&k](size_t a, size_t b) { return less(k[b], k[a]); });
        return rows;
    }
    const std::vector<qint64>& k = numberKeys;
    // Descending swaps the operands, which keeps the comparison strict for equal keys: 5, 9, 5
    // gives row 1 first, then rows 0 and 2 in either order.
    if (ascending)
        std::sort(rows.begin(), rows.end(), [&k](size_t a, size_t b) { return k[a] < k[b]; });
    else
        std::sort(rows.begin(), rows.end(), [&k](size_t a, size_t b) { return k[b] < k[a]; });
    return rows;
}

}  // namespace trovex
