#pragma once
// Base of enumerations that keep their value as the integer attribute "value" of a child node
// named after the enumeration.
#include "vek/plind/PlindExport.h"

#include <QString>

#include <functional>

namespace vek {

class XNode;

struct VEK_PLIND_EXPORT BaseEnum {
    BaseEnum() = default;
    BaseEnum(const BaseEnum&) = default;
    BaseEnum(BaseEnum&&) = default;
    BaseEnum& operator=(const BaseEnum&) = default;
    BaseEnum& operator=(BaseEnum&&) = default;
    virtual ~BaseEnum();

    // Node type of the child that holds the value.
    virtual QString enumName() = 0;
    virtual int value() const = 0;
    virtual int minimum() = 0;
    virtual int maximum() = 0;
    // Open to derived enumerations; nothing here calls it.
    virtual void reserved() = 0;
    virtual void setValue(int v) = 0;
    virtual QString valueName(int v) = 0;

    // Reads "value" of the child (created when missing), clamped to minimum..maximum.
    void fromXNode(XNode* nParent);
    void toXNode(XNode* nParent) const;
    // valueName of every value from minimum to maximum.
    void iterateStrings(std::function<void(QString)> fn);
};

}  // namespace vek
