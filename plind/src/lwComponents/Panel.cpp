/*
 * Holds child components, owns them together with a layout, and passes layout, drawing, mouse
 * events and path lookups down the tree. Children's rects are relative to their panel's corner, so
 * each level shifts the painter or the mouse position before it enters a nested panel. A layout
 * must be set before the panel is sized, laid out or given a distance.
 */
#include "vek/plind/lwComponents/Panel.h"

#include "vek/ExitHandling.h"
#include "vek/XTokenizer.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/helper/XPainter.h"

namespace vek {
namespace LW {

namespace {
// Names the place in each null check below; the number beside it tells the checks apart.
const char* const kSource = "plind/src/lwComponents/Panel";
}

Panel::Panel() {
    wBorder = 0;
    colorBackground = Qt::transparent;
}

Panel::~Panel() {
    for (Component* c : children_) delete c;
    delete layout_;
}

QString Panel::toString() const {
    return hasName() ? QStringLiteral("Panel@") + getName() : QStringLiteral("Panel");
}

QString Panel::type() const { return QStringLiteral("Panel"); }

// The panel takes ownership and deletes the child in its destructor, so a component must come from
// new and be added once, to one panel only.
void Panel::addComponent(Component* c) {
    if (c == nullptr) nullPointerHandling(kSource, 12, QStringLiteral("c == NULL"));
    c->setParent(this);
    children_.push_back(c);
}

Layout* Panel::setLayout(Layout* lay) {
    if (lay == nullptr) nullPointerHandling(kSource, 137, QStringLiteral("lay == NULL"));
    // Setting the same layout again must not delete it, since it is stored and used just below.
    if (lay != layout_) delete layout_;
    layout_ = lay;
    // The layout reads children and margins through this back pointer, so one layout cannot serve
    // two panels.
    layout_->panel = this;
    return lay;
}

LayoutHorz* Panel::setLayoutHorz(unsigned int gap, const QMargins& m) {
    margins = m;
    auto* lay = new LayoutHorz(static_cast<int>(gap));
    setLayout(lay);
    return lay;
}

LayoutVert* Panel::setLayoutVert(unsigned int gap, const QMargins& m) {
    margins = m;
    auto* lay = new LayoutVert(static_cast<int>(gap));
    setLayout(lay);
    return lay;
}

Panel* Panel::setArgs(Layout::TypeLayout typeLayout, int gap, const QMargins& m) {
    margins = m;
    const int kind = static_cast<int>(typeLayout);
    if (kind == 0 || kind == 1) {
        setLayout(new LayoutHorz(gap));
    } else {
        // The margins have already changed at this point, while the previous layout stays in
        // place.
        logErrorF("Panel::setArgs, layout <$>  not supported", kind);
    }
    return this;
}

Panel* Panel::setArgs(const QMargins& m) {
    margins = m;
    return this;
}

Panel* Panel::setArgs(const QString& name) {
    setName(name);
    return this;
}

Panel* Panel::setDistance(unsigned int gap) {
    if (layout_ == nullptr) nullPointerHandling(kSource, 356, QStringLiteral("layout == NULL"));
    layout_->distance = static_cast<int>(gap);
    return this;
}

// Counts through all visible nested levels, because ContentPanel divides the free room by this
// total. A growable child beside a fixed panel with two growable ones gives 3. A hidden panel
// hides its whole subtree from the count.
int Panel::count_can_grow_width() const {
    int n = 0;
    for (const Component* c : children_) {
        if (!c->is_visible()) continue;
        if (c->is_can_grow_width()) ++n;
        if (c->isPanel()) n += static_cast<const Panel*>(c)->count_can_grow_width();
    }
    return n;
}

int Panel::count_can_grow_height() const {
    int n = 0;
    for (const Component* c : children_) {
        if (!c->is_visible()) continue;
        if (c->is_can_grow_height()) ++n;
        if (c->isPanel()) n += static_cast<const Panel*>(c)->count_can_grow_height();
    }
    return n;
}

void Panel::do_layout(const QSize& extra) {
    if (layout_ == nullptr) nullPointerHandling(kSource, 195, QStringLiteral("layout == NULL"));
    layout_->do_layout(extra);
}

QSize Panel::prefSize() {
    if (layout_ == nullptr) nullPointerHandling(kSource, 188, QStringLiteral("layout == NULL"));
    return layout_->prefSize();
}

void Panel::draw(XPainter& painter) {
    for (Component* c : children_) {
        if (!c->is_visible()) continue;
        painter.save();
        if (c->isPanel()) {
            // The border is drawn before the shift because rect is in this panel's coordinates.
            // Children that are not panels get no shift, as they draw at their own rect.
            c->drawBorder(painter);
            painter.translate(c->rect.topLeft());
        }
        c->draw(painter);
        painter.restore();
    }
}

void Panel::lw_mouse_action(ComponentEventStack& stack, const LWMouseEvent& event) {
    // Pushed first, so the panel itself is the hit when no child lies under the position.
    stack.push(Component_Event_Pair{this, event});
    if (isDebug()) logDebugF("$@$::lw_mouse_action:$", type(), getName(), event.toString());
    for (Component* c : children_) {
        if (!c->rect.contains(event.localPos)) continue;
        LWMouseEvent childEvent(event);
        // A position of (50, 20) over a child at (40, 10) becomes (10, 10) for that child.
        childEvent.localPos = event.localPos - c->rect.topLeft();
        childEvent.depth = event.depth + 4;
        // The panel is pushed again with the child's event, so it stays the hit if the child
        // pushes nothing.
        stack.push(Component_Event_Pair{this, childEvent});
        c->lw_mouse_action(stack, childEvent);
    }
}

void Panel::dump(unsigned int indent, bool withQuery) const {
    Component::dump(indent, withQuery);
    for (const Component* c : children_) c->dump(indent + 4, withQuery);
}

// Looks at direct children only and returns the first match in the order they were added.
Component* Panel::from_type_name(const QString& typeName, const QString& name) const {
    for (Component* c : children_) {
        if (c->is_type_name(typeName, name)) return c;
    }
    return nullptr;
}

Component* Panel::from_tok(const QStringRef& token) {
    QString typeName;
    QString name;
    splitToken(token, typeName, name);
    return from_type_name(typeName, name);
}

Component* Panel::query(const QString& q) {
    if (isDebug()) logDebugF("Panel::query, query: '$'", q);
    if (q.isEmpty()) return nullptr;
    // "." is the one query answered relative to this panel; paths start at the root.
    if (q == QLatin1String(".")) return this;
    const XTokenizer tokens(q, QStringLiteral("/"), true, false);
    return fromTokens(tokens);
}

Component* Panel::fromTokens(const XTokenizer& tokens) {
    if (tokens.size() == 0 || tokens.tokenAt(0) != QLatin1String("/")) {
        logErrorF("Panel::fromTokens, relative queries actually not supported");
        return nullptr;
    }
    Component* current = root();
    if (current == nullptr) nullPointerHandling(kSource, 269, QStringLiteral("c == NULL"));
    unsigned int i = 1;
    if (i < tokens.size()) {
        // The first name must match the root itself. "/ContentPanel@main/Button@ok" checks the
        // root against "ContentPanel@main" and only then looks for the button among its children.
        if (!current->is_tok(tokens.tokenAt(i))) return nullptr;
        ++i;
    }
    for (; i < tokens.size() && current != nullptr; ++i) {
        const QStringRef& token = tokens.tokenAt(i);
        // The tokenizer also returns the separators, which carry no name to look up.
        if (token == QLatin1String("/")) continue;
        logDebugF(4, "'$'", token.toString());
        // Becomes null when no child matches, which ends the loop and is the result.
        current = current->from_tok(token);
    }
    return current;
}

}  // namespace LW
}  // namespace vek
