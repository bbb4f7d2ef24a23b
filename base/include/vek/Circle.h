#pragma once
// Circle with centre and radius, and the cap values of the round views.
#include "vek/BaseExport.h"
#include "vek/Vector2.h"

class QString;

namespace vek {

struct VEK_BASE_EXPORT Circle {
    Circle() = default;
    Circle(const Circle&) = default;
    Circle(Circle&&) = default;
    Circle& operator=(const Circle&) = default;
    Circle& operator=(Circle&&) = default;

    Vector2 getCenter() const { return vCenter; }
    void setCenter(const Vector2& v) { vCenter = v; }
    float getRadius() const { return radius; }
    // Also sets piDiameterRatio to PI / (2 r); returns r.
    float setRadius(float r);
    float getPiDiameterRatio() const { return piDiameterRatio; }

    QString toString() const;

    Vector2 vCenter;
    float radius = 1.0f;
    float capRadius = 1.0f;
    float capHeight = 1.0f;
    // Set by setRadius only, 0 until then.
    float piDiameterRatio = 0.0f;

private:
    void computePiDiameterRatio();
};

}  // namespace vek
