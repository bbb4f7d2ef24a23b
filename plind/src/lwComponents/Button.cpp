#include "vek/plind/lwComponents/Button.h"

#include "vek/inline/Logger_inline.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace LW {

namespace {

double luminance(const QColor& c) {
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text colour where it reads on an opaque fill, else black or white, whichever reads
// better: the selected fill is dark, and black text on it is hard to read.
QColor readableOn(const QColor& fill, const QColor& text) {
    if (fill.alpha() < 255 || contrast(fill, text) >= 4.5) return text;
    return contrast(fill, Qt::white) > contrast(fill, Qt::black) ? QColor(Qt::white)
                                                                 : QColor(Qt::black);
}

}  // namespace

Button::Button(const QString& text) : Label(text) {}

Button::~Button() = default;

QString Button::toString() const { return describe(QStringLiteral("Button")); }

QString Button::type() const { return QStringLiteral("Button"); }

void Button::draw(XPainter& painter) {
    if (is_selected()) {
        drawWith(painter, colorSelected, readableOn(colorSelected, colorText));
    } else if (is_hoover()) {
        drawWith(painter, colorHover, colorText);
    } else {
        drawWith(painter, colorBackground, colorText);
    }
}

void Button::lw_mouse_action(ComponentEventStack& stack, const LWMouseEvent& event) {
    if (isDebug()) {
        logDebugF("Button::lw_mouse_action,$@$,  lwEV:$", type(), getName(), event.toString());
    }
    stack.push(Component_Event_Pair{this, event});
}

}  // namespace LW
}  // namespace vek
