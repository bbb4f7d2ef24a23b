#pragma once
// Base of the lightweight components: painted, laid out and hit-tested by their tree, with no
// widget of their own. Set-up calls return the component so that they chain.
#include "vek/NameAble.h"
#include "vek/XAtomic.h"
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/lwComponents/LWMouseEvent.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringRef>

#include <cstdint>
#include <functional>

namespace vek {

class XPainter;

namespace LW {

class Panel;

class VEK_PLIND_EXPORT Component : public NameAble {
public:
    enum Flag : std::uint32_t {
        VISIBLE = 0x02,
        CAN_GROW_WIDTH = 0x04,
        CAN_GROW_HEIGHT = 0x08,
        HOOVER = 0x10,
        SELECTABLE = 0x20,
        SELECTED = 0x40
    };

    Component();
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    QString toString() const override;
    virtual bool isPanel() const { return false; }
    // Only a bare component keeps a mouse event from the host's own listeners.
    virtual bool eatsMouseEvents() const { return true; }
    virtual void do_layout(const QSize& extra);
    virtual QString type() const;
    virtual QSize prefSize();
    virtual void draw(XPainter& painter);
    virtual void drawBorder(XPainter& painter);
    virtual void lw_mouse_action(ComponentEventStack& stack, const LWMouseEvent& event);
    virtual void clicked();
    // Its own font when it has one (size above 5), else the nearest ancestor's, else the
    // monospaced font of size 14.
    virtual QFont font() const;
    virtual QString text() const { return QString(); }
    virtual void setText(const QString&) {}
    virtual QRect bounding_rect_text();
    virtual int width() const { return rect.width(); }
    virtual int height() const { return rect.height(); }
    virtual QSize size() const { return rect.size(); }
    virtual void dump(unsigned int indent, bool withQuery) const;
    virtual Component* from_tok(const QStringRef& token);

    Component* setName(const QString& name);
    Component* setFont(const QFont& f);
    Component* setWBorder(int width);
    // The integer has no effect: the border width is set through setWBorder.
    Component* setArgs(const QColor& background, const QColor& textColour, const QColor& border,
                       int, Qt::PenStyle style);

    bool is_visible() const { return test(VISIBLE); }
    Component* set_visible(bool on) { return set(VISIBLE, on); }
    bool is_can_grow_width() const { return test(CAN_GROW_WIDTH); }
    Component* set_can_grow_width(bool on) { return set(CAN_GROW_WIDTH, on); }
    bool is_can_grow_height() const { return test(CAN_GROW_HEIGHT); }
    Component* set_can_grow_height(bool on) { return set(CAN_GROW_HEIGHT, on); }
    bool is_hoover() const { return test(HOOVER); }
    Component* set_hoover(bool on) { return set(HOOVER, on); }
    bool is_selectable() const { return test(SELECTABLE); }
    Component* set_selectable(bool on) { return set(SELECTABLE, on); }
    bool is_selected() const { return test(SELECTED); }
    Component* set_selected(bool on) { return set(SELECTED, on); }

    // The tree's root panel, or null for a lone component that is no panel.
    Panel* root();
    Panel* parent() const { return parent_; }
    void setParent(Panel* panel) { parent_ = panel; }

    // type(), or type()@name for a named component.
    QString type_name() const;
    bool is_type_name(const QString& typeName, const QString& name) const;
    // The token is type or type@name.
    bool is_tok(const QStringRef& token) const;
    // "/" and type_name() of each component from the root down to this one.
    QString createQuery() const;

    static bool isDebug() { return atomicFlagDebug.get(); }
    static void setDebug(bool on) { atomicFlagDebug.set(on); }
    // Trace lines of the hit test and of queries.
    static XAtomic<bool> atomicFlagDebug;

    std::uint32_t flags = VISIBLE;
    QRect rect;  // in the parent panel's coordinates
    XEventListener<std::function<void()>> clickedListeners;

protected:
    // Splits type@name; the name is empty without "@".
    static void splitToken(const QStringRef& token, QString& typeName, QString& name);
    // The own font counts when its point or pixel size is above 5.
    bool hasOwnFont() const;
    QString sizeText() const;

private:
    bool test(std::uint32_t bit) const { return (flags & bit) != 0; }
    Component* set(std::uint32_t bit, bool on) {
        flags = on ? (flags | bit) : (flags & ~bit);
        return this;
    }

    Panel* parent_ = nullptr;

public:
    QMargins margins{10, 10, 10, 10};
    QColor colorBackground{222, 222, 222, 120};
    QColor colorHover{222, 50, 50, 120};
    QColor colorText{Qt::black};
    QColor colorBorder{Qt::black};
    int wBorder = 1;
    Qt::PenStyle penStyle = Qt::SolidLine;

protected:
    QFont font_;  // pixel size 5: no font of its own
};

}  // namespace LW
}  // namespace vek
