// Text dumps of values, trees and arrays: one-line texts, indented log dumps (DEBUG) and the
// same dumps into a text stream.
#include "vek/FormatHelpers.h"
#include "vek/XLink.h"
#include "vek/XTree.h"
#include "vek/XTreeArray.h"
#include "vek/XTypeSupporter.h"
#include "vek/XVal.h"
#include "vek/inline/Logger_inline.h"

#include <QTextStream>

#include <algorithm>
#include <vector>

namespace vek {

namespace {

QString blanks(unsigned int indent) { return QString(int(indent), QLatin1Char(' ')); }

QString count1000(std::uint64_t n) { return format1000(qint64(n)); }

// "{key:text}" for every simple value in key order, separated by ", ".
QString simpleValuesText(const XTree::Map& entries, const XTypeSupporter& supporter) {
    // Each value text starts with the type name. Two values a and b of type int, shown as 1 and 2,
    // give "{a:int, 1}, {b:int, 2}"; without simple values the result is empty.
    QString out;
    bool first = true;
    for (const auto& entry : entries) {
        if (!entry.second.isSimpleType()) continue;
        if (!first) out += QLatin1String(", ");
        first = false;
        out += QLatin1Char('{') + entry.first + QLatin1Char(':') +
               entry.second.toStringExtended(supporter) + QLatin1Char('}');
    }
    return out;
}

// Builds the line shared by the log dump and the stream dump. Title "cfg" and index 7 give "cfg
// [007] + " and then the type; an empty title or a negative index drops its part. "->" marks a
// tree that was reached through a link, and a type other than the plain tree gets "(XTree)" added.
QString headerText(const XTree& tree, const XTypeSupporter& supporter, const QString& title,
                   bool isLink, int index) {
    QString out;
    if (!title.isEmpty()) out += title + QLatin1Char(' ');
    if (index >= 0) out += QString::asprintf("[%03d] ", index);
    out += isLink ? QLatin1String("->") : QLatin1String("+");
    out += QLatin1Char(' ');
    const QString type = tree.getTypeAsString();
    out += type;
    if (type != XTree::str_XTree) out += QLatin1String("(XTree)");
    out += simpleValuesText(tree.getMap(), supporter);
    return out;
}

// The trees whose show is running on this thread. Links may point back up the hierarchy;
// such a target gets its header line only, so the dump ends.
thread_local std::vector<const XTree*> showChain;

// Keeps a tree on showChain for as long as the enclosing scope runs, so an early return or an
// exception takes it off again. The destructor removes the last element, whichever it is, so these
// objects have to end in reverse order of creation, as locals do. A copy would pop twice, hence
// the deleted copy operations.
class ShowChainEntry {
public:
    explicit ShowChainEntry(const XTree* tree) { showChain.push_back(tree); }
    ~ShowChainEntry() { showChain.pop_back(); }
    ShowChainEntry(const ShowChainEntry&) = delete;
    ShowChainEntry& operator=(const ShowChainEntry&) = delete;
};

bool isBeingShown(const XTree* tree) {
    return std::find(showChain.begin(), showChain.end(), tree) != showChain.end();
}

}  // namespace

// ---- XVal ----

QString XVal::toStringExtended(const XTypeSupporter& supporter) const {
    if (!hasPayload()) return QStringLiteral("pVal == nullptr");
    QString text;
    switch (category_) {
    case CAT_ARRAY:
        // If the payload is no XTreeArray, the text stays empty and the result is just the type
        // name and a comma.
        if (const auto* array = as<XTreeArray>()) text = supporter.arrayAsString(*array);
        break;
    // Subtrees are not expanded here. XTree::toStringExtended takes out the values whose type the
    // supporter knows as a tree and uses XTree::toString for them.
    case CAT_TREE: text = QStringLiteral("XTREE?"); break;
    case CAT_SIMPLE:
        text = supporter.valueText(*this);
        // An empty text of a known simple type (an empty string) is the value itself.
        if (text.isEmpty() && !supporter.isSimpleType(type_)) {
            text = QStringLiteral("XTypeSupporter@%1<%2> not supported!")
                       .arg(supporter.toString(), type_);
        }
        break;
    default:
        logErrorF("XVal::toStringExtended - wrong place her, category:$", unsigned(category_));
        break;
    }
    return type_ + QLatin1String(", ") + text;
}

QString XVal::toString() const { return toStringExtended(XTypeSupporter::basicTypes()); }

// A tree is logged at the given indent and an array 4 columns further in; other values log
// nothing.
void XVal::showExtended(unsigned int indent, const XTypeSupporter& supporter) const {
    if (isTree()) {
        if (const auto* tree = as<XTree>()) tree->show(supporter, indent, QString(), false, -1);
    } else if (isArray()) {
        if (const auto* array = as<XTreeArray>()) array->showExtended(indent + 4, supporter);
    }
}

// ---- XTree ----

QString XTree::toString(const XTypeSupporter& supporter) const {
    // Gives a one-line summary that counts subtrees without entering them. Two subtrees and one
    // simple value yield the type, "(SubTrees:2)", ", " and the value in braces.
    QString out = getTypeAsString();
    if (out != str_XTree) out += QLatin1String("(XTree)");
    std::size_t trees = 0;
    bool simples = false;
    for (const auto& entry : entries_) {
        if (entry.second.isTree()) ++trees;
        if (entry.second.isSimpleType()) simples = true;
    }
    // The cast selects one fixed QString::arg overload, since the type behind std::size_t differs
    // between platforms.
    if (trees > 0) out += QStringLiteral("(SubTrees:%1)").arg(qulonglong(trees));
    if (simples) out += QLatin1String(", ") + simpleValuesText(entries_, supporter);
    return out;
}

QString XTree::toStringExtended(const XTypeSupporter& supporter) const {
    QString out;
    for (const auto& entry : entries_) {
        const XVal& value = entry.second;
        QString text;
        // A value with a tree type but no XTree payload falls through to its plain value text
        // below.
        const XTree* tree = supporter.isTreeType(value.getType()) ? value.as<XTree>() : nullptr;
        if (tree != nullptr) {
            text = tree->toString(XTypeSupporter::basicTypes());
        } else {
            text = value.toStringExtended(supporter);
        }
        // Each entry ends in a blank, so a non-empty result has one at its end too.
        out += QLatin1Char('{') + entry.first + QLatin1String(": '") + text + QLatin1String("'} ");
    }
    return out;
}

// Logs the header, then subtrees, links and arrays, 4 columns deeper per level. If tree A holds a
// link back to A, the output is A's header, then a "->" header for A, and there it stops. Only
// trees on the current chain are cut short: a target linked from two places is dumped in full both
// times.
void XTree::show(const XTypeSupporter& supporter, unsigned int indent, const QString& title,
                 bool isLink, int index) const {
    logDebugF(indent, headerText(*this, supporter, title, isLink, index));
    if (isBeingShown(this)) return;
    // This has to be a named local. An unnamed temporary would end with its own statement and take
    // the tree off the chain before its children are shown.
    const ShowChainEntry onChain(this);

    const XTree_View view = treeView();
    for (const auto& entry : view.trees) {
        if (const auto* tree = entry.second->as<XTree>()) {
            tree->show(supporter, indent + 4, *entry.first, false, -1);
        }
    }
    for (const auto& entry : view.links) {
        const auto* link = entry.second->as<XLink>();
        // A link without a target leaves no line here; showLinks reports such links.
        if (link != nullptr && link->object() != nullptr) {
            link->object()->show(supporter, indent + 4, *entry.first, true, -1);
        }
    }
    for (const auto& entry : view.arrays) {
        const auto* array = entry.second->as<XTreeArray>();
        if (array == nullptr) continue;
        const QString& key = *entry.first;
        if (supporter.isTreeType(array->type())) {
            array->showTrees(indent + 4, key, array->size(), supporter);
        } else if (array->isCategoryLink()) {
            logDebugF(indent + 4, "$ [$] XLinks =>>>", key, array->size());
            // The targets are shown instead of the link elements, so the loop runs here and not in
            // showTrees. For key "refs" the third target gets the header "refs [002] -> ", 4
            // columns deeper than the array's own line.
            for (std::uint64_t j = 0; j < array->size(); ++j) {
                const auto* link = dynamic_cast<const XLink*>(array->objectAt(j));
                if (link != nullptr && link->object() != nullptr) {
                    link->object()->show(supporter, indent + 8, key, true, int(j));
                }
            }
        } else {
            array->showExtended(indent + 4, key, supporter);
        }
    }
}

void XTree::showLinks(unsigned int indent) const {
    // get_by_type is not const, hence the cast; the links are only read here. The two flags also
    // bring in links from deeper levels and from link arrays.
    const std::vector<XLink*> links = const_cast<XTree*>(this)->get_by_type<XLink>(true, true);
    logDebugF(indent, "XTree::showLinks, link's:$", links.size());
    std::size_t n = 0;
    for (const XLink* link : links) {
        if (link->object() != nullptr) {
            logDebugF(indent + 4, "XTree::showLinks, ln[$], path: '$'", n, link->object()->path());
        } else {
            logDebugF(indent + 4, "XTree::showLinks, ln[$], object() == nullptr!", n);
        }
        // Unresolved links are counted as well, so the number in the log is the position in the
        // collected list.
        ++n;
    }
}

// Unlike show, this follows no link: single links are not visited, and an array of links gets one
// line with its size. The recursion therefore only goes down from a tree to what it holds and ends
// without showChain.
void XTree::toStream(QTextStream& stream, const XTypeSupporter& supporter, unsigned int indent,
                     const QString& title, bool isLink, int index) const {
    stream << blanks(indent) << headerText(*this, supporter, title, isLink, index) << '\n';
    const XTree_View view = treeView();
    for (const auto& entry : view.trees) {
        if (const auto* tree = entry.second->as<XTree>()) {
            tree->toStream(stream, supporter, indent + 4, *entry.first, false, -1);
        }
    }
    for (const auto& entry : view.arrays) {
        const auto* array = entry.second->as<XTreeArray>();
        if (array == nullptr) continue;
        const QString& key = *entry.first;
        if (supporter.isTreeType(array->type())) {
            array->toStreamTrees(stream, indent + 4, key, array->size(), supporter);
        } else if (array->isCategoryLink()) {
            stream << blanks(indent + 4) << key << " [" << QString::number(array->size())
                   << "] XLinks =>>>" << '\n';
        } else {
            array->toStream_Extended(stream, indent + 4, key, supporter);
        }
    }
}

// ---- XTreeArray ----

QString XTreeArray::toString(const XTypeSupporter&) const {
    return QStringLiteral("XTreeArray<%1>, category:%2, elements:%3")
        .arg(type_, XVal::categoryToString(category_), QString::number(count_));
}

QString XTreeArray::toStringExtended(const XTypeSupporter&) const {
    return type_ + QStringLiteral(" [%1]").arg(QString::number(count_));
}

// Logs one line for a caller that holds the array as a plain XObject. Title, link mark and index
// are ignored, and the elements are left to showTrees and showExtended.
void XTreeArray::show(const XTypeSupporter&, unsigned int indent, const QString&, bool, int) const {
    logDebugF(indent, "XTreeArray, type:<$>, size:$", type_, count_);
}

void XTreeArray::showExtended(unsigned int indent, const QString& title,
                              const XTypeSupporter& supporter) const {
    logDebugF(indent, "$: $ [$], $", title, type_, count1000(count_), supporter.toString(*this));
}

void XTreeArray::showExtended(unsigned int indent, const XTypeSupporter& supporter) const {
    logDebugF(indent, "$ [$], $", type_, count1000(count_), supporter.toString(*this));
}

// The header prints the count as passed in, while the loop stops at the real size. A count of 10
// on an array of 3 logs [10] and then three trees; XTree::show passes size(), so there both agree.
void XTreeArray::showTrees(unsigned int indent, const QString& title, std::uint64_t count,
                           const XTypeSupporter& supporter) const {
    logDebugF(indent, "$: array of $ [$]", title, type_, count1000(count));
    const std::uint64_t n = std::min(count, count_);
    for (std::uint64_t i = 0; i < n; ++i) {
        // Elements the accessor can't supply are skipped, but the index goes on, so the printed
        // numbers remain the real positions.
        if (const XObject* element = objectAt(i)) {
            element->show(supporter, indent + 4, QString(), false, int(i));
        }
    }
}

void XTreeArray::toStreamTrees(QTextStream& stream, unsigned int indent, const QString& title,
                               std::uint64_t count, const XTypeSupporter& supporter) const {
    stream << blanks(indent) << title << ": array of " << type_ << " [" << count1000(count) << "]"
           << '\n';
    // Same limit as in showTrees, so a count that is too large can't lead past the last element.
    const std::uint64_t n = std::min(count, count_);
    for (std::uint64_t i = 0; i < n; ++i) {
        if (const XObject* element = objectAt(i)) {
            element->toStream(stream, supporter, indent + 4, QString(), false, int(i));
        }
    }
}

// Writes a single line for arrays whose elements are neither trees nor links; the supporter
// supplies the text for the contents.
void XTreeArray::toStream_Extended(QTextStream& stream, unsigned int indent, const QString& title,
                                   const XTypeSupporter& supporter) const {
    stream << blanks(indent) << title << ": " << type_ << " [" << count1000(count_) << "], "
           << supporter.toString(*this) << '\n';
}

}  // namespace vek
