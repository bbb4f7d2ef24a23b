/*
 * A tab widget whose pages are meant to be XPanel objects. It turns Qt's tab signals into listener
 * lists, converts between page index and panel, and steps through the tabs in a circle. Panels are
 * added through addPanel() or createIconPanel() and belong to the tab widget from then on. Events
 * go to the propagation base first.
 */
#include "vek/plind/XTabWidget.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XPanel.h"

#include <QIcon>

namespace vek {

XTabWidget::XTabWidget() : XEventPropagation<XTabWidget>(this) {
    // Index listeners run first. The panel listeners follow only if the page is an XPanel, so they
    // are skipped for index -1, which Qt sends when the last tab has gone.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        listenerCurrentChanged.fire(index);
        if (XPanel* panel = panelFromIndex(index)) listenerCurrentPanel.fire(panel);
    });
    connect(this, &QTabWidget::tabBarClicked, this,
            [this](int index) { listenerTabBarClicked.fire(index); });
    connect(this, &QTabWidget::tabBarDoubleClicked, this,
            [this](int index) { listenerTabBarDoubleClicked.fire(index); });
    // This only reports the click on the close button; the tab stays until a listener removes it.
    connect(this, &QTabWidget::tabCloseRequested, this,
            [this](int index) { listenerTabCloseRequested.fire(index); });
}

XTabWidget::~XTabWidget() = default;

// The tab widget takes ownership; the same pointer comes back so the call can be chained.
XPanel* XTabWidget::addPanel(const QString& title, XPanel* panel) {
    if (panel == nullptr) nullPointerHandling("XTabWidget", 102, QStringLiteral("panel == NULL"));
    addTab(panel, title);
    return panel;
}

XPanel* XTabWidget::createPanel(const QString& title, Qt::Orientation orientation) {
    return addPanel(title, new XPanel(orientation));
}

// Adds the tab directly, since addPanel() has no way to pass an icon.
XPanel* XTabWidget::createIconPanel(const QString& iconPath, const QString& title,
                                    Qt::Orientation orientation) {
    auto* panel = new XPanel(orientation);
    addTab(panel, QIcon(iconPath), title);
    return panel;
}

// The panel must already be a page here; this does not add it.
void XTabWidget::activate_panel(XPanel* panel) {
    if (panel == nullptr) nullPointerHandling("XTabWidget", 110, QStringLiteral("pan == NULL"));
    setCurrentWidget(panel);
}

// Compares page pointers one by one; -1 means that the panel is not a page of this widget.
int XTabWidget::indexFromPanel(const XPanel* panel) const {
    if (panel == nullptr) nullPointerHandling("XTabWidget", 118, QStringLiteral("pan == NULL"));
    for (int i = 0; i < count(); ++i) {
        if (widget(i) == panel) return i;
    }
    return -1;
}

// A panel that is not a page is logged and otherwise ignored.
void XTabWidget::enable_panel(XPanel* panel, bool enabled) {
    if (panel == nullptr) nullPointerHandling("XTabWidget", 152, QStringLiteral("pan == NULL"));
    const int index = indexFromPanel(panel);
    if (index < 0) {
        logDebugF("XTabWidget::enable_panel, pan not found !");
        return;
    }
    setTabEnabled(index, enabled);
}

// Null, with an error logged, for an index out of range and for a page that is no XPanel.
XPanel* XTabWidget::panelFromIndex(int index) const {
    auto* panel = qobject_cast<XPanel*>(widget(index));
    if (panel == nullptr) logErrorF("XTabWidget::panelFromIndex, index:$, pan == nullptr", index);
    return panel;
}

// Wraps at the end: with 3 tabs, index 2 leads to 0. Without tabs the current index is -1 and
// nothing happens.
void XTabWidget::nextTab() {
    const int c = currentIndex();
    if (c == -1) return;
    setCurrentIndex(c + 1 < count() ? c + 1 : 0);
}

// Wraps at the start: with 3 tabs, index 0 leads to 2.
void XTabWidget::prevTab() {
    const int c = currentIndex();
    if (c == -1) return;
    setCurrentIndex(c - 1 < 0 ? count() - 1 : c - 1);
}

XTabWidget* XTabWidget::set_args(XGrowable growable) {
    logDebugF("XTabWidget::set_args");
    if (growable == GROWABLE) {
        logDebugF(4, "XTabWidget::set_args, YES");
        setGrowablePolicy(this);
    } else {
        logDebugF(4, "XTabWidget::set_args, NO");
    }
    return this;
}

bool XTabWidget::event(QEvent* event) {
    if (propagateEvent(event)) return true;
    return QTabWidget::event(event);
}

}  // namespace vek
