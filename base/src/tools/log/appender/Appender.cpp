#include "vek/Appender.h"

namespace vek {

Appender::~Appender() = default;

}  // namespace vek
