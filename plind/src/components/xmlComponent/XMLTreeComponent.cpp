/*
 * Shows an XNode tree as a scrollable list of lines and turns mouse input into selection,
 * expanding, and drag and drop. showXMLNode installs the root; painting then hands each visible
 * line to the renderer, and indexFromMouse maps a pointer position back to a line with the same
 * pitch and scroll position. Selection lives in two places: flags on the model's lines, which
 * fireSelection reads, and the node list, which getSelectedNode and dropInternal read. The hover
 * and drop pointers refer to lines owned by the model, so they have to be reset before those lines
 * are deleted.
 */
#include "vek/plind/XMLTreeComponent.h"

#include "vek/ExitHandling.h"
#include "vek/LogLevel.h"
#include "vek/Logger.h"
#include "vek/XNodeIterator.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XMLTreeConfig.h"
#include "vek/plind/XScrollPane.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XEnterEvent.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/event/XResizeEvent.h"

#include <QApplication>
#include <QClipboard>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace vek {

namespace {

const char* const SOURCE = "plind/src/components/xmlComponent/XMLTreeComponent";

}  // namespace

// A node of type Line named a and an unnamed one of type View give "Selection 2 Nodes {Line@a,
// View}".
QString xNodeSelectionAsString(const XNodeSelectionEvent& event) {
    QStringList entries;
    for (const XNode* n : event.nodes) {
        const QString name = n->getName();
        entries << (name.isEmpty() ? n->getType() : n->getType() + "@" + name);
    }
    return QStringLiteral("Selection %1 Nodes {%2}")
        .arg(event.nodes.size())
        .arg(entries.join(", "));
}

XMLTreeComponent::XMLTreeComponent()
    : renderer(new XRendererLine(this)),
      infoCollector(&XNodeInfoCollectorStandard::collectorStandard) {
    QWidget::setFont(XTools::getMonoFont(14));
    // The middle button has its own path, which leaves the selection as it is; left and right both
    // select.
    listenerMousePress += [this](const XMouseEvent& e) {
        if (e.isMiddleButton(true))
            onMiddlePress(e);
        else if (e.isLeftButton(true) || e.isRightButton(true))
            onPress(e);
    };
    listenerMouseRelease += [this](const XMouseEvent& e) { onRelease(e); };
    listenerMouseDoubleClick += [this](const XMouseEvent& e) {
        const int index = indexFromMouse(e.pos());
        // doubleClick itself tests only the upper bound, so a position above the first line has to
        // be stopped here.
        if (index >= 0 && index < model.size()) doubleClick(index, e.isControl());
    };
    listenerMouseMove += [this](const XMouseEvent& e) { onMove(e); };
    listenerMouseDrag += [this](const XMouseEvent& e) { onDrag(e); };
    listenerWheel += [this](const XWheelEvent& e) {
        const Qt::KeyboardModifiers mods = e.event()->modifiers();
        // This is an exact match, so Shift or Alt alone does nothing, while Control works together
        // with other modifiers.
        if (mods == Qt::NoModifier) {
            if (XScrollPane* pane = getScrollPane()) pane->scrollRelative(e.isNegative() ? 1 : -1);
        } else if (mods.testFlag(Qt::ControlModifier)) {
            // The font stays within 5 to 65 pixels.
            int s = XTools::fontSize(this, 12);
            if (e.delta() > 0 && s <= 64) ++s;
            if (e.delta() < 0 && s >= 6) --s;
            setFont(XTools::getMonoFont(s));
            // The line height follows the font size, so the scroll range has to be computed again
            // as well as the picture.
            refresh();
        }
    };
    listenerEnterLeave += [this](const XEnterEvent& e) {
        if (e.isEnteredComponent()) return;
        clearMouseOver();
        updateWidget2D();
    };
    listenerResize += [this](const XResizeEvent&) { updateScrollDimension(); };
}

// The renderer is owned in every case, the configuration only when ownsCfg says so. The displayed
// nodes are not deleted here and must be released by whoever holds the tree.
XMLTreeComponent::~XMLTreeComponent() {
    const bool debug = XTools::isDebug();
    if (debug) logDebugF("XTreeComponent::~XTreeComponent");
    delete renderer;
    if (ownsCfg && config != nullptr) {
        if (debug) logDebugF("XTreeComponent::~XTreeComponent, _cfg");
        delete config;
    }
}

