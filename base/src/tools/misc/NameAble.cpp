/*
 * Base holding a name as a QString; a null C string becomes an empty name instead of being read.
 */
#include "vek/NameAble.h"

namespace vek {

NameAble::NameAble(const char* name) : name_(name ? QString::fromUtf8(name) : QString()) {}

NameAble::NameAble(const QString& name) : name_(name) {}

NameAble::~NameAble() = default;

QString NameAble::toString() const { return name_; }

QString NameAble::vekType() const { return QStringLiteral("NameAble"); }

}  // namespace vek
