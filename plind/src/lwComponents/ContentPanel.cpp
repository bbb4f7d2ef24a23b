#include "vek/plind/lwComponents/ContentPanel.h"

#include "vek/ExitHandling.h"
#include "vek/plind/helper/XPainter.h"

#include <QEvent>

namespace vek {
namespace LW {

ContentPanel::ContentPanel(QWidget* widgetOwner) : owner_(widgetOwner) {
    if (widgetOwner == nullptr) {
        // The place the fatal message names.
        nullPointerHandling("plind/src/lwComponents/ContentPanel", 301,
                            QStringLiteral("widgetOwner == NULL"));
    }
}

ContentPanel::~ContentPanel() = default;

bool ContentPanel::dispatchEvent(QWidget*, QEvent* event) { return handle_event(event); }

bool ContentPanel::handle_event(QEvent*) {
    // The tree holds no component yet, so no event hits one.
    return false;
}

void ContentPanel::draw(XPainter& painter) {
    if (!visible_) return;
    painter.save();
    painter.translate(offset);
    painter.restore();
}

}  // namespace LW
}  // namespace vek
