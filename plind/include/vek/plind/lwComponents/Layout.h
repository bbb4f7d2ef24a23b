#pragma once
// Layouts of a lightweight panel: children in a row or a column at their preferred sizes, the
// growable ones sharing the extra room.
#include "vek/plind/PlindExport.h"

#include <QSize>

namespace vek {
namespace LW {

class Panel;

class VEK_PLIND_EXPORT Layout {
public:
    // Panel::setArgs takes 0 and 1 for a row; other values are refused.
    enum TypeLayout : int { HORZ = 0 };

    explicit Layout(int gap = 10) : distance(gap) {}
    virtual ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    virtual QSize prefSize() = 0;
    virtual void do_layout(const QSize& extra) = 0;

    Panel* panel = nullptr;
    int distance;  // gap between neighbouring children
};

class VEK_PLIND_EXPORT LayoutHorz : public Layout {
public:
    using Layout::Layout;
    QSize prefSize() override;
    void do_layout(const QSize& extra) override;
};

class VEK_PLIND_EXPORT LayoutVert : public Layout {
public:
    using Layout::Layout;
    QSize prefSize() override;
    void do_layout(const QSize& extra) override;
};

}  // namespace LW
}  // namespace vek
