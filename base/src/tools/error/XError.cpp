/*
 * Keeps an error in one word: the low 16 bits hold an errno, or VEK_ERROR_BASE as the mark of a
 * library error whose code then sits in the high 16 bits. errAsString reads the low half first and
 * picks its source by it, the platform's errno text or XErrorMap.
 */
#include "vek/XError.h"

#include "PlatformPrivate.h"
#include "vek/XErrorMap.h"
#include "vek/inline/Logger_inline.h"

#include <cerrno>

namespace vek {

XError::XError() : bits_(0) {}

XError::XError(const XError& other) : bits_(other.bits_.flags()) {
    bits_.setEmitChanges(other.bits_.isEmitChanges());
}

XError& XError::operator=(const XError& other) {
    if (&other != this) bits_ = other.bits_;  // word and emit-changes flag
    return *this;
}

XError::~XError() = default;

bool XError::isVekError() const {
    const unsigned int w = bits_.flags();
    return (w & 0xFFFF) == VEK_ERROR_BASE && (w >> 16) != 0;
}

// Code 0 matches a bare VEK_ERROR_BASE here, while the form without an argument rejects it.
bool XError::isVekError(unsigned short code) const {
    const unsigned int w = bits_.flags();
    return (w & 0xFFFF) == VEK_ERROR_BASE && (w >> 16) == code;
}

void XError::clearError() { bits_ = 0u; }

void XError::setErrno(int errorNumber) {
    // The high half keeps its old value; errAsString looks at it only when the low half is not
    // below VEK_ERROR_BASE.
    bits_.setLowPart(static_cast<unsigned short>(errorNumber & 0xFFFF));
}

void XError::setVekError(unsigned short code) {
    bits_.setLowPart(VEK_ERROR_BASE);
    bits_.setHighPart(code);
}

QString XError::errAsString() const {
    const unsigned int w = bits_.flags();
    const unsigned int low = w & 0xFFFF;
    if (low == 0) return QStringLiteral("NO-ERROR,errno==0");
    if (low < VEK_ERROR_BASE) {
        // The stored number, not whatever errno holds now.
        const QString text = platform::errnoText(int(low));
        if (text.isEmpty()) return xprintF("no error text, errno:$", low);
        return xprintF("$, errno:$", text, low);
    }
    if (w > 0xFFFF) return XErrorMap::getError(w >> 16);
    return QStringLiteral("VEK-ERROR-0");
}

int XError::printStringErrno(const QString& text, int result) {
    // errno is copied first, since later calls may overwrite it.
    const int errorNumber = errno;
    XError error;
    error.setErrno(errorNumber);
    if (text.isEmpty()) {
        logErrorF("$", error.errAsString());
    } else {
        logErrorF("$, errno:$", text, error.errAsString());
    }
    return result;
}

}  // namespace vek
