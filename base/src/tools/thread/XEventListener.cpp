/*
 * Holds the out-of-line, defaulted destructor of the abstract listener.
 */
#include "vek/XEventListener.h"

namespace vek {

AbstractXEventListener::~AbstractXEventListener() = default;

}  // namespace vek
