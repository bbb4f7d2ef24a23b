/*
 * Keeps a text in Base64 form: assignment and fromString encode it, and toString decodes it again
 * on each call.
 */
#include "vek/String64.h"

#include "vek/Base64.h"

namespace vek {

String64::~String64() = default;

String64& String64::operator=(const QString& plainText) {
    fromString(plainText);
    return *this;
}

void String64::fromString(const QString& plainText) { base64_ = base64_encode(plainText); }

QString String64::toString() const { return base64_decode(base64_); }

}  // namespace vek
