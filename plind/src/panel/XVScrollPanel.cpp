/*
 * Puts a panel into an XScrollArea and reports through listenerViewChanged when the visible part
 * may have changed, after scrolling as well as after a resize. Jumps to either end are requested
 * by the flags lastElementVisible and firstElementVisible, which are carried out at the next range
 * change of the vertical bar.
 */
#include "vek/plind/XVScrollPanel.h"

#include "vek/plind/XScrollArea.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XResizeEvent.h"

#include <QPointer>
#include <QRegion>
#include <QScrollBar>

namespace vek {

XVScrollPanel::XVScrollPanel(XPanel* panel) : XPanel(Qt::Vertical) {
    scrollArea = new XScrollArea();
    scrollArea->setWidgetResizable(true);
    setMargins(0, 0, 0, 0);
    add(scrollArea, true);
    // Qt's setWidget takes ownership, so a panel passed in belongs to the scroll area from then
    // on.
    panChildren = panel != nullptr ? panel : new XPanel(Qt::Vertical);
    scrollArea->setWidget(panChildren);

    QScrollBar* bar = scrollArea->verticalScrollBar();
    // The new maximum is known only once the layout has taken in the content, so the jump waits
    // for this signal. Each flag is cleared first and so works once. If both are set, the start
    // wins because it comes second.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int minimum, int maximum) {
        if (lastElementVisible) {
            lastElementVisible = false;
            bar->setValue(maximum);
        }
        if (firstElementVisible) {
            firstElementVisible = false;
            bar->setValue(minimum);
        }
    });
    listenerResize += [this](const XResizeEvent&) {
        // Always 50 ms later; the panel may be gone by then.
        QPointer<XPanel> guard(this);
        XTools::run_in_gui_thread(
            [guard] {
                if (guard) static_cast<XVScrollPanel*>(guard.data())->listenerViewChanged.fire();
            },
            50);
    };
    scrollArea->listenerScrolled += [this] { listenerViewChanged.fire(); };
}

XVScrollPanel::~XVScrollPanel() = default;

void XVScrollPanel::setBetweenEvents(unsigned int ms) { scrollArea->setBetweenEvents(ms); }

unsigned int XVScrollPanel::betweenEvents() const { return scrollArea->betweenEvents(); }

// The search goes through all levels, so nested children and the area's own viewport are included.
// A widget scrolled fully out of view has an empty region.
std::vector<QWidget*> XVScrollPanel::get_visible_components() {
    std::vector<QWidget*> visible;
    for (QWidget* widget : scrollArea->findChildren<QWidget*>()) {
        if (!widget->visibleRegion().isEmpty()) visible.push_back(widget);
    }
    return visible;
}

XVScrollPanel* XVScrollPanel::set_args(XGrowable growable) {
    if (growable == GROWABLE) setGrowablePolicy(this);
    return this;
}

void XVScrollPanel::set_no_frame_scroll_area() { scrollArea->setFrameShape(QFrame::NoFrame); }

QString XVScrollPanel::toString() const { return QStringLiteral("XVScrollPanel"); }

}  // namespace vek
