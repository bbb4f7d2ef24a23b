#pragma once
// A lightweight panel: children laid out by its layout and drawn in their order. The panel
// owns its children and its layout.
#include "vek/plind/lwComponents/Component.h"
#include "vek/plind/lwComponents/Layout.h"

#include <vector>

namespace vek {

class XTokenizer;

namespace LW {

class LayoutHorz;
class LayoutVert;

class VEK_PLIND_EXPORT Panel : public Component {
public:
    Panel();
    ~Panel() override;

    QString toString() const override;
    bool isPanel() const override { return true; }
    bool eatsMouseEvents() const override { return false; }
    void do_layout(const QSize& extra) override;
    QString type() const override;
    QSize prefSize() override;
    void draw(XPainter& painter) override;
    void lw_mouse_action(ComponentEventStack& stack, const LWMouseEvent& event) override;
    void dump(unsigned int indent, bool withQuery) const override;
    Component* from_tok(const QStringRef& token) override;

    // Appends the child and becomes its parent; null ends the process.
    template <class C>
    C* add(C* c) {
        addComponent(c);
        return c;
    }
    // Replaces (and deletes) the current layout; null ends the process.
    Layout* setLayout(Layout* lay);
    LayoutHorz* setLayoutHorz(unsigned int gap, const QMargins& m);
    LayoutVert* setLayoutVert(unsigned int gap, const QMargins& m);
    using Component::setArgs;
    Panel* setArgs(Layout::TypeLayout typeLayout, int gap, const QMargins& m);
    Panel* setArgs(const QMargins& m);
    Panel* setArgs(const QString& name);
    // The layout's gap; no layout ends the process.
    Panel* setDistance(unsigned int gap);
    Layout* layout() const { return layout_; }
    const std::vector<Component*>& children() const { return children_; }

    // Visible children with the grow bit, nested panels' counts included.
    int count_can_grow_width() const;
    int count_can_grow_height() const;

    // "" null, "." this panel, "/..." from the root down; relative queries are refused.
    Component* query(const QString& q);
    Component* fromTokens(const XTokenizer& tokens);
    Component* from_type_name(const QString& typeName, const QString& name) const;
    bool isRoot() const { return parent() == nullptr; }

private:
    void addComponent(Component* c);

    Layout* layout_ = nullptr;
    std::vector<Component*> children_;
};

}  // namespace LW
}  // namespace vek
