#pragma once
// A tab widget whose pages are panels; reports tab changes by index and by panel.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XGrowable.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QTabWidget>

#include <functional>

namespace vek {

class XPanel;

class VEK_PLIND_EXPORT XTabWidget : public QTabWidget, public XEventPropagation<XTabWidget> {
    Q_OBJECT
public:
    XTabWidget();
    ~XTabWidget() override;

    XPanel* addPanel(const QString& title, XPanel* panel);
    XPanel* createPanel(const QString& title, Qt::Orientation orientation);
    XPanel* createIconPanel(const QString& iconPath, const QString& title,
                            Qt::Orientation orientation);
    void activate_panel(XPanel* panel);
    // A panel that is no page of this widget is logged and changes nothing.
    void enable_panel(XPanel* panel, bool enabled);
    int indexFromPanel(const XPanel* panel) const;
    // Null (logged) when the page is missing or no panel.
    XPanel* panelFromIndex(int index) const;
    // Cyclic; nothing without tabs.
    void nextTab();
    void prevTab();
    XTabWidget* set_args(XGrowable growable);

    XEventListener<std::function<void(int)>> listenerCurrentChanged;
    XEventListener<std::function<void(int)>> listenerTabBarClicked;
    XEventListener<std::function<void(int)>> listenerTabBarDoubleClicked;
    XEventListener<std::function<void(int)>> listenerTabCloseRequested;
    XEventListener<std::function<void(XPanel*)>> listenerCurrentPanel;

protected:
    bool event(QEvent* event) override;
};

}  // namespace vek
