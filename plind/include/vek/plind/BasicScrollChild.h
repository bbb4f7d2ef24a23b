#pragma once
// A painted child of a scroll pane: it declares its scroll extent in units of its own (lines,
// pixels) and paints the part of its content that the pane's positions select.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XWidget2D.h"

namespace vek {

class XScrollPane;

class VEK_PLIND_EXPORT BasicScrollChild : public XWidget2D {
public:
    BasicScrollChild();
    ~BasicScrollChild() override;
    BasicScrollChild(const BasicScrollChild&) = delete;
    BasicScrollChild& operator=(const BasicScrollChild&) = delete;

    // Vertical and horizontal extent; the pane's maxima are these minus 1.
    virtual int getRows() const = 0;
    virtual int getColumns() const = 0;
    // Units visible at once (a page).
    virtual unsigned int getLinesPerClientRect() const;
    // Null until a pane adopts the child.
    virtual XScrollPane* getScrollPane();
    // The pane's positions; 0 with a warning without pane.
    virtual int getPosH() const;
    virtual int getPosV() const;

private:
    friend class XScrollPane;
    XScrollPane* scrollPane = nullptr;
};

}  // namespace vek
