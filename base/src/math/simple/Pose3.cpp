/*
 * Writes a pose as one text, position before orientation.
 */
#include "vek/Pose3.h"

#include "vek/XStringStream.h"

namespace vek {

QString Pose3::toString() const {
    return xprintF("posMemory:$, orn:$", m_position.toString(false), m_orientation.toString());
}

}  // namespace vek
