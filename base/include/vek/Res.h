#pragma once
// A resolution, width by height ("1920x1080").
#include "vek/BaseExport.h"

#include <cstdint>

class QString;

namespace vek {

struct VEK_BASE_EXPORT Res {
    uint32_t w = 0;
    uint32_t h = 0;

    Res() = default;
    Res(unsigned int width, unsigned int height) : w(width), h(height) {}
    // "WxH" (either case of x); anything else gives 0 and a WARN line.
    explicit Res(const QString& text);

    QString toString() const;
    bool isValid() const { return w != 0 && h != 0; }
    bool equals(const Res& other) const { return w == other.w && h == other.h; }
    bool operator==(const Res& other) const { return equals(other); }
};

}  // namespace vek
