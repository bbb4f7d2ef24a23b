#pragma once
// A sub-menu of the toolkit's seventeen standard colours for pop-up menus and menu bars; each
// entry shows a swatch beside the colour's name and reports the colour when clicked.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XMenu.h"

#include <QColor>
#include <QString>
#include <QWidgetAction>

#include <functional>

namespace vek {

class XPanel;

class VEK_PLIND_EXPORT ColorAction : public QWidgetAction {
public:
    // The colour menu passes itself as parent, so its entries go with it.
    ColorAction(const QString& text, const QColor& color, QObject* parent = nullptr);
    ~ColorAction() override;

    // Fired when the entry is chosen while it has a menu owner.
    XEventListener<std::function<void()>> listener;
    // The colour menu holding the entry; not owned.
    QMenu* menuOwner = nullptr;
    // The entry's widget, owned by the action as its default widget.
    XPanel* panel = nullptr;
    QColor color;
};

class VEK_PLIND_EXPORT XColorMenu : public XMenu {
public:
    explicit XColorMenu(const QString& title);
    ~XColorMenu() override;

    // Fired with the chosen colour.
    XEventListener<std::function<void(const QColor&)>> listenerColor;

    // A sub-menu of the pop-up menu, deleted once control is back in the event loop; a
    // choice closes the pop-up menu too. The current colour is not marked.
    static XColorMenu* createColorMenu(XMenu* menu, const QString& title, const QColor& current);
    // A menu of the bar, living with it; a choice leaves the bar as it is.
    static XColorMenu* createColorMenu(XMenuBar* bar, const QString& title, const QColor& current);

    // The entry text of a colour: the toolkit's name of a standard colour, else #rrggbb.
    static QString colorName(const QColor& color);
};

}  // namespace vek
