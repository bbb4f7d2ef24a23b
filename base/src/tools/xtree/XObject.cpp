/*
 * Base of the tree's objects: it carries flags and a pointer to the parent, and offers defaults
 * for an object without children. Position is not stored but worked out by following parent
 * pointers upwards, which path(), rootObject() and level() each do. These walks end at the first
 * object without a parent, so the chain must not contain a cycle, and parents must outlive their
 * children or be replaced in time.
 */
#include "vek/XObject.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"

#include <QStringList>
#include <QTextStream>

#include <utility>

namespace vek {

std::atomic<bool> XObject::atomicFlagDebug{false};

XObject::XObject() : flags_(0) {}

XObject::XObject(const XObject& other) : flags_(other.flags_.flags()), parent_(other.parent_) {}

XObject& XObject::operator=(const XObject& other) {
    if (this != &other) {
        flags_ = other.flags_.flags();
        parent_ = other.parent_;
    }
    return *this;
}

XObject::~XObject() = default;

QString XObject::toString(const XTypeSupporter&) const { return str_XObject; }

std::uint8_t XObject::category() const { return CAT_SIMPLE; }

XTree* XObject::getTree(const QString&) { return nullptr; }

XObject* XObject::objectByKey(const QString&) { return nullptr; }

QString XObject::keyOf(const XObject*) const { return QString(); }

QString XObject::path() const {
    QStringList keys;
    for (const XObject* child = this; child->parent_ != nullptr; child = child->parent_) {
        // Each parent is asked for the child's key, and prepending puts the topmost key first. For
        // key "b" inside "a" inside the root, the list becomes "b", then "a", "b", and the result
        // is "/a/b". The root itself gives an empty string.
        keys.prepend(child->parent_->keyOf(child));
    }
    QString result;
    for (const QString& key : keys) result += QLatin1Char('/') + key;
    return result;
}

void XObject::show(const XTypeSupporter&, unsigned int indent, const QString&, bool, int) const {
    logDebugF(indent, str_XObject);
}

void XObject::toStream(QTextStream& stream, const XTypeSupporter&, unsigned int indent,
                       const QString&, bool, int) const {
    stream << QString(int(indent), QLatin1Char(' ')) << str_XObject << '\n';
}

void XObject::setParent(XObject* parent) {
    // A parent can be replaced but not cleared through this method.
    if (parent == nullptr) VEK_NULL_FATAL(QStringLiteral("parent == NULL"));
    parent_ = parent;
}

XObject* XObject::rootObject() const {
    const XObject* object = this;
    while (object->parent_ != nullptr) object = object->parent_;
    return const_cast<XObject*>(object);
}

unsigned int XObject::level() const {
    unsigned int n = 0;
    // The root has level 0, its direct children 1.
    for (const XObject* p = parent_; p != nullptr; p = p->parent_) ++n;
    return n;
}

bool XObject::hasSameRoot(const XObject* other) const {
    if (other == nullptr) VEK_NULL_FATAL(QStringLiteral("pOther == NULL"));
    if (other == this) {
        logWarningF("XObject::hasSameRoot, SAME object");
        return true;
    }
    return rootObject() == other->rootObject();
}

// Exchanges flags and parent pointers only. Children still point to their former container, so a
// class with children must correct them afterwards.
void XObject::_swapObject(XObject& other) {
    const unsigned int flags = flags_.flags();
    flags_ = other.flags_.flags();
    other.flags_ = flags;
    std::swap(parent_, other.parent_);
}

}  // namespace vek
