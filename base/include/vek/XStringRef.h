#pragma once
// A range of characters in a string that outlives the reference (word under the mouse, ...).
#include "vek/BaseExport.h"

#include <QChar>
#include <QString>
#include <cstdint>

namespace vek {

class VEK_BASE_EXPORT XStringRef {
public:
    explicit XStringRef(const QString& s);
    // len 0 reaches to the end; a range past the end logs an ERROR and gives an invalid reference.
    XStringRef(const QString& s, uint32_t pos, uint32_t len);

    // A reference to one shared empty string.
    static XStringRef createInvalidStringRef();

    bool isValid() const { return len_ > 0; }
    explicit operator bool() const { return isValid(); }
    void setInvalid() { len_ = 0; }

    uint32_t posBegin() const { return pos_; }
    uint32_t posEnd() const { return pos_ + len_ - 1u; }
    uint32_t size() const { return len_; }

    QChar charAt(uint32_t i) const;
    QChar operator[](uint32_t i) const { return charAt(i); }

    QString toString() const;
    QString toStringInfo() const;

private:
    const QString* string_;
    uint32_t pos_;
    uint32_t len_;
};

}  // namespace vek
