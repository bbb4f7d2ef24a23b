/*
 * A view of a range inside a QString, kept as pointer, start and length. The characters are not
 * copied, so the string must outlive the view, and later changes to it show through.
 */
#include "vek/XStringRef.h"

#include "vek/inline/Logger_inline.h"

namespace vek {

XStringRef::XStringRef(const QString& s)
    : string_(&s), pos_(0), len_(static_cast<uint32_t>(s.length())) {}

XStringRef::XStringRef(const QString& s, uint32_t pos, uint32_t len)
    : string_(&s), pos_(pos), len_(len) {
    const auto length = static_cast<uint64_t>(s.length());
    // The sum is formed in 64 bits, so a large pos and len cannot wrap round and pass the test. A
    // refused range becomes length 0.
    if (static_cast<uint64_t>(pos) + len > length) {
        logErrorF("XStringRef::XStringRef, ((pos + len) > s.length(), $+$ > $", pos, len, length);
        len_ = 0;
        return;
    }
    // Length 0 asks for the rest of the string: "hello" with pos 2 gives 5 - 2 = 3.
    if (len == 0) len_ = static_cast<uint32_t>(length - pos);
}

XStringRef XStringRef::createInvalidStringRef() {
    // Static because the view keeps its address.
    static const QString empty;
    return XStringRef(empty, 0, 0);
}

QChar XStringRef::charAt(uint32_t i) const {
    // The string may have shrunk since; that is refused like an index past the range.
    if (i >= len_ || static_cast<uint64_t>(pos_) + i >= static_cast<uint64_t>(string_->length())) {
        logErrorF("XStringRef::charAt, pos+index >= size(), $+$ >= $, return QChar()", pos_, i,
                  len_);
        return QChar();
    }
    return string_->at(static_cast<int>(pos_ + i));
}

QString XStringRef::toString() const {
    if (!isValid()) return QString();
    return string_->mid(static_cast<int>(pos_), static_cast<int>(len_));
}

QString XStringRef::toStringInfo() const {
    return xprintF("pos:$, size:$, <<<$>>> original <<<$>>>, size:$", pos_, len_, toString(),
                   *string_, string_->length());
}

}  // namespace vek
