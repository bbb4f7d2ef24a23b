#include "vek/plind/XGrid.h"

#include "vek/plind/helper/XPainter.h"

namespace vek {

XGrid::~XGrid() = default;

XBasicGrid::XBasicGrid(double spacingWorld, double extentWorld)
    : spacing(spacingWorld), extent(extentWorld) {}

XBasicGrid::~XBasicGrid() = default;

void XBasicGrid::draw(XPainter& painter) {
    if (!enabled) return;
    const QColor black(Qt::black);
    // A spacing of 0, below 0 or NaN would never reach the extent; counting steps instead of
    // adding up keeps a spacing too small for the extent's precision from stalling.
    if (spacing > 0) {
        for (long long i = 0; double(i) * spacing < extent; ++i) {
            const double s = double(i) * spacing;
            painter.drawXLine(s, -extent, s, extent, 1, black, Qt::SolidLine);
            painter.drawXLine(-s, -extent, -s, extent, 1, black, Qt::SolidLine);
        }
        for (long long i = 0; double(i) * spacing < extent; ++i) {
            const double s = double(i) * spacing;
            painter.drawXLine(-extent, s, extent, s, 1, black, Qt::SolidLine);
            painter.drawXLine(-extent, -s, extent, -s, 1, black, Qt::SolidLine);
        }
    }
    painter.drawXLine(-extent, 0, extent, 0, 3, black, Qt::SolidLine);
    painter.drawXLine(0, -extent, 0, extent, 3, black, Qt::SolidLine);
}

}  // namespace vek
