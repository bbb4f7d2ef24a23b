/*
 * Colour field that opens the colour chooser when the mouse is released on it, then shows the
 * chosen colour and reports it.
 */
#include "vek/plind/XColorLabel.h"

#include "vek/plind/XTools.h"
#include "vek/plind/event/XMouseEvent.h"

namespace vek {

namespace {
QString swatchStyle(const QColor& color) {
    return QStringLiteral(
               "background-color:%1; border-width:2; border-color:black; border-style:solid;")
        .arg(color.name());
}
}  // namespace

XColorLabel::XColorLabel() : XLabel(QString(), QString()) {
    setStyleSheet(swatchStyle(QColor(Qt::black)));
    // Equal minimum and maximum fix the width; setWidth does the same.
    setMinimumWidth(24);
    setMaximumWidth(24);
    listenerMouseRelease += [this](const XMouseEvent& e) {
        chooseColor(e.isControl(), e.isShift() || e.isAlt());
    };
}

XColorLabel::~XColorLabel() = default;

void XColorLabel::setCol(const QColor& color) {
    col = color;
    setStyleSheet(swatchStyle(color));
}

void XColorLabel::setWidth(unsigned int width) {
    setMinimumWidth(static_cast<int>(width));
    setMaximumWidth(static_cast<int>(width));
}

void XColorLabel::chooseColor(bool control, bool shiftOrAlt) {
    // With controlKeyNeed set, Control must be held, and Shift or Alt make no difference. Without
    // it, any of the three keys stops the chooser.
    if (controlKeyNeed) {
        if (!control) return;
    } else if (control || shiftOrAlt) {
        return;
    }
    QColor chosen;
    if (!XTools::getTheColor(col, chosen, parentWidget())) return;
    // setCol alone tells no listener; only a colour picked here is reported.
    setCol(chosen);
    listenerColor.fire(chosen);
}

}  // namespace vek
