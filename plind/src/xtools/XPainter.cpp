#include "vek/plind/helper/XPainter.h"

namespace vek {

XPainter::XPainter(QPaintDevice* device) : QPainter(device) {}

XPainter::~XPainter() = default;

}  // namespace vek
