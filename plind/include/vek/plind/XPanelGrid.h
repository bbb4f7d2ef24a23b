#pragma once
// A panel over a grid layout that usually holds exactly one widget, which can be swapped.
#include "vek/plind/XPanel.h"

namespace vek {

class VEK_PLIND_EXPORT XPanelGrid : public XPanel {
    Q_OBJECT
public:
    // oneWidget: a second widget ends the process.
    explicit XPanelGrid(bool oneWidget = true);
    ~XPanelGrid() override;

    // Centred unless growable; fires no changed listener.
    QWidget* addWidget(QWidget* widget, int row, int column, bool growable);
    // The widget in cell (0, 0); an empty cell ends the process (ask isEmpty first).
    QWidget* widgetOne() const;
    // Out of the grid, still a child of the panel.
    QWidget* removeWidgetOne();
    // Returns the old widget, still a child of the panel.
    QWidget* replaceWidgetOne(QWidget* widget);
    bool hasOneWidget() const;
    bool isEmpty() const;
    QString toString() const override { return QStringLiteral("XPanelGrid"); }

private:
    bool flagOneWidget;
};

}  // namespace vek
