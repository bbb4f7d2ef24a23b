#pragma once
// The painted widget base of the 2-D views, thumbnails and scroll children: file drops,
// event propagation and mouse tracking.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XDropperFiles.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QWidget>

namespace vek {

class VEK_PLIND_EXPORT XWidget2D : public XDropperFiles<XWidget2D>,
                                   public QWidget,
                                   public XEventPropagation<XWidget2D> {
public:
    // Tracks the mouse and accepts drops.
    XWidget2D();
    ~XWidget2D() override;
};

}  // namespace vek
