/*
 * Turns an XML node tree into a flat model of rows, and the row count taken from that model is
 * what the scrolling base class sees. Mouse handling works on row indices: a position is converted
 * to an index, which double click and drop then take as their argument. Results leave through
 * listeners and callbacks that carry node pointers. The root and the selection are raw pointers
 * into the caller's tree, so the nodes must outlive their use here.
 */
#pragma once
// A painted list of the visible lines of an XML node tree, inside a scroll pane: selection,
// expand and collapse, hover, middle click and an internal drag-and-drop callback. It never
// owns the tree it shows; the owner calls showXMLNode again after changing the tree's shape.
#include "vek/XAtomic.h"
#include "vek/XEventListener.h"
#include "vek/XNode.h"
#include "vek/plind/BasicScrollChild.h"
#include "vek/plind/ModelXMLFlatNodes.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XRendererLine.h"
#include "vek/plind/XSelectionEvent.h"

#include <QStack>

#include <functional>
#include <vector>

namespace vek {

struct XMLTreeConfig;
class XMouseEvent;
class XNodeInfoCollector;

using XNodeSelectionEvent = XSelectionEvent<XNode*>;

// "Selection 2 Nodes {item@x, leaf}"
VEK_PLIND_EXPORT QString xNodeSelectionAsString(const XNodeSelectionEvent& event);

class VEK_PLIND_EXPORT XMLTreeComponent : public BasicScrollChild {
public:
    using SelectionCallback = std::function<void(const XNodeSelectionEvent&)>;
    using NodeCallback = std::function<void(XNode*)>;
    using DragDropCallback = std::function<void(XNode* target, XNode* dragged)>;
    using DropAllowed = std::function<bool(const XNode*, const XNode*)>;

    XMLTreeComponent();
    ~XMLTreeComponent() override;

    void showXMLNode(XNode* node);
    XNode* rootNode() const { return root; }
    // Asks the flat model, not the root pointer, so it tells whether there are rows to show.
    bool hasContents() const { return model.size() > 0; }
    bool hasNode(const XNode* node) const;
    bool containsNodeRecursive(const XNode* node) const;
    void expand(XNode* node, bool open);
    void collapseRoot();
    void select(XNode* node, bool selected, bool fire);
    void selectAll(bool selected, bool fire);
    void clearSelection();
    // Returns a copy of the list, so a caller can loop over it while changing the selection. The
    // nodes themselves are not copied.
    std::vector<XNode*> getSelection() const { return selection; }
    XNode* getSelectedNode() const;
    void fireSelection(const QMouseEvent* event);
    void moveNode(XNode* node, STACKING direction);
    void scrollTo(XNode* node);
    void saveSelectedNode(XNode* node);
    void restoreSelectedNode();

    // With owns false the caller must keep the configuration alive for as long as the tree points
    // at it.
    void setCfg(XMLTreeConfig* config, bool owns);
    void configFromXML(XNode* node);
    XMLTreeConfig* cfg() const { return config; }
    ModelXMLFlatNodes& getModel() { return model; }
    void setFont(const QFont& font);
    int get_line_height() const;
    void setRendererLine(XRendererLine* r);
    XRendererLine* getXRendererLine() const { return renderer; }
    void setIconRenderer(XRendererLine::IconRenderer r);
    void setIconMapper(IconMapper* mapper);
    IconMapper* getIconMapper() const;
    void setXNodeInfoCollector(XNodeInfoCollector* c) { infoCollector = c; }
    XNodeInfoCollector* getXNodeInfoCollector() const { return infoCollector; }
    // The callback gets the target first and the dragged node second. Both have the same type, so
    // the compiler won't notice a swap.
    void setDragDropCallback(DragDropCallback callback) { dragDropCallback = std::move(callback); }
    void setFDropAllowed(DropAllowed f) { fDropAllowed = std::move(f); }
    DropAllowed getFDropAllowed() const { return fDropAllowed; }
    void setInternalDragDropAllowed(bool on) { internalDragDropAllowed = on; }
    bool isInternalDragDropAllowed() const { return internalDragDropAllowed; }

    // Counts visible rows, not nodes: a collapsed node with five children adds one row, not six.
    int getRows() const override { return model.size(); }
    // A fixed width, independent of the text length and depth of the rows.
    int getColumns() const override { return 1000; }
    unsigned int getLinesPerClientRect() const override;

    XEventListener<SelectionCallback> listenerMouseOver;
    XEventListener<SelectionCallback> listenerSelection;
    XEventListener<SelectionCallback> listenerSelectControl;
    XEventListener<NodeCallback> listenerShown;
    XEventListener<NodeCallback> listenerMiddleClick;
    bool debugPaint = false;
    XAtomic<bool> multiSelect{true};

protected:
    void paintEvent(QPaintEvent* event) override;
    void collapse(XNode* node);
    int indexFromMouse(QPoint p);
    void doubleClick(int index, bool control);
    void dropInternal(int index);
    void updateScrollDimension();

private:
    int pitch() const;
    int fontPx() const;
    void refresh();
    void onPress(const XMouseEvent& e);
    void onMiddlePress(const XMouseEvent& e);
    void onRelease(const XMouseEvent& e);
    void onMove(const XMouseEvent& e);
    void onDrag(const XMouseEvent& e);
    void clearMouseOver();

    bool internalDragDropAllowed = true;
    ModelXMLFlatNodes model;
    XRendererLine* renderer;
    // Like the drop target below, a raw pointer to a row object, null when there is none. It must
    // be reset before that row is destroyed.
    XMLFlatNode* mouseOverLine = nullptr;
    XMLFlatNode* dropTargetLine = nullptr;
    XNodeInfoCollector* infoCollector;
    DragDropCallback dragDropCallback;
    DropAllowed fDropAllowed;
    // Holds plain node pointers, so a node has to leave this list before it is deleted.
    std::vector<XNode*> selection;
    XNode* root = nullptr;
    XMLTreeConfig* config = nullptr;
    bool ownsCfg = true;
    // Keeps integers instead of node pointers, so its entries can't dangle when nodes are deleted.
    QStack<int> savedPosition;
};

}  // namespace vek
