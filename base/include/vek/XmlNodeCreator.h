#pragma once
// The node factory the XML parser asks for every tag; derived factories return their own node
// classes for the tags they know and plain nodes otherwise. A factory never returns null.
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

class XNode;

class VEK_BASE_EXPORT XmlNodeCreator {
public:
    XmlNodeCreator() = default;
    virtual ~XmlNodeCreator();
    // A new node owned by the caller, its type set to the given tag.
    virtual XNode* create(const QString& type) const;
    virtual void show(unsigned int indent) const;  // toString at DEBUG
    virtual QString toString() const;
};

}  // namespace vek
