#pragma once
// Draws one line of the XML tree: background by line state, expand sign, icon through a
// replaceable icon renderer, an optional highlighter and the node's text.
#include "vek/plind/ModelXMLFlatNodes.h"
#include "vek/plind/PlindExport.h"

#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QPainter;

namespace vek {

class XMLTreeComponent;
class XNode;

// 0 for the document's first line, 1 for the others.
using LinePos = int;

struct VEK_PLIND_EXPORT HighLighter {
    virtual ~HighLighter();
    virtual void highlight(QPainter& painter, const QString& text, const QRect& lineRect) = 0;
};

struct VEK_PLIND_EXPORT IconMapper {
    virtual ~IconMapper();
    // A null icon: the node has no mapped icon.
    virtual QIcon iconFor(const XNode* node) = 0;
};

class VEK_PLIND_EXPORT XRendererLine {
public:
    using IconRenderer = std::function<void(QPainter& painter, FLAT_NODE_STATE state,
                                            const XNode* node, const QIcon& icon, QPoint p)>;

    explicit XRendererLine(XMLTreeComponent* tree);
    virtual ~XRendererLine();
    XRendererLine(const XRendererLine&) = delete;
    XRendererLine& operator=(const XRendererLine&) = delete;

    virtual void drawLine(QPainter& painter, const QRect& viewRect, const QRect& lineRect,
                          QPoint mouse, LinePos linePos, int index);

    // An empty callable draws no icons (and the text starts where the icon would).
    void setIconRenderer(IconRenderer r) { iconRenderer = std::move(r); }
    void setHighLighter(HighLighter* h) { highLighter = h; }
    HighLighter* getHighLighter() const { return highLighter; }
    void setIconMapper(IconMapper* m) { iconMapper = m; }
    IconMapper* getIconMapper() const { return iconMapper; }

    // The 16 x 16 icon, with a red cross for a disabled and a blue one for a hidden node.
    static void drawIconDefault(QPainter& painter, FLAT_NODE_STATE state, const XNode* node,
                                const QIcon& icon, QPoint p);

private:
    XMLTreeComponent* component;
    IconRenderer iconRenderer;
    HighLighter* highLighter = nullptr;
    IconMapper* iconMapper = nullptr;
};

}  // namespace vek