int XMLTreeComponent::fontPx() const {
    return XTools::fontSize(const_cast<XMLTreeComponent*>(this), 14);
}

int XMLTreeComponent::get_line_height() const { return fontPx() + 4; }

// Distance from the top of one line to the top of the next: a 14 pixel font with lineDist 2 gives
// 14 + 4 + 2 = 20. Painting, hit testing and the line count all use it and have to agree. It is
// also a divisor, so lineDist must keep it above zero.
int XMLTreeComponent::pitch() const {
    return get_line_height() + (config != nullptr ? config->lineDist : 0);
}

void XMLTreeComponent::updateScrollDimension() {
    if (XScrollPane* pane = getScrollPane()) pane->updateScrollDimension();
}

// The scroll range comes first, because painting starts at the scroll position.
void XMLTreeComponent::refresh() {
    updateScrollDimension();
    updateWidget2D();
}

// Writes to the line it forgets, so call it while that line still exists, that is before the model
// removes lines.
void XMLTreeComponent::clearMouseOver() {
    if (mouseOverLine != nullptr) mouseOverLine->setMouseOver(false);
    mouseOverLine = nullptr;
}

unsigned int XMLTreeComponent::getLinesPerClientRect() const {
    if (renderer == nullptr) {
        logErrorF("XTreeComponent::getLinesPerClientRect, !XRendererLine");
        return 30;
    }
    const int top = config != nullptr ? config->borderTop : 0;
    const int bottom = config != nullptr ? config->borderBottom : 0;
    // The added 1 covers a line cut off at the lower edge: height 100 without borders and pitch 18
    // give 5 + 1 = 6. The maximum below keeps the result at 1 when the borders take up more than
    // the height.
    const int lines = (height() - bottom - top) / pitch() + 1;
    return unsigned(std::max(lines, 1));
}

// The result is not limited to existing lines, so callers check the range. With scroll position
// 10, borderTop 4 and pitch 18, y = 45 gives 10 + 41 / 18 = 12. The division rounds towards zero,
// so a point less than one pitch above the first line still counts as that line. The component has
// to sit in a scroll pane.
int XMLTreeComponent::indexFromMouse(QPoint p) {
    XScrollPane* pane = getScrollPane();
    if (pane == nullptr) nullPointerHandling(SOURCE, 739, "scrollPane == NULL");
    const int top = config != nullptr ? config->borderTop : 0;
    return pane->getPosV() + (p.y() - top) / pitch();
}

void XMLTreeComponent::paintEvent(QPaintEvent* event) {
    if (debugPaint) {
        logDebugF("XTreeComponent::paintEvent - flag Debug");
        return;
    }
    if (config == nullptr) return;
    QPainter painter(this);
    const QRect r = event->rect().adjusted(0, 0, -1, -1);
    painter.setFont(font());
    painter.fillRect(r, config->bg);
    if (model.size() > 0) {
        const XMLTreeConfig& c = *config;
        // The clip keeps the borders free of lines that are scrolled sideways or cut off at the
        // bottom.
        painter.setClipRect(QRect(r.x() + c.borderLeft, r.y() + c.borderTop,
                                  r.width() - c.borderRight - c.borderLeft,
                                  r.height() - c.borderBottom - c.borderTop));
        painter.setPen(c.vg);
        const int first = getPosV();
        const int last = std::min(model.size(), first + int(getLinesPerClientRect()));
        const int x = c.borderLeft - getPosH();
        int y = c.borderTop;
        const QPoint mouse = getCurrentMousePos();
        // i is the index in the whole model, not the row on screen, while y starts at the top
        // border whatever the scroll position is.
        for (int i = std::max(first, 0); i < last; ++i) {
            const QRect line(x, y, r.width() - c.borderRight - c.borderLeft, get_line_height());
            renderer->drawLine(painter, r, line, mouse, i > 0 ? 1 : 0, i);
            y += pitch();
        }
    }
    // While a line is the drop target, a faint red, alpha 20 of 255, lies over the painted area.
    if (dropTargetLine != nullptr) painter.fillRect(r, QColor(255, 0, 0, 20));
}

void XMLTreeComponent::showXMLNode(XNode* node) {
    root = node;
    // Both pointers are dropped before clear deletes the lines they refer to. A null node leaves
    // an empty view and fires no event.
    mouseOverLine = nullptr;
    dropTargetLine = nullptr;
    model.clear();
    selection.clear();
    if (node != nullptr) model.addRoot(node);
    refresh();
    if (node != nullptr) listenerShown.fire(node);
}

