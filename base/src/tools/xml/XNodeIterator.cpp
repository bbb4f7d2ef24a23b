/*
 * Turns an iterator's node and index into a child pointer, null when there is none, and gives
 * collectors an empty default action and a one-line node text.
 */
#include "vek/XNodeIterator.h"

#include "vek/XNode.h"

namespace vek {

XNode* XNodeIterator::operator*() const {
    if (node_ == nullptr) return nullptr;
    if (index_ < 0) return node_->nodeAt(~0u);  // out of range: the DEBUG line and null
    return node_->nodeAt(unsigned(index_));
}

XNodeInfoCollector::~XNodeInfoCollector() = default;

void XNodeInfoCollector::collectXNodeContents() {}

XNodeInfoCollectorStandard::~XNodeInfoCollectorStandard() = default;

QString XNodeInfoCollectorStandard::toString() const {
    return node_ != nullptr ? node_->toStringForQTreeView() : QString();
}

}  // namespace vek
