#include "vek/plind/DiaAbout.h"

#include "vek/inline/Logger_inline.h"

namespace vek {

XAtomic<bool> DiaAbout::atomicFlagCloseButton(false);

void DiaAbout::show(QWidget* /*parent*/, const QString& html, const QString& title,
                    const QString& /*subtitle*/) {
    logInfoF("DiaAbout::show, the about dialog is not available yet ('$', '$')", title, html);
}

}  // namespace vek
