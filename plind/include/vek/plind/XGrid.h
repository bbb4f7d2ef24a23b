#pragma once
// The background grid of a 2-D view, drawn in world coordinates.
#include "vek/plind/PlindExport.h"

namespace vek {

class XPainter;

class VEK_PLIND_EXPORT XGrid {
public:
    XGrid() = default;
    virtual ~XGrid();
    XGrid(const XGrid&) = default;
    XGrid& operator=(const XGrid&) = default;

    virtual void draw(XPainter& painter) = 0;

    bool is_enabled() const { return enabled; }
    void set_enabled(bool on) { enabled = on; }

protected:
    bool enabled = true;
};

// Black lines every spacing units out to extent in both directions, thick axes.
class VEK_PLIND_EXPORT XBasicGrid : public XGrid {
public:
    explicit XBasicGrid(double spacing = 100, double extent = 3000);
    ~XBasicGrid() override;

    // Nothing when disabled; a spacing that is not positive leaves only the axes.
    void draw(XPainter& painter) override;

    double spacing;
    double extent;
};

}  // namespace vek
