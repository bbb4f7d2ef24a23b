#pragma once
// A lightweight event dispatcher: asked by a widget's event propagation before its listener
// lists; true means it handled the event.
#include "vek/plind/PlindExport.h"

class QEvent;
class QWidget;

namespace vek {

class VEK_PLIND_EXPORT XEventDispatcher {
public:
    XEventDispatcher() = default;
    virtual ~XEventDispatcher();
    virtual bool dispatchEvent(QWidget* widget, QEvent* event) = 0;
};

}  // namespace vek
