#pragma once
// The painter every framework drawing routine takes.
#include "vek/plind/PlindExport.h"

#include <QPainter>

class QPaintDevice;

namespace vek {

class VEK_PLIND_EXPORT XPainter : public QPainter {
public:
    // Begins painting on the device.
    explicit XPainter(QPaintDevice* device);
    ~XPainter();
    XPainter(const XPainter&) = delete;
    XPainter& operator=(const XPainter&) = delete;
};

}  // namespace vek
