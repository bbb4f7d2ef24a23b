/*
 * Gives a window, reached through a QWidget pointer, its common behaviour: standard actions, icon,
 * name, geometry, full screen, help and stored state. A second pointer, the configuration node, is
 * set by getCreateNodeConfigWin; from then on setBounds and showWindow prefer the node's values to
 * their arguments, and saveStateToXml writes the current ones back. Actions live on the widget and
 * are found by object name when their keys are changed. Some methods quietly do nothing without a
 * widget, while others hand a null one to nullPointerHandling.
 */
#include "vek/plind/AbstractWindow.h"

#include "vek/ExitHandling.h"
#include "vek/QtConversions.h"
#include "vek/VekTime.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/DiaAbout.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/LogActions.h"
#include "vek/plind/StandardActions.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XBrowserWindow.h"
#include "vek/plind/XDialog.h"
#include "vek/plind/XMainWindow.h"
#include "vek/plind/XTools.h"

#include <QIcon>
#include <QKeySequence>
#include <QRegularExpression>
#include <QWidget>

#include <map>
#include <utility>

namespace vek {

namespace {
constexpr const char* kSource = "plind/src/kernelGui/AbstractWindow";
}

AbstractWindow::AbstractWindow(QWidget* widget) : NameAble(), widgetWindow(widget) {
    microsCreated = getMicroseconds();
}

AbstractWindow::~AbstractWindow() = default;

// The window calls this in its constructor's body. Every action and the icon reaches the
// window's event() at once: called from this base's constructor, that ran the window's event()
// on bases not built yet (a clang build crashed there).
void AbstractWindow::setStandardActions() {
    if (widgetWindow != nullptr) {
        QWidget* w = widgetWindow;
        w->addAction(new ActionLineDebug(w));
        w->addAction(new ActionLineInfo(w));
        w->addAction(new ActionShowStats(w));
        w->addAction(new ActionShowPanelDebugLines(w));
        w->addAction(new ActionAppenderConsole(w));
        w->addAction(new ActionPauseLogGuiAppender(w));
        w->addAction(new ActionQuitApplication(w));
        w->addAction(new ActionWindowClose(w));
        w->addAction(new ActionHardQuitApplication(w));
        w->addAction(new ActionFullScreen(w, QKeySequence(QStringLiteral("Ctrl+Shift+F"))));
    }
    // Runs without a widget too; set_icon then just loads and checks the icon.
    set_icon(QStringLiteral(":/res/icons/vk_64x64.png"), QSize(64, 64));
    if (widgetWindow == nullptr) return;
    widgetWindow->addAction(new ActionLog(widgetWindow));
    widgetWindow->addAction(new ActionLogClearMessages(widgetWindow));
    widgetWindow->addAction(new ActionAbout(widgetWindow));
    widgetWindow->addAction(new ActionVekEnv(widgetWindow));
    widgetWindow->addAction(new ActionHelp(widgetWindow));
    widgetWindow->addAction(new ActionMenuVekControl(widgetWindow));
    widgetWindow->addAction(new ActionWindowDebug(widgetWindow));
}

QString AbstractWindow::vekType() const { return QStringLiteral("AbstractWindow"); }

void AbstractWindow::checkKillToolWindows() {}

bool AbstractWindow::isToolWindow() const { return false; }

bool AbstractWindow::updateInGuiThread() {
    listenerUpdate.fire();
    return true;
}

void AbstractWindow::save_state(XNode* /*node*/) {}

// setBounds calls this with nodeWin even when that is null, whereas restoreStateFromXml calls it
// only with a node. An implementation that reads the node has to check it first.
void AbstractWindow::restore_state(XNode* /*node*/) {}

XMainPanel& AbstractWindow::main_panel() {
    if (panContent == nullptr)
        nullPointerHandling(kSource, __LINE__, QStringLiteral("panMain == NULL"));
    return *panContent;
}

XMainPanel* AbstractWindow::createContentPanel(bool vertical) {
    return create_main_panel(vertical ? Qt::Vertical : Qt::Horizontal);
}

XMainPanel& AbstractWindow::create_main_panelRef(Qt::Orientation orientation) {
    XMainPanel* panel = create_main_panel(orientation);
    if (panel == nullptr) nullPointerHandling(kSource, __LINE__, QStringLiteral("panMain == NULL"));
    return *panel;
}

// ---- name, title, geometry ----

QString AbstractWindow::getName() const {
    // The name is the widget's object name and no copy is kept here, so the name methods need a
    // widget. The title methods accept a missing one and give or change nothing.
    if (widgetWindow == nullptr)
        nullPointerHandling(kSource, __LINE__, QStringLiteral("mainWidget() == NULL"));
    return widgetWindow->objectName();
}

void AbstractWindow::setName(const QString& name) {
    if (widgetWindow == nullptr)
        nullPointerHandling(kSource, __LINE__, QStringLiteral("mainWidget() == NULL"));
    widgetWindow->setObjectName(name);
}

bool AbstractWindow::hasName() const { return !getName().isEmpty(); }

bool AbstractWindow::isName(const QString& name) const { return getName() == name; }

void AbstractWindow::setTitle(const QString& text) {
    if (widgetWindow != nullptr) widgetWindow->setWindowTitle(text);
}

void AbstractWindow::setTitleStd(const QString& text) { setTitle(text); }

QString AbstractWindow::title() const {
    return widgetWindow != nullptr ? widgetWindow->windowTitle() : QString();
}

QRect AbstractWindow::getBounds() const {
    if (widgetWindow == nullptr)
        nullPointerHandling(kSource, __LINE__, QStringLiteral("widgetWindow == NULL"));
    // For a window, x() and y() include the frame while width() and height() leave it out. move()
    // and resize() in setBounds count the same way, so bounds that are saved and set again do not
    // drift by the thickness of the frame.
    return QRect(widgetWindow->x(), widgetWindow->y(), widgetWindow->width(),
                 widgetWindow->height());
}

void AbstractWindow::setBounds(int x, int y, int width, int height) {
    setBounds(QRect(x, y, width, height));
}

// The request is only the default: usable bounds in the node win over it. Without a node the
// request is used, and without a widget the node is still filled and restore_state still runs.
void AbstractWindow::setBounds(const QRect& request) {
    // A negative size is refused like a zero one: resizing to it would make the window vanish.
    if (request.width() <= 0 || request.height() <= 0) {
        // A refusal ends the whole call: usable bounds in the node are not applied either, and
        // restore_state is not reached.
        logWarningF("AbstractWindow::setBounds, :$", qt::toString(request));
        return;
    }
    QRect r = request;
    if (nodeWin != nullptr) {
        const QString key = QStringLiteral("bounds");
        bool stored = false;
        if (nodeWin->hasAttribute(key)) {
            const QString text = nodeWin->getString(key, QString());
            // Static, so the pattern is built once and shared by all windows. It takes any run of
            // commas and spaces as one separator: "10, 20, 800, 600" gives four tokens and the
            // rectangle at 10, 20 of size 800 x 600, while "10,20,800" gives three and counts as
            // malformed.
            static const QRegularExpression separators(QStringLiteral("[, ]+"));
            const QStringList tokens = text.split(separators, Qt::SkipEmptyParts);
            if (tokens.size() == 4) {
                // toInt() gives 0 for text that is not a number, so an unreadable width or height
                // fails the size check below.
                const QRect fromNode(tokens[0].toInt(), tokens[1].toInt(), tokens[2].toInt(),
                                     tokens[3].toInt());
                // A stored size below 1 pixel would hide the window: malformed like a wrong
                // token count.
                if (fromNode.width() >= 1 && fromNode.height() >= 1) {
                    r = fromNode;
                    stored = true;
                }
            }
            if (!stored)
                logWarningF("AbstractWindow::setBounds, malformed bounds '$' in node '$'", text,
                            nodeWin->getQuery());
        }
        // Missing or malformed bounds are replaced by the request as it was asked for, before it
        // is fitted to the screen.
        if (!stored) nodeWin->setString(key, qt::toString(request));
    }
    // Stored bounds pass through here as well, since the screens may have changed after they were
    // saved.
    r = XTools::adapt_to_screen_limits(r);
    if (widgetWindow != nullptr) {
        widgetWindow->move(r.topLeft());
        widgetWindow->resize(r.size());
    }
    restore_state(nodeWin);
}

bool AbstractWindow::is_full_screen() const {
    if (widgetWindow == nullptr)
        nullPointerHandling(kSource, __LINE__, QStringLiteral("widget == NULL"));
    return widgetWindow->isFullScreen();
}

void AbstractWindow::show_full_screen() {
    if (widgetWindow == nullptr)
        nullPointerHandling(kSource, __LINE__, QStringLiteral("widget == NULL"));
    widgetWindow->showFullScreen();
}

// Returns the state just asked for and tells the listeners the same value, after the widget has
// been switched. show_full_screen and showWindow change the state without firing
// listenerFullScreen.
bool AbstractWindow::toggle_full_screen() {
    if (widgetWindow == nullptr)
        nullPointerHandling(kSource, __LINE__, QStringLiteral("widget == NULL"));
    if (widgetWindow->isFullScreen()) {
        widgetWindow->showNormal();
        listenerFullScreen.fire(false);
        return false;
    }
    widgetWindow->showFullScreen();
    listenerFullScreen.fire(true);
    return true;
}

void AbstractWindow::showWindow(bool fullScreen) {
    bool full = fullScreen;
    // The argument counts only while the node has no fullScreen value. saveStateToXml writes true
    // or false each time it has a node, so after a save the stored value decides.
    if (nodeWin != nullptr) full = nodeWin->getBool(QStringLiteral("fullScreen"), fullScreen);
    if (widgetWindow == nullptr) return;
    if (full)
        widgetWindow->showFullScreen();
    else
        widgetWindow->showNormal();
}

// With this attribute Qt deletes the widget after it accepts a close, so code that calls
// closeAbstractWindow must not rely on the widget afterwards.
void AbstractWindow::setDeleteOnClose(bool on) {
    if (widgetWindow != nullptr) widgetWindow->setAttribute(Qt::WA_DeleteOnClose, on);
}

bool AbstractWindow::isDeleteOnClose() const {
    return widgetWindow != nullptr && widgetWindow->testAttribute(Qt::WA_DeleteOnClose);
}

void AbstractWindow::closeAbstractWindow() {
    if (widgetWindow != nullptr) widgetWindow->close();
}

void AbstractWindow::update() {
    if (widgetWindow == nullptr)
        nullPointerHandling(kSource, __LINE__, QStringLiteral("mainWidget() == NULL"));
    // Only schedules a repaint; Qt merges several requests made before the event loop paints.
    widgetWindow->update();
}

// Depends on the dynamic type, so it is false while this base is being constructed or destroyed,
// even for a dialog. The same holds for isWindow.
bool AbstractWindow::isDialog() const { return dynamic_cast<const XDialog*>(this) != nullptr; }

bool AbstractWindow::isWindow() const { return dynamic_cast<const XMainWindow*>(this) != nullptr; }

bool AbstractWindow::isAbstractWin(const QWidget* widget) const {
    // Compares the pointer only, so a child widget inside the window does not match. The null
    // check keeps a null argument from matching a window that has no widget.
    return widget != nullptr && widget == widgetWindow;
}

// The size argument is ignored; the check below uses 64 x 64 whatever the caller passes. True
// means that the icon passed both checks, even if there was no widget to set it on.
bool AbstractWindow::set_icon(const QString& path, const QSize& /*size*/) {
    const QIcon icon(path);
    if (icon.isNull()) {
        logWarningF("AbstractWindow::set_icon, icon.isNull(), path '$'", path);
        return false;
    }
    // A QIcon made from a path can be non-null although its file cannot be read, so it is also
    // asked for a size. An invalid QSize has width -1.
    if (icon.actualSize(QSize(64, 64)).width() == -1) {
        logWarningF("AbstractWindow::set_icon, icon not valid, '$'", path);
        return false;
    }
    if (widgetWindow != nullptr) widgetWindow->setWindowIcon(icon);
    return true;
}

// ---- configuration node ----

XNode* AbstractWindow::getCreateNodeConfigWin(XNode* parent, const QString& type,
                                              const QString& name) {
    if (parent == nullptr)
        nullPointerHandling(kSource, __LINE__, QStringLiteral("nParent == NULL"));
    // Call this before setBounds and showWindow, or they work from their arguments alone. Only the
    // pointer is kept, so the node has to outlive its use by this window.
    nodeWin = parent->getCreateNode(type, name);
    return nodeWin;
}

void AbstractWindow::saveStateToXml() {
    logDebugF("AbstractWindow::saveStateToXml");
    if (XTools::isDebug()) logDebugF("AbstractWindow::saveStateToXml");
    if (nodeWin == nullptr) return;
    // In full screen the bounds are left alone: they would be those of the screen, and the node
    // would lose the normal size to return to.
    if (widgetWindow != nullptr && widgetWindow->isFullScreen()) {
        nodeWin->setBool(QStringLiteral("fullScreen"), true);
    } else {
        nodeWin->setBool(QStringLiteral("fullScreen"), false);
        nodeWin->setString(QStringLiteral("bounds"), qt::toString(getBounds()));
    }
    // Comes last, so the window's own state is written after the common values.
    save_state(nodeWin);
}

// Covers only what restore_state reads. The stored bounds are applied by setBounds and the full
// screen flag by showWindow.
void AbstractWindow::restoreStateFromXml() {
    if (XTools::isDebug()) logDebugF("AbstractWindow::restoreStateFromXml");
    if (nodeWin != nullptr) restore_state(nodeWin);
}

// ---- help and about ----

void AbstractWindow::setHtmlHelpPage(const QString& page, const QString& home) {
    // An empty home falls back to the page itself. An empty page turns help off, as helpProgram
    // then returns without opening anything.
    str_html_help = page;
    str_html_help_home = home.isEmpty() ? page : home;
    if (XTools::isDebug()) {
        logTestF("AbstractWindow::setHtmlHelpPage, str_html_help:$", str_html_help);
        logTestF("AbstractWindow::setHtmlHelpPage, str_html_help_home:$", str_html_help_home);
    }
}

void AbstractWindow::aboutProgram() {
    DiaAbout::show(widgetWindow, QStringLiteral(":res/html/about.html"), QStringLiteral("About"),
                   QString());
}

void AbstractWindow::helpProgram() {
    if (XTools::isDebug()) logDebugF("AbstractWindow::helpProgram, '$'", str_html_help);
    if (str_html_help.isEmpty()) return;
    XBrowserWindow::setClickOnAboutArea(true);
    XBrowserWindow::showHelp(widgetWindow, str_html_help, str_html_help_home, QString(),
                             XBrowserWindow::NAVIGATION_CLOSE, true);
}

// ---- actions ----

XAction* AbstractWindow::actionByName(const QString& name) const {
    // An empty name is refused because it would match the first XAction that has no object name.
    // Where names repeat, the action added first wins, and plain QActions are skipped by the cast.
    if (name.isEmpty() || widgetWindow == nullptr) return nullptr;
    for (QAction* a : widgetWindow->actions()) {
        auto* action = dynamic_cast<XAction*>(a);
        if (action != nullptr && action->objectName() == name) return action;
    }
    return nullptr;
}

// Keeps the order in which the actions were added and lists repeated names each time, unlike
// showActions.
QList<QString> AbstractWindow::listActionNames() const {
    QList<QString> names;
    if (widgetWindow == nullptr) return names;
    for (QAction* a : widgetWindow->actions()) {
        auto* action = dynamic_cast<XAction*>(a);
        if (action != nullptr && !action->objectName().isEmpty())
            names.append(action->objectName());
    }
    return names;
}

// True means that an action of that name was found and given the text; it does not tell whether
// the text is a usable key sequence.
bool AbstractWindow::replaceActionKey(const QString& name, const QString& keyText) {
    XAction* action = actionByName(name);
    if (action == nullptr) return false;
    action->setHotKey(keyText);
    return true;
}

bool AbstractWindow::replaceActionKey(const QString& name, int key) {
    XAction* action = actionByName(name);
    if (action == nullptr) return false;
    action->setHotKey(key);
    return true;
}

XAction* AbstractWindow::addHotKeyMethod(int key, std::function<void()> fn) {
    return XTools::addHotKey(widgetWindow, key, std::move(fn));
}

// Matches the name of each child of ActionsGlobal with the object name of an action on this
// widget. Actions added later keep their keys, so call this once the window has its actions.
void AbstractWindow::remapActionKeys() {
    if (XTools::isDebug()) logDebugF("AbstractWindow::remapActionKeys");
    // kernelGui() ends the process when there is no GUI kernel, so only the node needs a check
    // here.
    XNode* app = KernelGUI::kernelGui().getNodeApp();
    if (app == nullptr) {
        logWarningF("AbstractWindow::remapActionKeys, nApp == nullptr");
        return;
    }
    XNode* actions = app->query(QStringLiteral("ActionsGlobal"));
    if (actions == nullptr) {
        logWarningF("AbstractWindow::remapActionKeys, nActions == nullptr");
        return;
    }
    for (XNode* child : actions->children()) {
        XAction* action = actionByName(child->getName());
        // The node is shared by the whole application, so a name this window does not have is
        // passed over without a warning.
        if (action == nullptr) continue;
        // A child without keySequence is not skipped: setHotKey then gets an empty text.
        action->setHotKey(child->getString(QStringLiteral("keySequence"), QString()));
    }
}

void AbstractWindow::showActions(unsigned int indent) const {
    // The map sorts the output by name and keeps one action per name, the last one added. The
    // total below therefore counts distinct names: two actions sharing a name count as one.
    std::map<QString, const XAction*> byName;
    if (widgetWindow != nullptr) {
        for (QAction* a : widgetWindow->actions()) {
            auto* action = dynamic_cast<const XAction*>(a);
            if (action != nullptr && !action->objectName().isEmpty())
                byName[action->objectName()] = action;
        }
    }
    logDebugF(indent, "AbstractWindow, XActions-total:$", unsigned(byName.size()));
    for (const auto& entry : byName) logDebugF(indent + 4, entry.second->toString(true));
}

void AbstractWindow::updateAll() {
    // Each window listed needs a widget, because update() treats a null one as an error.
    for (AbstractWindow* window : XTools::getAbstractWindows(true, false)) window->update();
}

}  // namespace vek
