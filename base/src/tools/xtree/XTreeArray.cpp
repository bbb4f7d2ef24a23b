/*
 * Implements a type-erased array of objects that can sit in the value tree: a raw element block
 * with its count, element size, destroyer and accessor function. _adopt fills these fields, _take
 * moves them from one array to another, and _deleteContents hands the block to the destroyer.
 * Lookups by index, by decimal key and back from a child's address all go through the accessor in
 * elementAt_. Elements point to their parent, so a move has to direct them to the new owner again.
 */
#include "vek/XTreeArray.h"

#include "vek/ExitHandling.h"
#include "vek/XDestructor.h"
#include "vek/XTree.h"
#include "vek/inline/Logger_inline.h"

#include <cstdint>
#include <utility>

namespace vek {

XTreeArray::XTreeArray() {
    if (is_debug()) logTestF("XTreeArray::XTreeArray");
}

XTreeArray::XTreeArray(XTreeArray&& other) noexcept : XObject() {
    if (is_debug()) logTestF("XTreeArray::XTreeArray, MOVE");
    _take(other);
}

XTreeArray& XTreeArray::operator=(XTreeArray&& other) noexcept {
    if (is_debug()) logTestF("XTreeArray::operator=, MOVE");
    if (this == &other) return *this;
    // The old elements go first, because _take overwrites ar_ and destruct_ and nothing could
    // reach the block afterwards.
    _deleteContents();
    count_ = 0;
    _take(other);
    return *this;
}

XTreeArray::~XTreeArray() { _deleteContents(); }

// Leaves other with null pointers and count 0, so its destructor finds nothing to kill. type_ and
// category_ are swapped, so other ends up with the values this array had.
void XTreeArray::_take(XTreeArray& other) {
    ar_ = std::exchange(other.ar_, nullptr);
    count_ = std::exchange(other.count_, 0);
    destruct_ = std::exchange(other.destruct_, nullptr);
    elementAt_ = std::exchange(other.elementAt_, nullptr);
    elementSize_ = std::exchange(other.elementSize_, 0);
    std::swap(type_, other.type_);
    std::swap(category_, other.category_);
    _swapObject(other);
    setParentToChildren();
}

void XTreeArray::_adopt(void* elements, std::uint64_t count, const QString& type,
                        XDestructor* destroyer, ElementAt elementAt, std::size_t elementSize) {
    ar_ = elements;
    count_ = count;
    type_ = type;
    destruct_ = destroyer;
    elementAt_ = elementAt;
    elementSize_ = elementSize;
}

void XTreeArray::_deleteContents() {
    const bool debug = is_debug();
    if (debug) logTestF("XTreeArray::_deleteContents");
    if (debug && destruct_ != nullptr) logTestF("XTreeArray::destruct != nullptr");
    if (debug && ar_ != nullptr) logTestF("XTreeArray::ar != nullptr");
    if (ar_ != nullptr && destruct_ != nullptr) {
        if (debug) logTestF("XTreeArray::_deleteContents, delete []array");
        destruct_->kill();
        delete destruct_;
        destruct_ = nullptr;
        // count_ keeps its value here; objectAt and setParentToChildren test ar_ before they use
        // it, so they don't reach the deleted elements.
        ar_ = nullptr;
        elementAt_ = nullptr;
    }
}

XObject* XTreeArray::objectAt(std::uint64_t index) const {
    if (elementAt_ == nullptr || ar_ == nullptr || index >= count_) return nullptr;
    return elementAt_(ar_, index);
}

void XTreeArray::setParentToChildren() {
    if (elementAt_ == nullptr || ar_ == nullptr) return;
    for (std::uint64_t i = 0; i < count_; ++i) {
        XObject* element = elementAt_(ar_, i);
        element->setParent(this);
        if (auto* tree = dynamic_cast<XTree*>(element)) tree->set_parent_recursive();
    }
}

XTree* XTreeArray::getTree(const QString&) {
    for (int i = 0; i < 3; ++i) logDebugF("XTreeArray::getTree, AHA");
    return nullptr;
}

// The key is a decimal index. In a tree array of 3 elements "2" gives the last one, "3" logs an
// error, and "abc" returns null without a log line.
XObject* XTreeArray::objectByKey(const QString& key) {
    if (key.isEmpty()) return nullptr;
    if (category_ == CAT_SIMPLE || elementAt_ == nullptr) {
        logErrorF("XTreeArray::objectByKey, wrong type <$>", type_);
        return nullptr;
    }
    bool ok = false;
    const std::uint64_t index = key.toULongLong(&ok, 10);
    if (!ok) return nullptr;
    if (index >= count_) {
        logErrorF("XTreeArray::objectByKey, index:$ out of range 0-$", index, count_);
        return nullptr;
    }
    if (category_ == CAT_TREE) return objectAt(index);
    if (category_ == CAT_LINK) {
        if (type_ == XTypeSet::str_XLink) return objectAt(index);
        logErrorF("XTreeArray::getPointerAt, wrong type<$>, expected <$>", XTypeSet::str_XLink,
                  type_);
    }
    return nullptr;
}

// The reverse of objectByKey. With 48-byte elements starting at address 1000, a child at 1096
// gives 96 / 48 = "2", while 1100 leaves a remainder of 4 and gives an empty string.
QString XTreeArray::keyOf(const XObject* child) const {
    if (child == nullptr) VEK_NULL_FATAL(QStringLiteral("pChild == NULL"));
    const XObject* first = objectAt(0);
    if (first == nullptr || elementSize_ == 0) return QString();
    // Elements are one raw array: the child's index follows from its address.
    const auto base = reinterpret_cast<std::uintptr_t>(first);
    const auto address = reinterpret_cast<std::uintptr_t>(child);
    if (address < base || (address - base) % elementSize_ != 0) return QString();
    const std::uint64_t index = (address - base) / elementSize_;
    // An address behind the last element can divide evenly too; objectAt answers null for that
    // index, so the comparison fails.
    if (objectAt(index) != child) return QString();
    return QString::number(index);
}

}  // namespace vek