bool XMLTreeComponent::hasNode(const XNode* node) const {
    if (node == nullptr) {
        logWarningF("XTreeComponent::hasNode, nSel == nullptr");
        return false;
    }
    if (root == nullptr) {
        logWarningF("XTreeComponent::hasNode, nRoot == nullptr");
        return false;
    }
    // Compares the top of the node's tree with the shown root, so a node hidden below a collapsed
    // line counts too.
    return node->root() == root;
}

bool XMLTreeComponent::containsNodeRecursive(const XNode* node) const {
    if (node == nullptr || root == nullptr) return false;
    return root->containsNodeRecursive(node);
}

// Opening works along the path from the root, so the node may still be hidden; closing needs a
// node that has a line.
void XMLTreeComponent::expand(XNode* node, bool open) {
    clearMouseOver();
    if (open)
        model.expand(node);
    else
        collapse(node);
    refresh();
}

void XMLTreeComponent::collapse(XNode* node) {
    if (node == nullptr) nullPointerHandling(SOURCE, 423, "n == NULL");
    clearMouseOver();
    const int index = model.indexOfNode(node);
    if (index < 0) {
        logWarningF("XTreeComponent::collapse, n not found");
        return;
    }
    // doubleClick toggles, so a line that is already collapsed would be opened by the call below.
    if (model.getAt(index)->isCollapsed()) {
        logWarningF("XTreeComponent::collapse, n already collapsed");
        return;
    }
    doubleClick(index, false);
}

void XMLTreeComponent::collapseRoot() {
    if (root != nullptr) collapse(root);
}

void XMLTreeComponent::doubleClick(int index, bool control) {
    if (index >= model.size()) {
        logErrorF("XTreeComponent::doubleClick, index:$ ?", index);
        return;
    }
    XMLFlatNode* line = model.getAt(index);
    if (line == nullptr || line->node == nullptr) nullPointerHandling(SOURCE, 502, "fNode == NULL");
    if (control) {
        model.setAllSelected(false);
        updateWidget2D();
        selection.clear();
        line->setSelected(true);
        listenerSelectControl.fire(XNodeSelectionEvent(this, nullptr, {line->node}));
        return;
    }
    // Without children there is nothing to toggle, and the view needs no repaint.
    if (!line->node->hasChildren()) return;
    if (line->isCollapsed()) {
        model.expand(line);
    } else {
        // Hover and drop pointers may point at lines that go now.
        clearMouseOver();
        dropTargetLine = nullptr;
        model.collapseAt(index);
    }
    refresh();
}

// The flag can be set only on a shown line, but the node list takes the node even when it is
// hidden. The search keeps a node from being listed twice.
void XMLTreeComponent::select(XNode* node, bool selected, bool fire) {
    if (node == nullptr) nullPointerHandling(SOURCE, 593, "n == NULL");
    model.setSelected(node, selected);
    updateWidget2D();
    logTestF("XTreeComponent::select");
    const auto it = std::find(selection.begin(), selection.end(), node);
    if (selected && it == selection.end()) selection.push_back(node);
    if (!selected && it != selection.end()) selection.erase(it);
    if (fire) fireSelection(nullptr);
}

void XMLTreeComponent::selectAll(bool selected, bool fire) {
    model.setAllSelected(selected);
    updateWidget2D();
    // The event is built from the line flags set above, so it does not depend on the node list
    // refilled below.
    if (fire) fireSelection(nullptr);
    selection.clear();
    if (selected) {
        for (int i = 0; i < model.size(); ++i) selection.push_back(model.getAt(i)->node);
    }
}

void XMLTreeComponent::clearSelection() {
    logDebugF("XTreeComponent::clearSelection");
    selection.clear();
}

// Gives null both for an empty selection and for several nodes, so callers can't tell these apart.
XNode* XMLTreeComponent::getSelectedNode() const {
    return selection.size() == 1 ? selection.front() : nullptr;
}

// Collects nodes in display order, not in the order they were selected. Nodes without a line are
// left out, even if the node list still holds them.
void XMLTreeComponent::fireSelection(const QMouseEvent* event) {
    std::vector<XNode*> nodes;
    for (int i = 0; i < model.size(); ++i) {
        const XMLFlatNode* line = model.getAt(i);
        if (line->isSelected()) nodes.push_back(line->node);
    }
    listenerSelection.fire(XNodeSelectionEvent(this, event, std::move(nodes)));
}

