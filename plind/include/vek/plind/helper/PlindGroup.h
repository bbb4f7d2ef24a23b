#pragma once
// Widgets switched on and off together; the widgets belong to their parents.
#include "vek/plind/PlindExport.h"

#include <QString>

#include <vector>

class QWidget;

namespace vek {

class VEK_PLIND_EXPORT PlindGroup {
public:
    // At the end; a widget already in the group stays once (ERROR line). Returns the widget.
    QWidget* append(QWidget* widget);
    QWidget* operator+=(QWidget* widget) { return append(widget); }
    // The first occurrence; false (ERROR line) when the widget is not in the group.
    bool remove(QWidget* widget);
    bool operator-=(QWidget* widget) { return remove(widget); }

    void setEnabled(bool on);
    // One DEBUG line with toString(); visibility is not touched.
    void show(unsigned int indentation) const;
    QString toString() const;  // "3 widgets"

    const std::vector<QWidget*>& widgets() const { return _widgets; }

private:
    std::vector<QWidget*> _widgets;
};

}  // namespace vek
