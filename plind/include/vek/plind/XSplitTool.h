#pragma once
// Splits a widget in place into a two-widget splitter with a new widget from a creator, and
// takes such a widget out again. The tool owns nothing: what it creates belongs to the parent
// it is placed in.
#include "vek/plind/PlindExport.h"

#include <functional>

class QWidget;

namespace vek {

class VEK_PLIND_EXPORT XSplitTool {
public:
    XSplitTool() = default;
    XSplitTool(const XSplitTool&) = default;
    XSplitTool& operator=(const XSplitTool&) = default;
    virtual ~XSplitTool() = default;

    void setWidgetCreator(const std::function<QWidget*(XSplitTool&)>& creator) {
        _widgetCreator = creator;
    }
    // A new widget from the creator; without creator the process ends.
    virtual QWidget* createWidget();

    // The widget and a new one share a splitter in the widget's place (inside a panel or a
    // splitter); returns the new widget, or null when nothing was split (a new widget that
    // found no place is deleted).
    QWidget* splitWidget(QWidget* widget, bool flagVertical);
    // Takes the widget out: from a panel it is deleted; from a splitter of two, the other
    // widget takes the splitter's place and the splitter goes with the removed widget.
    void removeWidget(QWidget* widget);

private:
    std::function<QWidget*(XSplitTool&)> _widgetCreator;
};

}  // namespace vek
