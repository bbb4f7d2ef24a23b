#pragma once
// Walks the vertices of a polygon without copying them: the interface the 2-D algorithms
// read, and its form over a vector.
#include "vek/BaseExport.h"
#include "vek/Vector2.h"

#include <vector>

namespace vek {

class VEK_BASE_EXPORT PointIterator2 {
public:
    virtual bool hasMorePoints() const = 0;
    virtual Vector2 firstPoint() = 0;
    virtual Vector2 lastPoint() = 0;
    virtual Vector2 nextPoint() = 0;
    virtual void reset() = 0;
    virtual int size() = 0;

protected:
    PointIterator2() = default;
    PointIterator2(const PointIterator2&) = default;
    PointIterator2& operator=(const PointIterator2&) = default;
    // Not virtual: iterators are not owned or deleted through this interface.
    ~PointIterator2() = default;
};

// Reads a vector that it does not own; the vector must outlive the iterator.
class VEK_BASE_EXPORT PointIteratorByArray : public PointIterator2 {
public:
    // A null vector ends the process.
    explicit PointIteratorByArray(std::vector<Vector2>* ar);
    PointIteratorByArray(const PointIteratorByArray&) = default;
    PointIteratorByArray(PointIteratorByArray&&) = default;
    PointIteratorByArray& operator=(const PointIteratorByArray&) = default;
    PointIteratorByArray& operator=(PointIteratorByArray&&) = default;
    ~PointIteratorByArray() = default;

    bool hasMorePoints() const override;
    // First and last point leave the position alone. Reads out of range log a DEBUG line and
    // give (0, 0).
    Vector2 firstPoint() override;
    Vector2 lastPoint() override;
    Vector2 nextPoint() override;
    void reset() override { index = 0; }
    int size() override;

private:
    std::vector<Vector2>* array;
    int index = 0;
};

}  // namespace vek
