/*
 * Builds a menu of fixed colours, each entry a small panel with a swatch and a name. fillEntries
 * makes one ColorAction per row of kColors; a mouse release on an entry closes the menu, fires the
 * action's listener and so ends in the menu's listenerColor. The two createColorMenu versions
 * differ in what they hang the menu on and in what else is closed after a choice.
 */
#include "vek/plind/XColorMenu.h"

#include "vek/ExitHandling.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XColors.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/event/XEnterEvent.h"
#include "vek/plind/event/XMouseEvent.h"

#include <utility>

namespace vek {

namespace {

// The order here is the order of the menu. A null name makes colorName fall back to the hex form,
// so darkGray is listed as "#808080".
const std::pair<Qt::GlobalColor, const char*> kColors[] = {{Qt::black, "black"},
                                                           {Qt::white, "white"},
                                                           {Qt::darkGray, nullptr},
                                                           {Qt::gray, "gray"},
                                                           {Qt::lightGray, "lightGray"},
                                                           {Qt::red, "red"},
                                                           {Qt::green, "green"},
                                                           {Qt::blue, "blue"},
                                                           {Qt::cyan, "cyan"},
                                                           {Qt::magenta, "magenta"},
                                                           {Qt::yellow, "yellow"},
                                                           {Qt::darkRed, "darkRed"},
                                                           {Qt::darkGreen, "darkGreen"},
                                                           {Qt::darkBlue, "darkBlue"},
                                                           {Qt::darkCyan, "darkCyan"},
                                                           {Qt::darkMagenta, "darkMagenta"},
                                                           {Qt::darkYellow, "darkYellow"}};

// A rule for the panel's own class: it reaches neither the labels nor other panels.
void paintPanel(XPanel* panel, const QColor& colour) {
    // Style sheets write the :: of a C++ namespace as two dashes, so this selector means
    // vek::XPanel.
    panel->setStyleSheet(QStringLiteral("vek--XPanel{background-color:%1;}").arg(colour.name()));
}

template <class W>
void subscribe(W* widget, ColorAction* action) {
    // The panel is read once and captured, so the action must have its panel before subscribe is
    // called.
    XPanel* panel = action->panel;
    widget->listenerEnterLeave += [panel](const XEnterEvent& e) {
        if (e.isEnteredComponent()) {
            paintPanel(panel, QColor(Qt::lightGray));
        } else {
            paintPanel(panel,
                       KernelGUI::isVekStyleDark() ? colorPanelBackgroundDark : QColor(Qt::white));
        }
    };
    // Consumed, so the release does not reach the panel below the label a second time.
    widget->listenerMouseRelease += [action](const XMouseEvent& e) {
        e.setConsumed(true);
        // An action without an owner ignores the click; fillEntries sets menuOwner right after
        // adding the action.
        if (action->menuOwner == nullptr) return;
        // The menu closes before the listener fires, so a listener that opens a dialog does not do
        // so under an open menu.
        action->menuOwner->close();
        action->listener.fire();
    };
}

void fillEntries(XColorMenu* colorMenu, const std::function<void(const QColor&)>& chosen) {
    for (const auto& entry : kColors) {
        const QColor color(entry.first);
        // The menu is the parent of the action, so Qt deletes the entries together with it.
        auto* action = new ColorAction(XColorMenu::colorName(color), color, colorMenu);
        colorMenu->addAction(action);
        action->menuOwner = colorMenu;
        // Both are captured by value: the reference to chosen ends with fillEntries, while the
        // listener is called long after.
        action->listener += [chosen, color]() { chosen(color); };
    }
}

}  // namespace

ColorAction::ColorAction(const QString& text, const QColor& colorArg, QObject* parent)
    : QWidgetAction(parent), color(colorArg) {
    panel = new XPanel(Qt::Horizontal);
    panel->setMargins(5, 5, 5, 5);
    auto* swatch = panel->add(new XLabel(), false);
    swatch->setStyleSheet(QStringLiteral("background-color:%1;border-width:1; border-color:black; "
                                         "border-style:solid;")
                              .arg(color.name()));
    swatch->setMargin(0);
    // Equal minimum and maximum width with a height limit of 20 keep the swatch a small field
    // beside the name.
    swatch->setMinimumWidth(20);
    swatch->setMaximumWidth(20);
    swatch->setMaximumHeight(20);
    auto* label = panel->add(new XLabel(text), false);
    // Label, swatch and panel are all subscribed, because the mouse event goes first to the widget
    // under the pointer. A release anywhere on the entry thus counts as a choice.
    subscribe(label, this);
    subscribe(swatch, this);
    subscribe(panel, this);
    // The action takes ownership of the panel here, and the panel's children go with it.
    setDefaultWidget(panel);
}

ColorAction::~ColorAction() = default;

XColorMenu::XColorMenu(const QString& title) : XMenu(title, nullptr) {}

XColorMenu::~XColorMenu() = default;

QString XColorMenu::colorName(const QColor& color) {
    for (const auto& entry : kColors) {
        // The comparison is exact and includes alpha: a half transparent red is not "red" and gets
        // its hex name.
        if (entry.second != nullptr && QColor(entry.first) == color) {
            return QString::fromLatin1(entry.second);
        }
    }
    return color.name();
}

XColorMenu* XColorMenu::createColorMenu(XMenu* menu, const QString& title, const QColor&) {
    if (menu == nullptr)
        nullPointerHandling("XColorMenu", __LINE__, QStringLiteral("menu == NULL"));
    auto* colorMenu = new XColorMenu(title);
    menu->addMenu(colorMenu);
    colorMenu->deleteLater();
    fillEntries(colorMenu, [menu, colorMenu](const QColor& color) {
        // The entry has closed only the colour menu by now; the menu that holds it is closed here,
        // before the colour is reported.
        menu->close();
        colorMenu->listenerColor.fire(color);
    });
    return colorMenu;
}

XColorMenu* XColorMenu::createColorMenu(XMenuBar* bar, const QString& title, const QColor&) {
    if (bar == nullptr) nullPointerHandling("XColorMenu", __LINE__, QStringLiteral("mBar == NULL"));
    auto* colorMenu = new XColorMenu(title);
    bar->addMenu(colorMenu);
    // A menu bar has nothing to close, so the choice is only passed on.
    fillEntries(colorMenu,
                [colorMenu](const QColor& color) { colorMenu->listenerColor.fire(color); });
    return colorMenu;
}

}  // namespace vek
