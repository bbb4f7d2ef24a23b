#include "vek/String64.h"

#include "Base64Text.h"

namespace vek {

String64::~String64() = default;

String64& String64::operator=(const QString& plainText) {
    fromString(plainText);
    return *this;
}

void String64::fromString(const QString& plainText) { base64_ = encodeBase64Text(plainText); }

QString String64::toString() const { return decodeBase64Text(base64_); }

}  // namespace vek
