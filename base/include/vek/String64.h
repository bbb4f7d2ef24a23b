#pragma once
// A text kept in base64 form (standard alphabet, padding, of its UTF-8 bytes), so that any
// characters survive an attribute unchanged.
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

class VEK_BASE_EXPORT String64 {
public:
    String64() = default;
    String64(const String64&) = default;
    String64& operator=(const String64&) = default;
    virtual ~String64();

    String64& operator=(const QString& plainText);
    void fromString(const QString& plainText);
    QString toString() const;  // the plain text
    const QString& getString64() const { return base64_; }
    void setString64(const QString& base64Text) { base64_ = base64Text; }

    bool operator==(const String64& other) const { return base64_ == other.base64_; }
    bool operator!=(const String64& other) const { return base64_ != other.base64_; }

private:
    QString base64_;
};

}  // namespace vek
