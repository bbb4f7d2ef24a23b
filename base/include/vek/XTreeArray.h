#pragma once
// A typed array of simple values, trees or links, owning its elements. The elements are one
// raw array of `size()` objects of the element type.
#include "vek/BaseExport.h"
#include "vek/XObject.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vek {

class XDestructor;

class VEK_BASE_EXPORT XTreeArray : public XObject {
public:
    XTreeArray();
    XTreeArray(XTreeArray&& other) noexcept;
    // Frees this array's own elements first.
    XTreeArray& operator=(XTreeArray&& other) noexcept;
    XTreeArray(const XTreeArray&) = delete;
    XTreeArray& operator=(const XTreeArray&) = delete;
    ~XTreeArray() override;

    // The element category (SIMPLE, TREE or LINK), not ARRAY.
    std::uint8_t category() const override { return category_; }
    XTree* getTree(const QString& key) override;
    // The element whose decimal index is the key, for tree and link arrays.
    XObject* objectByKey(const QString& key) override;
    QString keyOf(const XObject* child) const override;

    const QString& type() const { return type_; }
    bool isType(const QString& name) const { return type_ == name; }
    std::uint64_t size() const { return count_; }
    explicit operator bool() const { return count_ > 0; }
    void* getArray() const { return ar_; }
    // The elements as T when the element type is T's; null otherwise.
    template <typename T>
    T* getArrayAs() const;
    // Element i of a tree or link array; null for simple elements or an index out of range.
    XObject* objectAt(std::uint64_t index) const;

    void setCategory(std::uint8_t category) { category_ = category; }
    bool isCategorySimple() const { return category_ == CAT_SIMPLE; }
    bool isCategoryTree() const { return category_ == CAT_TREE; }
    bool isCategoryArray() const { return category_ == CAT_ARRAY; }
    bool isCategoryLink() const { return category_ == CAT_LINK; }

    // Replaces the contents by n default-constructed elements of T (tree classes: category
    // TREE, the array as their parent) and returns them.
    template <typename T>
    T* createArray(std::uint64_t n);
    // The address of every element.
    template <typename T>
    std::vector<T*> getPointers() const;

    // Tree and link elements get this array as parent; trees re-parent their own content.
    void setParentToChildren();

    // Text dumps. Element type, category name and plain count.
    QString toString(const XTypeSupporter& supporter) const override;
    // Element type and plain count: "int32 [3]".
    QString toStringExtended(const XTypeSupporter& supporter) const;
    void show(const XTypeSupporter& supporter, unsigned int indent, const QString& title,
              bool isLink, int index) const override;
    // One DEBUG line: title, element type, count and the supporter's text of the elements.
    void showExtended(unsigned int indent, const QString& title,
                      const XTypeSupporter& supporter) const;
    void showExtended(unsigned int indent, const XTypeSupporter& supporter) const;
    // A header line, then the first count element trees shown one level deeper.
    void showTrees(unsigned int indent, const QString& title, std::uint64_t count,
                   const XTypeSupporter& supporter) const;
    // The stream forms of showTrees and showExtended.
    void toStreamTrees(QTextStream& stream, unsigned int indent, const QString& title,
                       std::uint64_t count, const XTypeSupporter& supporter) const;
    void toStream_Extended(QTextStream& stream, unsigned int indent, const QString& title,
                           const XTypeSupporter& supporter) const;

    static const QString str_XTreeArray;

protected:
    // Frees the elements and the destroyer; the count is left.
    void _deleteContents();

private:
    using ElementAt = XObject* (*)(void*, std::uint64_t);
    void _adopt(void* elements, std::uint64_t count, const QString& type, XDestructor* destroyer,
                ElementAt elementAt, std::size_t elementSize);
    void _take(XTreeArray& other);

    void* ar_ = nullptr;
    QString type_;
    XDestructor* destruct_ = nullptr;
    std::uint64_t count_ = 0;
    std::uint8_t category_ = CAT_SIMPLE;
    ElementAt elementAt_ = nullptr;  // set for object elements (trees, links)
    std::size_t elementSize_ = 0;
};

}  // namespace vek

#include "vek/inline/XTreeArray_inline.h"
