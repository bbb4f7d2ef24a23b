#pragma once
// What panels, splitters and the status bar share: a widget can be put into them without
// knowing which of them it is.
#include "vek/plind/PlindExport.h"

class QWidget;

namespace vek {

class VEK_PLIND_EXPORT AbstractWidgetContainer {
public:
    virtual ~AbstractWidgetContainer() = default;
    virtual QWidget* add_widget(QWidget* widget) = 0;
};

}  // namespace vek
