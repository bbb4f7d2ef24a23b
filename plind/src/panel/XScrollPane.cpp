/*
 * Shows a BasicScrollChild with a vertical bar beside it and a horizontal bar below, and uses the
 * bar values as the scroll position, counted in rows and columns. A moved bar and the scroll
 * methods both end in the child's updateWidget2D, and getPosH and getPosV give the position. The
 * bar ranges follow the child's row and column counts only when updateScrollDimension runs, so it
 * has to run again after those counts change.
 */
#include "vek/plind/XScrollPane.h"

#include "vek/ExitHandling.h"
#include "vek/Platform.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/BasicScrollChild.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XTools.h"

#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <typeinfo>

namespace vek {

namespace {
const char* const kSource = "plind/src/panel/XScrollPane";

// Callers compute in 64 bits and narrow here, so sums near the limits of int saturate instead of
// overflowing.
int clampToInt(long long value) { return int(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

bool inRange(const QScrollBar* bar, int value) {
    return value >= bar->minimum() && value <= bar->maximum();
}
}  // namespace

XScrollPane::XScrollPane(BasicScrollChild* sChild) : XPanel(Qt::Vertical) {
    if (sChild == nullptr) nullPointerHandling(kSource, 17, QStringLiteral("sChild == NULL"));
    if (XTools::isDebug()) {
        logDebugF("XScrollPane::XScrollPane, sChild: '$'",
                  deMangle(typeid(*sChild).name()) + QLatin1Char(' ') + sChild->objectName());
    }
    setSpacing(0);
    setMargins(0, 0, 0, 0);
    setBackground(Qt::blue);

    pan1 = createPanelHorizontal(true);
    pan1->setObjectName(QStringLiteral("pan1_of_XScrollPane"));
    pan1->setSpacing(0);
    pan1->setMargins(0, 0, 0, 0);
    pan1->add(sChild, true);
    scrollBarV = pan1->add(new QScrollBar(Qt::Vertical), false);
    scrollBarV->setObjectName(QStringLiteral("scrollBarV_of_pan1"));

    pan2 = createPanelHorizontal(false);
    pan2->setObjectName(QStringLiteral("pan2_of_XScrollPane"));
    pan2->setMargins(0, 0, 0, 0);
    pan2->setSpacing(0);
    scrollBarH = pan2->add(new QScrollBar(Qt::Horizontal), true);
    labelCorner = pan2->createLabel(QString(), false);
    // The fixed 15 pixels keep the horizontal bar from running on beneath the vertical one.
    labelCorner->setMinimumWidth(15);
    labelCorner->setMaximumWidth(15);

    // A provisional range, replaced by updateScrollDimension below. It is set before the
    // connections exist, so it does not reach the child.
    for (QScrollBar* bar : {scrollBarV, scrollBarH}) {
        bar->setMaximum(1000);
        bar->setValue(0);
        bar->setMinimum(0);
    }

    // Both directions are linked before the signals are connected and before
    // updateScrollDimension, which reads scrollChild and can change a bar value.
    scrollChild = sChild;
    sChild->scrollPane = this;
    // Qt emits sliderMoved during a drag even when tracking is off, while valueChanged also covers
    // keys, wheel and setValue.
    for (QScrollBar* bar : {scrollBarV, scrollBarH}) {
        // The child is the context: the connections end with it.
        connect(bar, &QScrollBar::sliderMoved, sChild, [sChild](int) { sChild->updateWidget2D(); });
        connect(bar, &QScrollBar::valueChanged, sChild,
                [sChild](int) { sChild->updateWidget2D(); });
    }
    updateScrollDimension();

    const QColor lightGrey(Qt::lightGray);
    pan1->setBackground(lightGrey);
    pan2->setBackground(lightGrey);
}

XScrollPane::~XScrollPane() = default;

int XScrollPane::getPosH() const { return scrollBarH->value(); }

int XScrollPane::getPosV() const { return scrollBarV->value(); }

void XScrollPane::repaintChild() { scrollChild->updateWidget2D(); }

void XScrollPane::scrollRelative(int delta) {
    // The bar limits the result to its range: from value 5 a delta of -10 gives -5, which ends at
    // 0 if the minimum is 0.
    scrollBarV->setValue(clampToInt((long long)scrollBarV->value() + delta));
    repaintChild();
}

void XScrollPane::scrollToPos(int posH, int posV) {
    // Both positions are checked before either bar moves, so a bad one leaves the view where it
    // was.
    if (!inRange(scrollBarV, posV) || !inRange(scrollBarH, posH)) return;
    scrollBarH->setValue(posH);
    scrollBarV->setValue(posV);
    repaintChild();
}

// With a maximum of 99 and 20 lines per page, the top is 0, the last half page 99 - 10 = 89, the
// last page 99 + 2 - 20 = 81 and the bottom 99.
void XScrollPane::scrollToPos(SCROLL_POS kind) {
    const long long m = scrollBarV->maximum();
    const long long lines = scrollChild->getLinesPerClientRect();
    long long target = m;
    switch (kind) {
    case SCROLL_TOP: target = 0; break;
    case SCROLL_BOTTOM: target = m; break;
    case SCROLL_LAST_HALF_PAGE: target = m - lines / 2; break;
    case SCROLL_LAST_PAGE: target = m + 2 - lines; break;
    default: target = m; break;
    }
    // The page can be larger than the content: a maximum of 9 with 20 lines gives 9 + 2 - 20 = -9,
    // and the view goes to the top.
    if (kind != SCROLL_TOP && target < 0) {
        scrollBarV->setValue(0);
        repaintChild();
        return;
    }
    // A page of one line would make SCROLL_LAST_PAGE aim at the maximum plus 1; the minimum holds
    // it at the last row.
    scrollBarV->setValue(clampToInt(std::min(target, m)));
    repaintChild();
}

// An index outside the range moves nothing and is logged only in debug mode; scrollToPosV follows
// the same rule.
void XScrollPane::scrollToPosH(int index) {
    if (inRange(scrollBarH, index)) {
        scrollBarH->setValue(index);
        repaintChild();
    } else if (XTools::isDebug()) {
        logWarningF("XScrollPane::scrollToPosH - index: [$] out of bounds [$ - $]", index,
                    scrollBarH->minimum(), scrollBarH->maximum());
    }
}

void XScrollPane::scrollToPosV(int index) {
    if (inRange(scrollBarV, index)) {
        scrollBarV->setValue(index);
        repaintChild();
    } else if (XTools::isDebug()) {
        logDebugF("XScrollPane::scrollToPosV - index: [$] out of bounds [$ - $]", index,
                  scrollBarV->minimum(), scrollBarV->maximum());
    }
}

int XScrollPane::scroll_page_step_v(int) const { return scrollBarV->pageStep(); }

void XScrollPane::set_scroll_page_step_v(int step) { scrollBarV->setPageStep(step); }

void XScrollPane::showScrollBarVertical(bool show) {
    scrollBarV->setVisible(show);
    logDebugF("XScrollPane::showScrollBarVertical, flag:$",
              show ? QStringLiteral("true") : QStringLiteral("false"));
}

void XScrollPane::showScrollBarHorizontal(bool show) {
    scrollBarH->setVisible(show);
    // The corner label only fills the space next to the horizontal bar, so it comes and goes with
    // it.
    labelCorner->setVisible(show);
}

// isHidden tells whether the bar itself was hidden. isVisible would also be false while the window
// is not yet shown.
bool XScrollPane::isScrollBarVerticalVisible() const { return !scrollBarV->isHidden(); }

bool XScrollPane::isScrollBarHorizontalVisible() const { return !scrollBarH->isHidden(); }

void XScrollPane::updateScrollDimension() {
    scrollBarV->setMinimum(0);
    scrollBarH->setMinimum(0);
    // The maximum is the last index, so 100 rows give 0 to 99. Widening comes before the
    // subtraction.
    scrollBarV->setMaximum(clampToInt((long long)scrollChild->getRows() - 1));
    scrollBarH->setMaximum(clampToInt((long long)scrollChild->getColumns() - 1));
}

QString XScrollPane::toString() const { return QStringLiteral("XScrollPane"); }

}  // namespace vek