void XMLTreeComponent::onPress(const XMouseEvent& e) {
    if (model.size() == 0) return;
    const int index = indexFromMouse(e.pos());
    if (index < 0) return;
    // A press below the last line clears the selection, and listeners get an event with no nodes.
    if (index >= model.size()) {
        model.setAllSelected(false);
        selection.clear();
    } else {
        XMLFlatNode* line = model.getAt(index);
        XNode* n = line->node;
        // With multi-selection switched off, Control is ignored and the pressed line becomes the
        // only selected one.
        if (!e.isControl() || !multiSelect.get()) {
            model.setAllSelected(false);
            line->setSelected(true);
            selection.assign(1, n);
        } else if (e.isShift()) {
            // Control with Shift only copies the node's query and logs it; the selection stays the
            // same, though the event below is fired again.
            const QString query = n->getQuery();
            QApplication::clipboard()->setText(query);
            logInfoF("Copied to clipboard: '$'", query);
            char address[32];
            std::snprintf(address, sizeof address, "%p", static_cast<void*>(n));
            logInfoF("Address of selected XNode: $", QString::fromLatin1(address));
        } else {
            // Control alone toggles the line, and the flag and the node list are changed together.
            const bool on = !line->isSelected();
            line->setSelected(on);
            const auto it = std::find(selection.begin(), selection.end(), n);
            if (on && it == selection.end()) selection.push_back(n);
            if (!on && it != selection.end()) selection.erase(it);
        }
    }
    updateWidget2D();
    fireSelection(e.event());
}

void XMLTreeComponent::onMiddlePress(const XMouseEvent& e) {
    const int index = indexFromMouse(e.pos());
    if (index >= model.size()) {
        logWarningF("index:$ out of range:0-$", index, model.size() - 1);
        return;
    }
    const XMLFlatNode* line = model.getAt(index);  // logs a negative index
    if (line != nullptr && line->node != nullptr) listenerMiddleClick.fire(line->node);
}

void XMLTreeComponent::onMove(const XMouseEvent& e) {
    const int index = indexFromMouse(e.pos());
    if (index < 0 || index >= model.size()) return;
    XMLFlatNode* line = model.getAt(index);
    // Movement within the same line ends here, so listeners hear about a line once on entry and
    // not for each pixel.
    if (line == mouseOverLine) return;
    clearMouseOver();
    line->setMouseOver(true);
    mouseOverLine = line;
    updateWidget2D();
    listenerMouseOver.fire(XNodeSelectionEvent(this, e.event(), {line->node}));
}

void XMLTreeComponent::onDrag(const XMouseEvent& e) {
    const int index = indexFromMouse(e.pos());
    if (index < 0 || index >= model.size()) return;
    XMLFlatNode* line = model.getAt(index);
    // Only a change of line moves the mark and repaints; the old target loses its flag before the
    // new one gets it.
    if (line == dropTargetLine) return;
    if (dropTargetLine != nullptr) dropTargetLine->setDropTarget(false);
    line->setDropTarget(true);
    dropTargetLine = line;
    updateWidget2D();
}

void XMLTreeComponent::onRelease(const XMouseEvent& e) {
    // The marks are removed before dropInternal, because its callback may change the tree or the
    // lines.
    clearMouseOver();
    if (dropTargetLine != nullptr) {
        dropTargetLine->setDropTarget(false);
        dropTargetLine = nullptr;
        updateWidget2D();
    }
    const int index = indexFromMouse(e.pos());
    if (index >= 0 && index < model.size()) dropInternal(index);
}

// Moves nothing itself: the callback gets the target node first and the dragged node second. It is
// called only when exactly one node is selected, since that node counts as the dragged one.
void XMLTreeComponent::dropInternal(int index) {
    if (selection.size() != 1) {
        logDebugF("XTreeComponent::dropInternal, index:$, vSelection.size() == $", index,
                  int(selection.size()));
        return;
    }
    const XMLFlatNode* line = model.getAt(index);
    if (line == nullptr || line->node == nullptr)
        nullPointerHandling(SOURCE, 1042, "fNode == NULL");
    XNode* dragged = selection.front();
    // A plain click also ends here, as press and release hit the same line and the press has just
    // selected it.
    if (line->node == dragged) return;
    if (dragDropCallback) dragDropCallback(line->node, dragged);
}

