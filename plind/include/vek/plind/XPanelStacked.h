#pragma once
// A panel over a stacked layout: one widget at a time, or as an overlay all widgets on top of
// each other, each placed by its own alignment and pixel offset.
#include "vek/plind/XPanel.h"

#include <QPoint>

namespace vek {

class XLabel;

class VEK_PLIND_EXPORT XPanelStacked : public XPanel {
    Q_OBJECT
public:
    explicit XPanelStacked(bool overlay = false);
    ~XPanelStacked() override;

    // Overlay only: the widget aligned in the panel, then moved by the offset.
    void addWidget(QWidget* widget, Qt::Alignment alignment, const QPoint& offset);
    void set_alignment(QWidget* widget, Qt::Alignment alignment);
    void set_offset(QWidget* widget, const QPoint& offset);

    QWidget* currentWidget() const;
    bool isCurrentWidget(QWidget* widget) const;
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget* widget);
    QString toString() const override { return QStringLiteral("XPanelStacked"); }

    // With the index the stacked layout reports.
    XEventListener<std::function<void(int)>> listenerCurrentChanged;
    XEventListener<std::function<void(int)>> listenerWidgetRemoved;
};

// An overlay that can put an empty full-size label in front of its other widgets.
class VEK_PLIND_EXPORT XPanelStackedGlas : public XPanelStacked {
    Q_OBJECT
public:
    XPanelStackedGlas();
    ~XPanelStackedGlas() override;

    // Covers the whole panel from the next placement on (the next resize or show).
    XLabel* create_glass_label();
};

}  // namespace vek
