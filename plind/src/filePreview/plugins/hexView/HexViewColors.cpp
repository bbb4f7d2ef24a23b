/*
 * Supplies the light and dark colour sets of the hex view and compares two sets. The light set is
 * the default-constructed one, and the dark set starts from those defaults and overwrites them.
 */
#include "vek/plind/HexViewColors.h"

#include "vek/plind/XColors.h"

namespace vek {

HexViewColors HexViewColors::light() { return HexViewColors(); }

HexViewColors HexViewColors::dark() {
    HexViewColors c;
    c.background = QColor(0x23, 0x26, 0x29);
    c.text = Qt::white;
    c.rowBackground = QColor(0x23, 0x26, 0x29);
    c.hoverText = Qt::white;
    c.hoverBackground = QColor(0x1e, 0x72, 0x9c);
    c.offsetBackground = colorPanelBackgroundDark;
    c.asciiBackground = colorPanelBackgroundDark;
    return c;
}

// A colour added to the struct belongs here too, or sets differing only in it would compare equal.
bool HexViewColors::operator==(const HexViewColors& o) const {
    return background == o.background && text == o.text && rowBackground == o.rowBackground &&
           hoverText == o.hoverText && hoverBackground == o.hoverBackground &&
           offsetBackground == o.offsetBackground && asciiBackground == o.asciiBackground;
}

}  // namespace vek
