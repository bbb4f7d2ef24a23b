/*
 * Stores a circle's radius together with PI divided by its diameter, which setRadius keeps in
 * step.
 */
#include "vek/Circle.h"

#include "vek/GMath.h"
#include "vek/XStringStream.h"

namespace vek {

float Circle::setRadius(float r) {
    radius = r;
    computePiDiameterRatio();
    return r;
}

// Radius 2 gives about 0.785. Has to run again after any direct change of radius.
void Circle::computePiDiameterRatio() { piDiameterRatio = GMath::PI / (radius * 2.0f); }

QString Circle::toString() const {
    return xprintF("vCenter:$, radius:$, capRadius:$, capHeight:$, piDiameterRatio:$", vCenter,
                   radius, capRadius, capHeight, piDiameterRatio);
}

}  // namespace vek
