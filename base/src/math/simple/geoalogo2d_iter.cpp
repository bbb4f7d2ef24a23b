/*
 * Walks a vector of points through a pointer, so the vector has to outlive the walk. nextPoint
 * moves the index, while firstPoint and lastPoint leave it alone. Reading past the end yields (0,
 * 0), which looks like a real point, so ask hasMorePoints or size first.
 */
#include "vek/geoalogo2d_iter.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

PointIteratorByArray::PointIteratorByArray(std::vector<Vector2>* ar) : array(ar) {
    if (ar == nullptr)
        nullPointerHandling("math/simple/geoalogo2d_iter", __LINE__, QStringLiteral("ar == NULL"));
}

bool PointIteratorByArray::hasMorePoints() const {
    // The size is read afresh on each call, so points appended during a walk are visited too.
    return static_cast<std::size_t>(index) < array->size();
}

Vector2 PointIteratorByArray::firstPoint() {
    if (array->empty()) {
        logDebugF("PointIteratorByArray::firstPoint, out of bound");
        return Vector2(0.0f, 0.0f);
    }
    return array->front();
}

Vector2 PointIteratorByArray::lastPoint() {
    if (array->empty()) {
        logDebugF("PointIteratorByArray::lastPoint, out of bound");
        return Vector2(0.0f, 0.0f);
    }
    return array->back();
}

Vector2 PointIteratorByArray::nextPoint() {
    if (!hasMorePoints()) {
        logDebugF("PointIteratorByArray::nextPoint, out of bound");
        return Vector2(0.0f, 0.0f);
    }
    return (*array)[static_cast<std::size_t>(index++)];
}

int PointIteratorByArray::size() { return static_cast<int>(array->size()); }

}  // namespace vek
