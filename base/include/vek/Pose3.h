/*
 * Keeps a position and an orientation frame together as one value, replaced as a whole through set
 * or assignment and read back only as text.
 */
#pragma once
// A position and an orientation frame.
#include "vek/BaseExport.h"
#include "vek/CoordinateSystem3.h"
#include "vek/Vector3.h"

namespace vek {

class VEK_BASE_EXPORT Pose3 {
public:
    // Both members take their own defaults, whose constructors must stay constexpr for this one.
    constexpr Pose3() = default;
    Pose3(const Vector3& position, const CoordinateSystem3& orientation)
        : m_position(position), m_orientation(orientation) {}
    Pose3(const Pose3&) = default;
    Pose3(Pose3&&) = default;
    Pose3& operator=(const Pose3&) = default;
    Pose3& operator=(Pose3&&) = default;
    Pose3& set(const Pose3& other) { return *this = other; }

    // "posMemory:$, orn:$"
    QString toString() const;

private:
    Vector3 m_position;
    CoordinateSystem3 m_orientation;
};

}  // namespace vek
