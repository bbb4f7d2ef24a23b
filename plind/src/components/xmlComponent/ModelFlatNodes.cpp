/*
 * Keeps the visible part of an XNode tree as a flat list of heap-allocated lines in display order,
 * so a row number is an index into the list. A line starts collapsed; expanding inserts lines for
 * its direct children right behind it, and collapsing deletes the run of deeper lines that
 * follows. The list owns its lines but not the nodes they point to, so a line pointer kept
 * elsewhere dangles once an ancestor is collapsed or the list is cleared.
 */
#include "vek/ExitHandling.h"
#include "vek/LogLevel.h"
#include "vek/Logger.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/ModelXMLFlatNodes.h"

#include <QStack>

namespace vek {

XMLFlatNode::XMLFlatNode(XNode* n) : node(n) {
    if (n == nullptr)
        nullPointerHandling("plind/src/components/xmlComponent/XTreeImpl", 23, "n == NULL");
    flags.setFlag(COLLAPSED, true);
}

XMLFlatNode::~XMLFlatNode() = default;

ModelXMLFlatNodes::~ModelXMLFlatNodes() { clear(); }

XMLFlatNode* ModelXMLFlatNodes::getAt(int index) const {
    if (index < 0 || index >= size()) {
        logErrorF("ModelFlatNodes::getAt, index problem:$", index);
        return nullptr;
    }
    return lines[size_t(index)];
}

int ModelXMLFlatNodes::indexOf(const XMLFlatNode* line) const {
    if (line == nullptr) {
        logWarningF("ModelFlatNodes::indexOf, fNode == nullptr");
        return -1;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == line) return int(i);
    }
    logWarningF("ModelFlatNodes::indexOf, index == $", -1);
    return -1;
}

// Null is an ordinary answer here: a node below a collapsed ancestor has no line.
XMLFlatNode* ModelXMLFlatNodes::lineOf(const XNode* node) const {
    for (XMLFlatNode* line : lines) {
        if (line->node == node) return line;
    }
    return nullptr;
}

int ModelXMLFlatNodes::indexOfNode(const XNode* node) const {
    const XMLFlatNode* line = lineOf(node);
    return line == nullptr ? -1 : indexOf(line);
}

void ModelXMLFlatNodes::clear() {
    for (XMLFlatNode* line : lines) delete line;
    lines.clear();
}

void ModelXMLFlatNodes::addRoot(XNode* node) {
    if (node == nullptr)
        nullPointerHandling("plind/src/components/xmlComponent/XTreeImpl", 23, "n == NULL");
    lines.push_back(new XMLFlatNode(node));
}

void ModelXMLFlatNodes::expand(XMLFlatNode* line) {
    if (line == nullptr) {
        logErrorF("ModelFlatNodes::expand - fNode == nullptr");
        return;
    }
    if (!line->isCollapsed()) return;
    const int index = indexOf(line);
    if (index < 0) return;
    // Set before the check for children, so a leaf counts as expanded although no line is added.
    line->setCollapsed(false);
    const XNode::Children& kids = line->node->children();
    if (kids.empty()) return;
    // One block insert: a node with many children moves the tail once.
    std::vector<XMLFlatNode*> block;
    block.reserve(kids.size());
    for (XNode* child : kids) block.push_back(new XMLFlatNode(child));
    lines.insert(lines.begin() + index + 1, block.begin(), block.end());
}

void ModelXMLFlatNodes::expand(XNode* node) {
    if (node == nullptr) {
        logErrorF("ModelFlatNodes::expand, nExpand == null");
        return;
    }
    // Ancestors have to be popped first, because a node gets its line only when its parent is
    // expanded.
    QStack<XNode*> path = node->getStackToRoot();
    while (!path.isEmpty()) {
        XMLFlatNode* line = lineOf(path.pop());
        if (line == nullptr) return;
        expand(line);
    }
}

void ModelXMLFlatNodes::collapseAt(int index) {
    XMLFlatNode* line = getAt(index);
    if (line == nullptr) return;
    const unsigned int depth = line->node->getDepth();
    size_t end = size_t(index) + 1;
    while (end < lines.size() && lines[end]->node->getDepth() > depth) ++end;
    // The vector holds raw pointers, so erase alone would leak the lines.
    for (size_t i = size_t(index) + 1; i < end; ++i) delete lines[i];
    lines.erase(lines.begin() + index + 1, lines.begin() + long(end));
    line->setCollapsed(true);
}

void ModelXMLFlatNodes::setSelected(const XNode* node, bool on) {
    if (node == nullptr)
        nullPointerHandling("plind/src/components/xmlComponent/ModelFlatNodes", 159, "n == NULL");
    XMLFlatNode* line = lineOf(node);
    if (line != nullptr) line->setSelected(on);
}

void ModelXMLFlatNodes::setAllSelected(bool on) {
    for (XMLFlatNode* line : lines) line->setSelected(on);
}

}  // namespace vek
