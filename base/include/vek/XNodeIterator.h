#pragma once
// Index walk over a node's children, and the producers of a node's display text (the label of
// a line in the XML tree views).
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

class XNode;

class VEK_BASE_EXPORT XNodeIterator {
public:
    XNodeIterator(const XNode* node, int index) : index_(index), node_(node) {}
    // The child at the index; null (and a DEBUG line) outside the children.
    XNode* operator*() const;
    XNodeIterator& operator++() {
        ++index_;
        return *this;
    }
    // Compares the indexes only.
    bool operator!=(const XNodeIterator& other) const { return index_ != other.index_; }
    int index() const { return index_; }

private:
    int index_;
    const XNode* node_;
};

class VEK_BASE_EXPORT XNodeInfoCollector {
public:
    XNodeInfoCollector() = default;
    virtual ~XNodeInfoCollector();
    virtual void collectXNodeContents();  // nothing here
    virtual QString toString() const = 0;
    virtual void setNode(const XNode* node) = 0;
};

// The text is the node's toStringForQTreeView.
class VEK_BASE_EXPORT XNodeInfoCollectorStandard : public XNodeInfoCollector {
public:
    XNodeInfoCollectorStandard() = default;
    ~XNodeInfoCollectorStandard() override;
    QString toString() const override;  // empty without a node
    void setNode(const XNode* node) override { node_ = node; }

    static XNodeInfoCollectorStandard collectorStandard;

private:
    const XNode* node_ = nullptr;
};

}  // namespace vek
