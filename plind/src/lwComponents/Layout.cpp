/*
 * Places the visible children of a panel in a row or a column and computes the size they need.
 * prefSize() asks without moving anything, while do_layout() assigns each child's rect relative to
 * the panel's corner. The extra size is the share for one growable component and is passed
 * unchanged to nested panels. Margins belong to the panel, the gap to the layout.
 */
#include "vek/plind/lwComponents/Layout.h"

#include "vek/plind/lwComponents/Panel.h"

#include <algorithm>

namespace vek {
namespace LW {

namespace {

// A nested panel lays out its own children, then takes the extra room of its growable ones.
void growPanel(Component* child, const QSize& extra) {
    // Callers check isPanel() first, which makes this cast valid.
    auto* nested = static_cast<Panel*>(child);
    nested->do_layout(extra);
    const int w = nested->count_can_grow_width();
    const int h = nested->count_can_grow_height();
    // With an extra width of 30 and two growable components inside, the nested panel becomes 60
    // wider.
    if (w > 0) nested->rect.setWidth(nested->rect.width() + w * extra.width());
    if (h > 0) nested->rect.setHeight(nested->rect.height() + h * extra.height());
}

QSize grownPrefSize(Component* child, const QSize& extra) {
    QSize s = child->prefSize();
    if (child->is_can_grow_width()) s.rwidth() += extra.width();
    if (child->is_can_grow_height()) s.rheight() += extra.height();
    return s;
}

}  // namespace

Layout::~Layout() = default;

QSize LayoutHorz::prefSize() {
    // Without a panel the result is an invalid QSize of -1 by -1, not an empty one.
    if (panel == nullptr) return QSize();
    const QMargins m = panel->margins;
    const std::vector<Component*>& children = panel->children();
    int w = m.left() + m.right();
    int h = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!children[i]->is_visible()) continue;
        const QSize s = children[i]->prefSize();
        // Widths add up, while the height is that of the tallest child. Side margins of 5,
        // children 40 and 60 wide and a gap of 4 give 5 + 5 + 40 + 4 + 60 = 114.
        w += s.width();
        if (i + 1 < children.size()) w += distance;
        h = std::max(h, s.height());
    }
    return QSize(w, m.top() + h + m.bottom());
}

void LayoutHorz::do_layout(const QSize& extra) {
    if (panel == nullptr) return;
    int x = panel->margins.left();
    const int y = panel->margins.top();
    for (Component* child : panel->children()) {
        if (!child->is_visible()) continue;
        // The rect must be set before growPanel(), which widens it further.
        child->rect = QRect(QPoint(x, y), grownPrefSize(child, extra));
        if (child->isPanel()) growPanel(child, extra);
        // The room the child finally takes, so a grown nested panel does not overlap the
        // next child.
        x += child->rect.width() + distance;
    }
}

QSize LayoutVert::prefSize() {
    if (panel == nullptr) return QSize();
    const QMargins m = panel->margins;
    const std::vector<Component*>& children = panel->children();
    int w = 0;
    int h = m.top() + m.bottom();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!children[i]->is_visible()) continue;
        const QSize s = children[i]->prefSize();
        h += s.height();
        if (i + 1 < children.size()) h += distance;
        w = std::max(w, s.width());
    }
    return QSize(m.left() + w + m.right(), h);
}

void LayoutVert::do_layout(const QSize& extra) {
    if (panel == nullptr) return;
    const int x = panel->margins.left();
    int y = panel->margins.top();
    for (Component* child : panel->children()) {
        if (!child->is_visible()) continue;
        // With a top margin of 2, a gap of 3 and children 20 high, the first starts at 2 and the
        // second at 25. If the second grows by 10, a third starts at 58.
        child->rect = QRect(QPoint(x, y), grownPrefSize(child, extra));
        if (child->isPanel()) growPanel(child, extra);
        y += child->rect.height() + distance;
    }
}

}  // namespace LW
}  // namespace vek
