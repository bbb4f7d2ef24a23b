/*
 * Refers to another object in a tree in two forms, a raw pointer and a path string, and converts
 * between them. The path can be turned back into a pointer through any tree that resolves it; the
 * pointer is not owned.
 */
#include "vek/XLink.h"

#include "vek/ExitHandling.h"
#include "vek/XTree.h"
#include "vek/inline/Logger_inline.h"

#include <utility>

namespace vek {

XLink::XLink() = default;

XLink::XLink(const QString& url) : url_(url) {}

XLink::XLink(XObject* target) : target_(target), url_(urlOf(target)) {}

XLink::XLink(XLink&& other) noexcept : XObject() {
    // Swapping with a freshly built link leaves the source empty.
    _swapObject(other);
    std::swap(target_, other.target_);
    std::swap(url_, other.url_);
}

XLink& XLink::operator=(XLink&& other) noexcept {
    if (this != &other) {
        _swapObject(other);
        std::swap(target_, other.target_);
        std::swap(url_, other.url_);
    }
    return *this;
}

XLink::~XLink() = default;

QString XLink::toString(const XTypeSupporter&) const { return str_XLink; }

QString XLink::urlOf(const XObject* object) {
    if (object == nullptr) return QString();
    const QString path = object->path();
    // A root object has an empty path, so "/" keeps it distinct from the empty URL of a null
    // target.
    return path.isEmpty() ? QStringLiteral("/") : path;
}

bool XLink::URL_to_pointer(XTree* owner) {
    if (owner == nullptr) {
        VEK_NULL_FATAL(QStringLiteral("pTreeSomeOwner == NULL"));
    }
    if (url_.isEmpty()) {
        logWarningF("XLink::URL_to_pointer, url == \"\" ");
        return false;
    }
    XTree* found = owner->pointerFromPath(url_);
    if (found == nullptr) {
        logWarningF("XLink::URL_to_pointer, url '$' not found", url_);
        return false;
    }
    // Reached only after a successful lookup; a failed one leaves the earlier target in place.
    target_ = found;
    return true;
}

bool XLink::pointer_to_URL() {
    if (target_ == nullptr) {
        logDebugF("XLink::pointer_to_URL, pObject == nullptr");
        return false;
    }
    url_ = urlOf(target_);
    return true;
}

}  // namespace vek
