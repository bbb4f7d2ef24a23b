#pragma once
// The layout container through which windows, dialogs, previews and editors are built: a
// frame with one layout and the framework's event propagation.
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XEventPropagation.h"
#include "vek/XAtomic.h"

#include <QColor>
#include <QFrame>

class QLayout;

namespace vek {

class VEK_PLIND_EXPORT XPanel : public QFrame, public XEventPropagation<XPanel> {
    Q_OBJECT
public:
    // A vertical box layout for Qt::Vertical, a horizontal one for every other value.
    explicit XPanel(Qt::Orientation orientation);
    explicit XPanel(bool vertical);
    ~XPanel() override;

    // Number of layout items; 0 without layout.
    int countChildren() const;
    // The widget of a layout item; null for an item without widget, an index out of range or
    // a panel without layout (the last two logged).
    QWidget* widgetAt(int index) const;

    // Paint a debug frame around every panel, in this colour.
    static XAtomic<bool> atomicFlagDrawDebugRect;
    static QColor colFrameDebug;

protected:
    bool event(QEvent* event) override;

    QLayout* lay = nullptr;
};

}  // namespace vek
