/*
 * Extends the Qt splitter with helpers for adding and swapping children, a remembered divider
 * position and layout storage in an XNode tree. A divider move passes through one connection,
 * which stores the position and then tells the listeners. stateToNode() and nodeToState() are a
 * pair: both address a child node by type "XSplitter" and the same name, and a stored state is
 * checked in full before Qt may apply it. The hierarchy walk goes down through nested splitters
 * and panels and hands each widget it meets to a callback.
 */
#include "vek/plind/XSplitter.h"

#include "vek/ExitHandling.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XTools.h"

#include <QDataStream>
#include <QList>

namespace vek {

XSplitter::XSplitter(bool horizontal) : QSplitter(horizontal ? Qt::Horizontal : Qt::Vertical) {
    // moveSplitter() emits this signal too, so moveDevider() ends here just as a drag by the user
    // does. The position is stored before the listeners fire, so a listener that reads it gets the
    // new value.
    connect(this, &QSplitter::splitterMoved, this, [this](int position, int index) {
        _deviderPos = position;
        listenerSplitterMoved.fire(position, index);
    });
}

XSplitter::~XSplitter() = default;

// The splitter becomes the parent of the widget and so owns it. The result is the splitter itself,
// not the widget that was added.
QWidget* XSplitter::add_widget(QWidget* widget) {
    addWidget(widget);
    return this;
}

// The new panel goes behind the children already present and belongs to the splitter; the returned
// pointer is only for filling it.
XPanel* XSplitter::createPanelHorizontal() {
    auto* panel = new XPanel(false);
    addWidget(panel);
    return panel;
}

XPanel* XSplitter::createPanelVertical() {
    auto* panel = new XPanel(true);
    addWidget(panel);
    return panel;
}

// The result has no parent yet, so the caller must place it in one or delete it.
XSplitter* XSplitter::createSplitter(bool horizontal) { return new XSplitter(horizontal); }

// Swaps a direct child in place; a widget nested deeper is not found and gives false with an error
// logged.
bool XSplitter::replace(QWidget* widgetOld, QWidget* widget) {
    if (widgetOld == nullptr) {
        nullPointerHandling("XSplitter", 117, QStringLiteral("widgetOld == NULL"));
    }
    if (widget == nullptr) nullPointerHandling("XSplitter", 118, QStringLiteral("widget == NULL"));
    const int i = indexOf(widgetOld);
    // Qt takes ownership of the new widget and hands back the old one without a parent. That
    // pointer is dropped here, so the caller must still hold widgetOld and dispose of it. Null
    // means that nothing was replaced, for example because the new widget already is a child.
    if (i >= 0) return replaceWidget(i, widget) != nullptr;
    logErrorF("XSplitter::replace, widgetOld not within XSplitter");
    return false;
}

QWidget* XSplitter::widget_first() const { return count() > 0 ? widget(0) : nullptr; }

QWidget* XSplitter::widget_second() const { return count() > 1 ? widget(1) : nullptr; }

// Meant for a splitter with two children: it compares w with the first and the second one. Any
// other widget, also a third child, is logged next to both and ends the application with code 3.
QWidget* XSplitter::widget_the_other(QWidget* w) const {
    if (w == nullptr) nullPointerHandling("XSplitter", 132, QStringLiteral("widget == NULL"));
    if (w == widget_first()) {
        QWidget* other = widget_second();
        if (other == nullptr) {
            nullPointerHandling("XSplitter", 137, QStringLiteral("widgetOther == NULL"));
        }
        return other;
    }
    if (w == widget_second()) {
        QWidget* other = widget_first();
        if (other == nullptr) {
            nullPointerHandling("XSplitter", 143, QStringLiteral("widgetOther == NULL"));
        }
        return other;
    }
    logDebugF(4, "widget1:$", XTools::widgetInfo(widget_first()));
    logDebugF(4, "widget2:$", XTools::widgetInfo(widget_second()));
    logDebugF(4, "widget :$", XTools::widgetInfo(w));
    exitApp(QStringLiteral("XSplitter::widget_the_other, WRONG PLACE HERE"), 3);
}

// Only GROWABLE touches the size policy; with another value the present policy stays.
XSplitter* XSplitter::set_args(Qt::Orientation orientation, XGrowable growable) {
    setOrientation(orientation);
    if (growable == GROWABLE) setGrowablePolicy(this);
    return this;
}

// The index counts handles, not widgets: handle 1 lies between widget 0 and widget 1. Qt shifts
// the position into the range that the children's size limits permit.
void XSplitter::moveDevider(int position, int index) { moveSplitter(position, index); }

// The node is found or created by name, so saving again under the same name replaces the earlier
// state.
void XSplitter::stateToNode(XNode* node, const QString& name) const {
    if (node == nullptr) return;
    XNode* child = node->getCreateNode(QStringLiteral("XSplitter"), name);
    if (child == nullptr) return;
    child->setQByteArray(QStringLiteral("splitState"), saveState());
}

namespace {

// The toolkit applies a damaged state field by field (a truncated one leaves a handle width of
// 0 and an invalid orientation), so the whole state is read once before it is handed over.
bool isUsableState(const QByteArray& state) {
    QDataStream stream(state);
    // Pins the encoding, so that the list and the numbers are read the same way whichever Qt
    // version runs.
    stream.setVersion(QDataStream::Qt_5_0);
    qint32 marker = 0;
    qint32 version = 0;
    stream >> marker >> version;
    // An empty or too short array fails here already, because reading past the end changes the
    // stream's status.
    if (stream.status() != QDataStream::Ok || marker != 0xff || version < 0 || version > 1) {
        return false;
    }
    QList<int> sizes;
    bool collapsible = false;
    qint32 handleWidth = 0;
    bool opaque = false;
    qint32 orientation = 0;
    stream >> sizes >> collapsible >> handleWidth >> opaque >> orientation;
    // Version 1 carries one more bool at the end; reading it from a version 0 state would run past
    // the end and reject a good state.
    if (version >= 1) {
        bool opaqueSet = false;
        stream >> opaqueSet;
    }
    // Catches a state cut off after its header. Fields that could not be read hold defaults, so
    // the values are judged only after this test.
    if (stream.status() != QDataStream::Ok) return false;
    for (int size : sizes) {
        if (size < 0) return false;
    }
    // A handle width of -1 stands for the style's width.
    return handleWidth >= -1 && (orientation == Qt::Horizontal || orientation == Qt::Vertical);
}

}  // namespace

// False means that no usable state was found or that Qt refused it. The check runs first, so a
// damaged state never reaches restoreState() and the present layout stays.
bool XSplitter::nodeToState(const XNode* node, const QString& name) {
    if (node == nullptr) return false;
    const XNode* child = node->query(QStringLiteral("XSplitter@") + name);
    if (child == nullptr) return false;
    const QByteArray state = child->getQByteArray(QStringLiteral("splitState"));
    return isUsableState(state) && restoreState(state);
}

void XSplitter::walkWidgetHierarchy(unsigned int depth,
                                    std::function<bool(QWidget*, unsigned int)> fn,
                                    unsigned int maxDepth) {
    // The level maxDepth itself is not visited: starting at 0 with maxDepth 2, fn sees depths 0
    // and 1. The test is for equality, so start with a depth not above maxDepth.
    if (depth == maxDepth) {
        logDebugF("XSplitter::walkWidgetHierarchy, depth == maxDepth, $ == $", depth, maxDepth);
        return;
    }
    for (int i = 0; i < count(); ++i) {
        QWidget* w = widget(i);
        // fn sees a widget before its children do; true ends the loop at this level without going
        // into that widget.
        if (fn(w, depth)) return;
        // Only panels and splitters are entered; other widgets count as leaves.
        if (auto* panel = qobject_cast<XPanel*>(w)) {
            panel->walkWidgetHierarchy(depth + 1, fn, maxDepth);
        } else if (auto* splitter = qobject_cast<XSplitter*>(w)) {
            splitter->walkWidgetHierarchy(depth + 1, fn, maxDepth);
        }
    }
}

QString XSplitter::toString() const {
    return QStringLiteral("XSplitter, ") + QString::number(count()) + QStringLiteral(" widgets");
}

}  // namespace vek
