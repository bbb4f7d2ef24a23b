#pragma once
// The visible lines of an expanded node tree, in drawing order: one line per shown node, the
// tree itself is never copied. GUI thread only.
#include "vek/AtomicBits.h"
#include "vek/plind/PlindExport.h"

#include <vector>

namespace vek {

class XNode;

// The line state handed to icon renderers: the line's flag word.
using FLAT_NODE_STATE = unsigned int;

class VEK_PLIND_EXPORT XMLFlatNode {
public:
    static constexpr unsigned int COLLAPSED = 0x02;
    static constexpr unsigned int MOUSE_OVER = 0x04;
    static constexpr unsigned int DROP_TARGET = 0x08;
    static constexpr unsigned int SELECTED = 0x10;

    // A new collapsed line; a null node is a broken invariant and ends the process.
    explicit XMLFlatNode(XNode* n);
    virtual ~XMLFlatNode();
    XMLFlatNode(const XMLFlatNode&) = delete;
    XMLFlatNode& operator=(const XMLFlatNode&) = delete;

    virtual bool isCollapsed() const { return flags.isFlag(COLLAPSED); }
    virtual void setCollapsed(bool on) { flags.setFlag(COLLAPSED, on); }
    virtual bool isMouseOver() const { return flags.isFlag(MOUSE_OVER); }
    virtual bool isDropTarget() const { return flags.isFlag(DROP_TARGET); }
    virtual void setDropTarget(bool on) { flags.setFlag(DROP_TARGET, on); }
    virtual void setMouseOver(bool on) { flags.setFlag(MOUSE_OVER, on); }
    virtual bool isSelected() const { return flags.isFlag(SELECTED); }
    virtual void setSelected(bool on) { flags.setFlag(SELECTED, on); }

    XNode* node;
    AtomicBits flags;
};

class VEK_PLIND_EXPORT ModelXMLFlatNodes {
public:
    ModelXMLFlatNodes() = default;
    virtual ~ModelXMLFlatNodes();
    ModelXMLFlatNodes(const ModelXMLFlatNodes&) = delete;
    ModelXMLFlatNodes& operator=(const ModelXMLFlatNodes&) = delete;

    int size() const { return int(lines.size()); }
    // Null (and an ERROR line) outside 0 to size - 1.
    XMLFlatNode* getAt(int index) const;
    int indexOf(const XMLFlatNode* line) const;
    XMLFlatNode* lineOf(const XNode* node) const;
    int indexOfNode(const XNode* node) const;
    void clear();
    void addRoot(XNode* node);
    // Shows the children of a collapsed line, each as a collapsed line right after it.
    void expand(XMLFlatNode* line);
    // Opens every line on the path from the root down to the node, the node included.
    void expand(XNode* node);
    // Removes the visible descendants of the line at the index and marks it collapsed.
    void collapseAt(int index);
    void setSelected(const XNode* node, bool on);
    void setAllSelected(bool on);

private:
    std::vector<XMLFlatNode*> lines;
};

}  // namespace vek
