#pragma once
// A dock widget whose toolkit signals arrive as listener lists.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"

#include <QDockWidget>

#include <functional>

namespace vek {

class XPanel;

class VEK_PLIND_EXPORT XDockWidget : public QDockWidget {
    Q_OBJECT
public:
    XDockWidget(const QString& title, QWidget* parent);
    ~XDockWidget() override;

    // The new panel becomes the content.
    XPanel* createPanelHorizontal();
    XPanel* createPanelVertical();
    // No title-bar panel is made: null.
    XPanel* createPanelTitleBar();
    QRect getBounds() const;
    void setBounds(const QRect& rect);
    void setBounds(int x, int y, int width, int height);

    XEventListener<std::function<void(bool)>> listenerTopLevelChanged;
    XEventListener<std::function<void(bool)>> listenerVisibilityChanged;
    XEventListener<std::function<void(Qt::DockWidgetArea)>> listenerDockLocationChanged;
};

}  // namespace vek
