#pragma once
// An ordered map from text keys to typed values (simple values, nested trees, arrays and
// links), owning its values. Programs derive their record types from it.
#include "vek/BaseExport.h"
#include "vek/XObject.h"
#include "vek/XVal.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

QT_FORWARD_DECLARE_CLASS(QByteArray)
QT_FORWARD_DECLARE_CLASS(QIODevice)

namespace vek {

class XByteArray;
class XTreeArray;
class XLink;
class XDataStream;
class XTypeSupporter;

// A tree's entries sorted into four lists of (key, value) pairs that point into the tree,
// valid while it is unchanged; each in key order.
struct XTree_View {
    using Entry = std::pair<const QString*, XVal*>;
    std::vector<Entry> trees;
    std::vector<Entry> arrays;
    std::vector<Entry> links;
    std::vector<Entry> simples;
};

class VEK_BASE_EXPORT XTree : public XObject {
public:
    using Map = std::map<QString, XVal>;  // ordered by the toolkit's string comparison

    XTree();
    // Takes entries, file name, flags and parent; the other tree is left empty, without
    // parent.
    XTree(XTree&& other) noexcept;
    // Swaps entries, file name, flags and parent with the other tree.
    XTree& operator=(XTree&& other) noexcept;
    XTree(const XTree&) = delete;
    XTree& operator=(const XTree&) = delete;
    ~XTree() override;

    std::uint8_t category() const override { return CAT_TREE; }
    XTree* getTree(const QString& key) override;
    XObject* objectByKey(const QString& key) override;
    QString keyOf(const XObject* child) const override;

    // The record type's name; derived record classes answer their own.
    virtual QString getTypeAsString() const;
    virtual QString getType() const;
    bool isPureXTree() const { return getTypeAsString() == str_XTree; }

    void clear();
    bool isEmpty() const { return entries_.empty(); }
    explicit operator bool() const { return !entries_.empty(); }
    bool isValid() const { return !entries_.empty(); }
    // The number of entries.
    std::size_t countChildren() const { return entries_.size(); }
    Map& getMap() { return entries_; }
    const Map& getMap() const { return entries_; }

    // Nested trees, arrays, their elements and links get their holders as parents.
    void set_parent_recursive();

    const QString& getFilename() const { return filename_; }
    void setFilename(const QString& name) { filename_ = name; }

    bool containsKey(const QString& key) const { return entries_.count(key) != 0; }
    // The value under the key; a missing key is logged and gets an empty value inserted
    // (probe with containsKey first).
    XVal& getVal(const QString& key, bool* found = nullptr);
    const XVal& getVal(const QString& key, bool* found = nullptr) const;

    // A copy of the simple value of type T, or the default (missing key, other type, a
    // tree or array). The generic form inserts an empty value for a missing key.
    template <typename T>
    T get(const QString& key, const T& defaultValue) const;
    // The payload of type T under the key, or a default object of this thread, reset for
    // every such answer.
    template <typename T>
    T& getRef(const QString& key, bool* found = nullptr);
    // Replaces the entry by a SIMPLE value holding a copy.
    template <typename T>
    void set(const QString& key, const T& value);
    void setString(const QString& key, const QString& text);
    // Moves the tree into a new TREE entry; returns the stored tree.
    template <typename T>
    T* moveTree(const QString& key, T&& tree);
    // The bool under the key, or the default.
    bool isFlag(const QString& key, bool defaultValue) const;
    // The tree, array or link (as T) stored under the key; null for a missing key, a simple
    // value or an object of another class.
    template <typename T>
    T* getPointer(const QString& key) const;

    // The array under the key; otherwise (logged) an empty array of this thread, reset for
    // every such answer.
    XTreeArray& get_tree_array(const QString& key);
    // Bytes as an array of "int8" elements.
    void set_XByteArray(const QString& key, const QByteArray& bytes);
    // The bytes of an "int8" array; empty for a missing key or another element type.
    XByteArray get_XByteArray(const QString& key);

    // False (logged) for a missing key.
    bool erase(const QString& key);

    // A link to the tree found at the path (false, logged, when there is none).
    bool setLink(const QString& key, const QString& path);
    void setLink(const QString& key, XTree* tree);
    // Every object of class T in the tree, in key order; with recursive also inside nested
    // trees and tree arrays, with includeArrayElements also the elements of arrays of T.
    template <typename T>
    std::vector<T*> get_by_type(bool recursive, bool includeArrayElements);
    // The tree that the path names, walked from this tree; null when there is none.
    XTree* pointerFromPath(const QString& path);
    // Resolves every link against this tree / refreshes every link's url from its target.
    void URL_to_pointer();
    void pointer_to_URL();

    XTree_View treeView() const;

    // Text dumps for the log and test output. One line: type, nested-tree count and the
    // simple values.
    QString toString(const XTypeSupporter& supporter) const override;
    // One line with every entry in key order.
    QString toStringExtended(const XTypeSupporter& supporter) const;
    // Indented DEBUG lines: header, nested trees, link targets and arrays. A link back into
    // a tree that is being shown prints only that tree's header.
    void show(const XTypeSupporter& supporter, unsigned int indent, const QString& title,
              bool isLink, int index) const override;
    // The number of links (recursively, link-array elements included) and each one's target.
    void showLinks(unsigned int indent) const;
    // The dump of show as text lines; single links are not followed.
    void toStream(QTextStream& stream, const XTypeSupporter& supporter, unsigned int indent,
                  const QString& title, bool isLink, int index) const override;

    // The document form: type string, then the body, over a device the caller opened for
    // writing. False when the device refused bytes.
    bool writeToDevice(QIODevice* device, const XTypeSupporter& supporter) const;
    // Clears the tree, then reads a document of this tree's own type; false (logged, tree
    // empty) for another type or damaged data. Links come back resolved.
    bool readFromDevice(QIODevice* device, const XTypeSupporter& supporter);
    // The body: entry count, then key and value of each entry in key order. Values the
    // supporter cannot write are left out (logged) and not counted.
    bool writeToStream(XDataStream& stream) const;
    // Reads a body and adds its entries; stops at the first damaged value and then leaves
    // the tree empty and answers false.
    bool readFromStream(XDataStream& stream);

    static const QString str_XTree;
    static std::atomic<bool> flagDebug;

protected:
    // Empties this map, then swaps maps with the other tree.
    virtual void _move(XTree& other);
    // Swaps flags, parents, entries and file names; no re-parenting.
    void _swap(XTree& other);

private:
    void collectByType(const QString& typeName, bool recursive, bool includeArrayElements,
                       std::vector<XObject*>& out);
    static XTreeArray& emptyArray();

    // getVal of a read-only tree inserts an empty value as well.
    mutable Map entries_;
    QString filename_;
};

VEK_BASE_EXPORT XDataStream& operator<<(XDataStream& stream, const XTree& tree);
VEK_BASE_EXPORT XDataStream& operator>>(XDataStream& stream, XTree& tree);

template <>
QString XTree::get<QString>(const QString& key, const QString& defaultValue) const;
template <>
bool XTree::get<bool>(const QString& key, const bool& defaultValue) const;

}  // namespace vek

#include "vek/inline/XTree_inline.h"
