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
QT_FORWARD_DECLARE_CLASS(QFileInfo)
QT_FORWARD_DECLARE_CLASS(QIODevice)

namespace vek {

class AbstractMemory;
class MD5;
class XByteArray;
class XMem;
class XRamInfo;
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

    // ---- Files and encodings of the binary form. Loads answer false (logged) for a missing,
    // empty or damaged source; once the bytes are read, a failure leaves the tree empty.
    // Saves replace the file only when every byte was written.

    // The plain file: exactly the binary form. On success the tree is bound to the path.
    bool saveAsFile(const QString& path, const XTypeSupporter& supporter);
    // Reads a plain file; a missing file leaves the tree unchanged. The file name stays.
    bool loadFromFile(const QString& path, const XTypeSupporter& supporter);
    // A new tree loaded from the plain file, bound to the path whatever the outcome.
    static XTree load(const QString& path, const XTypeSupporter& supporter);
    // saveAsFile to the bound file name; false (logged) without one.
    bool save(const XTypeSupporter& supporter);
    bool isBoundToFile(bool checkExists) const;

    // The compressed file: 16-byte MD5 of the rest, then the toolkit's compressed form.
    bool save_as_compressed_file(const QString& path, const XTypeSupporter& supporter) const;
    bool save_as_compressed_file(const QFileInfo& info, const XTypeSupporter& supporter) const;
    bool load_from_compressed_file(const QString& path, const XTypeSupporter& supporter);
    bool load_from_compressed_file(const QFileInfo& info, const XTypeSupporter& supporter);
    XByteArray write_to_compressed_bytes(const XTypeSupporter& supporter) const;
    // Clears the tree, checks and expands the bytes and reads the tree from them; false for a
    // digest mismatch or damaged contents.
    bool read_from_compressed_bytes(const QByteArray& bytes, const XTypeSupporter& supporter);

    // The binary form in memory; an empty tree gives an empty block.
    XMem createMem(const XTypeSupporter& supporter) const;
    XByteArray createByteArray(const XTypeSupporter& supporter) const;
    // A new tree read from a block (an empty block gives an empty tree).
    static XTree load(const AbstractMemory& block, const XTypeSupporter& supporter);

    // Base64 of the compressed bytes written as decimal numbers joined by ", ". Always with
    // the standard supporter.
    QString create_string_base64(const XTypeSupporter& supporter) const;
    static XTree create_tree_from_base64(const QString& text, const XTypeSupporter& supporter);

    // Size, time and (withDigest) MD5 of the binary form, counted without storing it.
    XRamInfo createRamInfo(const XTypeSupporter& supporter, bool withDigest) const;
    std::uint64_t calc_mem_size(const XTypeSupporter& supporter) const;
    MD5 calc_MD5(const XTypeSupporter& supporter) const;
    // The digest as 16 upper-case hex pairs separated by blanks (47 characters).
    QString calc_MD5Sum(const XTypeSupporter& supporter) const;

    // Deep copies through the binary form. The target is cleared first and must be of this
    // tree's type; create_copy gives a plain tree (empty for a derived record type).
    bool copy(XTree& target, const XTypeSupporter& supporter) const;
    XTree create_copy(const XTypeSupporter& supporter) const;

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
