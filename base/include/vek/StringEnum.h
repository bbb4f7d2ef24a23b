#pragma once
// A choice among named entries held as one text: an optional selected index, then the
// entries, all separated by "," ("1,red,green,blue" selects green).
#include "vek/BaseExport.h"

#include <QString>

#include <vector>

class QStringList;

namespace vek {

class VEK_BASE_EXPORT StringEnum {
public:
    StringEnum() = default;
    explicit StringEnum(const QString& text) : text_(text) {}
    explicit StringEnum(const QStringList& entries);  // joined with ",", no index
    StringEnum(const StringEnum&) = default;
    StringEnum& operator=(const StringEnum&) = default;
    virtual ~StringEnum();

    virtual bool isEnumString(const QString& text) const { return enumStr() == text; }
    virtual void show(unsigned int indent) const;
    // The selected index: the first piece when it begins with a digit (0 when it is not a
    // whole integer), else -1.
    virtual int index() const;
    // The selected entry, empty when the index is out of range.
    virtual QString enumStr() const;
    // Rewrites the index piece; a text without one keeps having none. Negative: no change.
    virtual void setIndex(int i);

    void fromString(const QString& text) { text_ = text; }
    QString toString() const { return text_; }
    // The entries, trimmed, without the index piece.
    std::vector<QString> getVectorStrings() const;

private:
    QString text_;
};

}  // namespace vek
