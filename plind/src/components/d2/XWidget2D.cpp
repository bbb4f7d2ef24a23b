#include "vek/plind/XWidget2D.h"

namespace vek {

XWidget2D::XWidget2D()
    : XDropperFiles<XWidget2D>(nullptr), QWidget(), XEventPropagation<XWidget2D>(this) {
    setMouseTracking(true);
    setAcceptDrops(true);
}

XWidget2D::~XWidget2D() = default;

}  // namespace vek
