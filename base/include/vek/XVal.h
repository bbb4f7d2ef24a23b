#pragma once
// One typed value of a tree: a type name, an owned payload and its category (SIMPLE, TREE,
// ARRAY or LINK). Values are moved, never copied.
#include "vek/BaseExport.h"
#include "vek/XObject.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace vek {

class XDestructor;

class VEK_BASE_EXPORT XVal {
public:
    XVal();
    XVal(XVal&& other) noexcept;
    XVal& operator=(XVal&& other) noexcept;
    XVal(const XVal&) = delete;
    XVal& operator=(const XVal&) = delete;
    virtual ~XVal();

    const QString& getType() const { return type_; }
    void setType(const QString& name) { type_ = name; }
    bool isType(const QString& name) const { return type_ == name; }
    std::uint8_t getCategory() const { return category_; }
    void setCategory(std::uint8_t category) { category_ = category; }
    bool isSimpleType() const { return category_ == CAT_SIMPLE; }
    bool isTree() const { return category_ == CAT_TREE; }
    bool isArray() const { return category_ == CAT_ARRAY; }
    bool isLink() const { return category_ == CAT_LINK; }

    // A null pointer is a broken invariant and ends the process.
    bool isSamePointer(const void* p) const;
    bool hasPayload() const { return val_ != nullptr; }
    void* pointer() const { return val_; }
    // The payload as a tree, array or link; null for a simple payload.
    XObject* object() const { return object_ ? static_cast<XObject*>(val_) : nullptr; }
    // The payload as T: for object classes when it is one, for simple types when the type
    // name is T's; null otherwise.
    template <typename T>
    T* as() const;

    // Replace the payload (the old one is freed first) by a T moved from, or copied from,
    // the object; the type name becomes T's. The category is left to the caller.
    template <typename T>
    void setValMove(T&& object);
    template <typename T>
    void setObject(const T& object);

    // "SIMPLE", "TREE", "ARRAY", "LINK" or "UNKNOWN-CATEGORY".
    static QString categoryToString(std::uint8_t category);

    // One-line text for logs: the type name, ", " and the value's text from the supporter.
    QString toStringExtended(const XTypeSupporter& supporter) const;
    // toStringExtended with the standard supporter.
    QString toString() const;
    // Dumps a tree or array payload into the log (DEBUG); other values print nothing.
    void showExtended(unsigned int indent, const XTypeSupporter& supporter) const;

    static bool flagDebug;
    static bool isDebug() { return flagDebug; }
    static void setDebug(bool on) { flagDebug = on; }

private:
    // The tests reach the count word through it.
    friend struct XValTestAccess;

    // The payload's first unsigned 32-bit word. Only a payload of plain bytes (no object with
    // pointers of its own inside: not a text, tree, array or link) of at least 4 bytes has
    // one; any other value logs an ERROR and reads 0 or is left as it is.
    std::uint32_t countElements() const;
    void setCountElements(std::uint32_t n);

    void _release(const char* traceLine);
    void _adopt(void* payload, bool isObject, XDestructor* destroyer, const QString& type,
                std::size_t plainBytes);

    QString type_;
    void* val_ = nullptr;
    std::uint8_t category_ = CAT_SIMPLE;
    XDestructor* destruct_ = nullptr;
    bool object_ = false;         // the payload derives from XObject (stored as XObject*)
    std::size_t plainBytes_ = 0;  // the payload's size when it is plain bytes, else 0
};

}  // namespace vek

#include "vek/inline/XVal_inline.h"