void XMLTreeComponent::moveNode(XNode* node, STACKING direction) {
    if (node == nullptr) {
        logWarningF("XTreeComponent::moveNode, nSel == nullptr");
        return;
    }
    if (!hasNode(node)) {
        logWarningF("XTreeComponent::moveNode, nSel not within this object");
        return;
    }
    // The root has no siblings to change places with, so it can't be moved.
    XNode* parentNode = node->parent();
    if (parentNode == nullptr) {
        logWarningF("XTreeComponent::moveNode, nParent == nullptr");
        return;
    }
    parentNode->moveWithinStack(node, direction);
    clearMouseOver();
    // The lines below the root hold the old order: rebuild them.
    if (!model.getAt(0)->isCollapsed()) collapse(root);
    refresh();
    clearMouseOver();
    // Opens the path to the parent again, with new lines in the new child order. Other branches
    // that were open before stay closed.
    model.expand(parentNode);
    refresh();
    // The old lines took their flags with them, so the moved node is marked again and reported to
    // listeners.
    select(node, true, true);
    updateWidget2D();
}

// Scrolls only if the line is out of view: at position 10 with six lines per view, index 12 stays
// put while 16 becomes the new position. A node without a line is ignored.
void XMLTreeComponent::scrollTo(XNode* node) {
    if (node == nullptr) nullPointerHandling(SOURCE, 448, "n == NULL");
    const int index = model.indexOfNode(node);
    if (index < 0) return;
    updateWidget2D();
    const int pos = getPosV();
    if (index < pos || index >= std::min(model.size(), pos + int(getLinesPerClientRect()))) {
        if (XScrollPane* pane = getScrollPane()) pane->scrollToPosV(index);
    }
}

void XMLTreeComponent::saveSelectedNode(XNode* node) {
    if (root == nullptr) return;
    // Cleared before the node is looked up, so with nothing selected a later restore does nothing
    // instead of using an old position.
    savedPosition.clear();
    if (node == nullptr) node = getSelectedNode();
    if (node == nullptr) return;
    node->getNodePosition(savedPosition);
}

void XMLTreeComponent::restoreSelectedNode() {
    if (root == nullptr || savedPosition.isEmpty()) return;
    // Working on a copy keeps the saved position for another restore. It is a path and not a
    // pointer, so it can be resolved in a different tree that showXMLNode has installed meanwhile.
    QStack<int> path = savedPosition;
    XNode* node = root->nodeFromStackPos(path);
    if (node == nullptr) return;
    clearMouseOver();
    // The path has to be open before select, which can mark only a node that has a line.
    model.expand(node);
    refresh();
    select(node, true, true);
}

// The previous configuration is deleted only if it was owned and a different one replaces it. The
// new one is not drawn until the next repaint.
void XMLTreeComponent::setCfg(XMLTreeConfig* c, bool owns) {
    if (c != nullptr && ownsCfg && config != nullptr && config != c) delete config;
    config = c;
    ownsCfg = owns;
}

// With a null node the component gets a configuration holding just its constructor's values.
void XMLTreeComponent::configFromXML(XNode* node) {
    auto* c = new XMLTreeConfig();
    if (node != nullptr) c->fromXML(node);
    setCfg(c, true);
}

void XMLTreeComponent::setFont(const QFont& f) {
    if (XTools::isDebug()) logDebugF("XMLTreeComponent::setFont");
    QWidget::setFont(f);
}

// Takes ownership of the renderer. Passing the current one again is allowed and deletes nothing.
void XMLTreeComponent::setRendererLine(XRendererLine* r) {
    if (r == nullptr) nullPointerHandling(SOURCE, 921, "r == NULL");
    if (r != renderer) delete renderer;
    renderer = r;
}

// Reaches only the present renderer. setRendererLine copies nothing over, so set the icon renderer
// and mapper after replacing it.
void XMLTreeComponent::setIconRenderer(XRendererLine::IconRenderer r) {
    if (renderer != nullptr) renderer->setIconRenderer(std::move(r));
}

void XMLTreeComponent::setIconMapper(IconMapper* mapper) {
    if (renderer != nullptr) renderer->setIconMapper(mapper);
}

IconMapper* XMLTreeComponent::getIconMapper() const {
    return renderer != nullptr ? renderer->getIconMapper() : nullptr;
}

}  // namespace vek
