/*
 * Creates heap-allocated XNode objects tagged with a requested type string; create() hands back a
 * raw pointer and keeps no reference to the node.
 */
#include "vek/XmlNodeCreator.h"

#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

XmlNodeCreator::~XmlNodeCreator() = default;

XNode* XmlNodeCreator::create(const QString& type) const {
    auto* node = new XNode;
    node->setType(type);
    return node;
}

void XmlNodeCreator::show(unsigned int indent) const { logDebugF(indent, toString()); }

QString XmlNodeCreator::toString() const { return QStringLiteral("XmlNodeCreator"); }

}  // namespace vek
