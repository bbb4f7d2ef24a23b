/*
 * Button that shows the state given to setChecked through its background: colChecked for true,
 * colUnchecked for false. The default for unchecked depends on whether the dark style is on when
 * the button is built.
 */
#include "vek/plind/XButton95.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"

namespace vek {

XButton95::XButton95()
    : XButton(QString(), QString()),
      colChecked(Qt::gray),
      colUnchecked(XTools::isVekStyleDark() ? QColor(49, 54, 59, 255)
                                            : QColor(240, 240, 240, 255)) {}

XButton95::~XButton95() = default;

void XButton95::setChecked(bool flag) {
    // Qt's state changes first, then the colour follows.
    QPushButton::setChecked(flag);
    logInfoF("testAnimSinus::set_checked, flag:$",
             flag ? QStringLiteral("true") : QStringLiteral("false"));
    setBackground(flag ? colChecked : colUnchecked);
}

bool XButton95::isChecked() const { return QPushButton::isChecked(); }

bool XButton95::isCheckable() const { return QPushButton::isCheckable(); }

}  // namespace vek
