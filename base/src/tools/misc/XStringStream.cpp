#include "vek/XStringStream.h"

namespace vek {

QString xspace(int count) { return count > 0 ? QString(count, QLatin1Char(' ')) : QString(); }

}  // namespace vek
