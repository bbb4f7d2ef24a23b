#pragma once
// Scrolls one painted child with two bars of its own. The child is not moved: it keeps the
// size of the visible area and paints what the bars' positions select, in its own units.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XPanel.h"

#include <QString>

class QScrollBar;

namespace vek {

class BasicScrollChild;
class XLabel;

// Vertical targets of XScrollPane::scrollToPos.
enum SCROLL_POS : int {
    SCROLL_TOP = 0,
    SCROLL_BOTTOM = 1,
    SCROLL_LAST_HALF_PAGE = 2,  // the last half page in view
    SCROLL_LAST_PAGE = 3,       // the last page in view
};

class VEK_PLIND_EXPORT XScrollPane : public XPanel {
public:
    // Adopts the child (it then belongs to the pane); null ends the process.
    explicit XScrollPane(BasicScrollChild* sChild);
    ~XScrollPane() override;

    int getPosH() const;
    int getPosV() const;
    // The bar clamps the new value to its range.
    void scrollRelative(int delta);
    // Both values when both lie in their ranges (bounds included), else nothing.
    void scrollToPos(int posH, int posV);
    void scrollToPos(SCROLL_POS kind);
    void scrollToPosH(int index);
    void scrollToPosV(int index);
    // The argument is not used.
    int scroll_page_step_v(int unused) const;
    void set_scroll_page_step_v(int step);

    void showScrollBarVertical(bool show);
    // The corner label goes with the horizontal bar.
    void showScrollBarHorizontal(bool show);
    bool isScrollBarVerticalVisible() const;
    bool isScrollBarHorizontalVisible() const;
    void setCheckScrollBarVisibilty(bool on) { checkScrollBarVisibility = on; }
    bool isCheckScrollBarVisibilty() const { return checkScrollBarVisibility; }

    // Ranges 0 .. extent - 1 from the child; a negative maximum reaches the bar unchanged.
    virtual void updateScrollDimension();

    // "XScrollPane"
    QString toString() const override;

protected:
    QScrollBar* scrollBarV = nullptr;
    QScrollBar* scrollBarH = nullptr;
    XLabel* labelCorner = nullptr;
    XPanel* pan1 = nullptr;
    XPanel* pan2 = nullptr;
    bool checkScrollBarVisibility = false;
    BasicScrollChild* scrollChild = nullptr;

private:
    void repaintChild();
};

}  // namespace vek
