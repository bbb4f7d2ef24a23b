#pragma once
// The seven colours of the hex view; the defaults are the light style's.
#include "vek/plind/PlindExport.h"

#include <QColor>

namespace vek {

struct VEK_PLIND_EXPORT HexViewColors {
    QColor background{Qt::white};
    QColor text{Qt::black};
    QColor rowBackground{Qt::white};
    QColor hoverText{Qt::white};
    QColor hoverBackground{QColor(0x28, 0x8d, 0xcd)};
    QColor offsetBackground{QColor(230, 230, 230)};
    QColor asciiBackground{QColor(230, 230, 230)};

    static HexViewColors light();
    static HexViewColors dark();

    bool operator==(const HexViewColors& other) const;
    bool operator!=(const HexViewColors& other) const { return !(*this == other); }
};

}  // namespace vek
