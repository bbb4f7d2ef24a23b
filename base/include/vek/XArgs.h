#pragma once
// An attribute record filled from one text of keys, each written "--name" and followed by its
// value; a key given alone has the value "NIX". Blanks inside quotes stay in the value.
#include "vek/BaseExport.h"
#include "vek/XRecord.h"

#include <QString>

namespace vek {

struct VEK_BASE_EXPORT XArgs : public XRecord {
    XArgs();
    XArgs(const XArgs& other);
    XArgs& operator=(const XArgs& other);
    ~XArgs() override;

    using XRecord::fromString;
    // Adds the keys and values of the text; nothing is removed first.
    void fromString(const QString& text);
    // The key's value, or an empty text when the record has no such key.
    QString operator[](const QString& key) const;
    explicit operator bool() const { return hasAttributes(); }
    void setKeyOnly(const QString& key);
    // The text with "$(NAME)" replaced by this record's value of NAME; unknown names stay.
    QString replacedEnvironment(const QString& text) const;
    void show(unsigned int indent) const;
    QString toString() const override;  // "XArgs"
};

}  // namespace vek
