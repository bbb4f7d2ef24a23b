/*
 * Supplies the defaults that visible parts of the lightweight GUI inherit: font lookup, border,
 * click handling and path names. The parent_ chain ties them together: font() climbs it for a
 * usable font, root() for the top panel, and createQuery() to build a path that Panel::query can
 * resolve. Layout, size, drawing and mouse handling are fallbacks that a concrete type replaces.
 */
#include "vek/plind/lwComponents/Component.h"

#include "vek/Logger.h"
#include "vek/QtConversions.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"
#include "vek/plind/helper/XPainter.h"
#include "vek/plind/lwComponents/Panel.h"

#include <QFontMetrics>
#include <QPen>

namespace vek {
namespace LW {

XAtomic<bool> Component::atomicFlagDebug(false);

// Size 5 marks the font as not set, and hasOwnFont() tests for it. A font given to setFont() must
// therefore be larger than 5 to take effect.
Component::Component() {
    font_.setPointSize(5);
    font_.setPixelSize(5);
}

Component::~Component() = default;

QString Component::toString() const { return QStringLiteral("Component"); }

void Component::do_layout(const QSize&) { logWarningF("Component::do_layout, should not be here"); }

QString Component::type() const { return QStringLiteral("Component"); }

QSize Component::prefSize() {
    logWarningF("Component::prefSize, overwrite me");
    return QSize(20, 20);
}

void Component::draw(XPainter& painter) {
    logWarningF("Component::draw, overwrite me, rect:$", rect);
    drawBorder(painter);
}

void Component::drawBorder(XPainter& painter) {
    // Needed because a QPen of width 0 is a cosmetic pen that still draws a line one pixel wide.
    if (wBorder == 0) return;
    painter.save();
    QPen pen(colorBorder, wBorder, penStyle, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
}

// Pushes nothing on the stack, so a type that keeps this version is not hit itself; the panel
// around it stays on top.
void Component::lw_mouse_action(ComponentEventStack&, const LWMouseEvent& event) {
    if (isDebug()) logDebugF("Component::lw_mouse_action, lwEV:$", event.toString());
}

void Component::clicked() {
    logDebugF("Component::clicked, '$'", createQuery());
    // The selection changes before the listeners fire, so they already see the new state.
    if (is_selectable()) set_selected(!is_selected());
    clickedListeners.fire();
}

// Both sizes are tested because a QFont holds only one of them and reports -1 for the other.
bool Component::hasOwnFont() const { return font_.pointSize() > 5 || font_.pixelSize() > 5; }

QFont Component::font() const {
    if (hasOwnFont()) return font_;
    for (const Component* p = parent_; p != nullptr; p = p->parent_) {
        if (p->hasOwnFont()) return p->font_;
    }
    Logger::printToCout("Component::font, return standard mono font 14");
    return XTools::getMonoFont(14);
}

QRect Component::bounding_rect_text() {
    const QString s = text();
    const QFontMetrics metrics(font());
    // The advance width counts trailing spaces too. Only the size is meaningful, as the corner is
    // fixed at (0, 0).
    return QRect(0, 0, metrics.horizontalAdvance(s), metrics.boundingRect(s).height());
}

void Component::dump(unsigned int indent, bool withQuery) const {
    if (withQuery) {
        logDebugF(indent, "$, '$'", toString(), createQuery());
    } else {
        logDebugF(indent, "$", toString());
    }
}

// A component without children ends a path lookup here; Panel overrides this to search its
// children.
Component* Component::from_tok(const QStringRef& token) {
    logDebugF("Component::from_tok, tok '$'", token.toString());
    return nullptr;
}

Component* Component::setName(const QString& name) {
    NameAble::setName(name);
    return this;
}

Component* Component::setFont(const QFont& f) {
    font_ = f;
    return this;
}

Component* Component::setWBorder(int width) {
    wBorder = width;
    return this;
}

Component* Component::setArgs(const QColor& background, const QColor& textColour,
                              const QColor& border, int, Qt::PenStyle style) {
    colorBackground = background;
    colorText = textColour;
    colorBorder = border;
    penStyle = style;
    return this;
}

Panel* Component::root() {
    // A component without a parent is its own root if it is a panel; any other lone component has
    // none.
    if (parent_ == nullptr) return isPanel() ? static_cast<Panel*>(this) : nullptr;
    Panel* top = parent_;
    while (top->parent() != nullptr) top = top->parent();
    return top;
}

QString Component::type_name() const {
    if (!hasName()) return type();
    return type() + QLatin1Char('@') + getName();
}

bool Component::is_type_name(const QString& typeName, const QString& name) const {
    if (type() != typeName) return false;
    // An empty name matches every component of the type, so "Button" finds a Button whatever its
    // name.
    return name.isEmpty() || getName() == name;
}

void Component::splitToken(const QStringRef& token, QString& typeName, QString& name) {
    // Splits at the first '@': "Button@ok" gives type "Button" and name "ok", while "Button" gives
    // an empty name.
    const int at = token.indexOf(QLatin1Char('@'));
    if (at < 0) {
        typeName = token.toString();
        name.clear();
    } else {
        typeName = token.left(at).toString();
        name = token.mid(at + 1).toString();
    }
}

bool Component::is_tok(const QStringRef& token) const {
    QString typeName;
    QString name;
    splitToken(token, typeName, name);
    if (isDebug()) {
        if (token.contains(QLatin1Char('@'))) {
            logDebugF("Component::is_tok, '$@$'", typeName, name);
        } else {
            logDebugF("Component::is_tok, '$'", typeName);
        }
    }
    return is_type_name(typeName, name);
}

QString Component::createQuery() const {
    QString q;
    for (const Component* c = this; c != nullptr; c = c->parent_) {
        // Prepending while climbing puts the root first, as in "/ContentPanel@main/Button@ok".
        q.prepend(QLatin1Char('/') + c->type_name());
    }
    return q;
}

QString Component::sizeText() const { return qt::toString(rect.size()); }

}  // namespace LW
}  // namespace vek
