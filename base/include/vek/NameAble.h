#pragma once
// Base of objects that carry a name (windows, colours, materials, type supporters, ...).
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

class VEK_BASE_EXPORT NameAble {
public:
    NameAble(const char* name = nullptr);
    NameAble(const QString& name);
    NameAble(const NameAble& other) = default;
    NameAble& operator=(const NameAble& other) = default;
    virtual ~NameAble();

    virtual QString toString() const;
    virtual QString vekType() const;

    const QString& getName() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    bool hasName() const { return !name_.isEmpty(); }
    bool isName(const QString& name) const { return name_ == name; }

private:
    QString name_;
};

}  // namespace vek
