// Screens, synthetic mouse events, keyboard modifiers, hand-over to the GUI thread, layout
// surgery and the process-wide switches of the GUI.
#include "vek/plind/XTools.h"

#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/GuiThread.h"
#include "vek/Kernel.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <atomic>

namespace vek {

// Off until setDebug() turns it on; loadGUIFonts, for one, asks it through isDebug() before
// logging each font it added.
XAtomic<bool> XTools::atomicFlagDebug(false);

namespace {

std::atomic<unsigned int> guiHintValue{0};
const QString envShowState = QStringLiteral("vekShowState");

// QPoint::isNull() is true for (0, 0), so that position stands for the centre and the top left
// pixel cannot be addressed through this rule. In a 100 x 40 widget it becomes (49, 19).
QPoint centreRule(const QWidget* widget, const QPoint& pos) {
    return pos.isNull() ? widget->rect().center() : pos;
}

// pos is relative to the widget; the screen position is derived from it. sendEvent delivers
// directly, so the handlers have run when this returns and the event can live on the stack.
void sendButtonEvent(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                     Qt::MouseButtons held) {
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

// ---- screen and geometry ----

QRect XTools::screenRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        const QRect fallback(0, 0, 1920, 1080);
        logErrorF("XTools::screenRect, QGuiApplication::primaryScreen() == nullptr, return $ now",
                  fallback);
        return fallback;
    }
    // Spans the screens of the whole virtual desktop, not just the primary one. Its top left
    // corner can be negative, for instance with a screen to the left of the primary.
    return screen->virtualGeometry();
}

// Tries three steps: unchanged if it fits, moved to the top left corner if only the position is
// wrong, else the whole screen area. On 1920 x 1080 at (0, 0), a 400 x 300 rectangle at (1800,
// 100) moves to (0, 0) with its size kept, while one 2000 wide is replaced by the full area.
QRect XTools::adapt_to_screen_limits(const QRect& rect) {
    const QRect screen = screenRect();
    if (screen.contains(rect)) return rect;
    QRect moved = rect;
    moved.moveTopLeft(screen.topLeft());
    if (screen.contains(moved)) return moved;
    return screen;
}

QRect XTools::rect_widget_global(const QWidget* widget) {
    if (widget == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("widget == NULL"));
    if (!widget->isVisible()) return QRect();
    const QRect local = widget->rect();
    // QRect counts its bottom right corner as inside, and so does this constructor, so the size is
    // kept: 100 x 40 at (10, 20) has the corners (10, 20) and (109, 59).
    return QRect(widget->mapToGlobal(local.topLeft()), widget->mapToGlobal(local.bottomRight()));
}

// Pure geometry: a visible widget counts even where another window covers it.
bool XTools::is_cursor_inside_widget(const QWidget* widget) {
    if (widget == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("widget == NULL"));
    if (!widget->isVisible()) return false;
    const QRect global = rect_widget_global(widget);
    return global.isValid() && global.contains(QCursor::pos());
}

// ---- mouse events ----

void XTools::sendMouseMove(QWidget* widget, const QPoint& pos) {
    if (widget == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("widget == NULL"));
    const QPoint at = centreRule(widget, pos);
    const QPoint global = widget->mapToGlobal(at);
    QMouseEvent event(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Moves the real pointer as well, so that handlers asking QCursor::pos() see the same place as
    // the event.
    QCursor::setPos(global);
    // Lets events already waiting, such as those caused by moving the pointer, run before the
    // synthetic move is sent.
    QCoreApplication::processEvents();
    QCoreApplication::sendEvent(widget, &event);
}

void XTools::sendMousePress(QWidget* widget, const QPoint& pos, Qt::MouseButton button) {
    if (widget == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("widget == NULL"));
    sendButtonEvent(widget, QEvent::MouseButtonPress, centreRule(widget, pos), button,
                    Qt::NoButton);
}

void XTools::sendMouseRelease(QWidget* widget, const QPoint& pos, Qt::MouseButton button) {
    if (widget == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("widget == NULL"));
    sendButtonEvent(widget, QEvent::MouseButtonRelease, centreRule(widget, pos), button,
                    Qt::NoButton);
}

// Takes pos literally, without the centre rule of the other senders: (0, 0) is the top left corner
// here.
void XTools::simulateMouseClickLeft(QWidget* widget, const QPoint& pos) {
    if (widget == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("widget == NULL"));
    // The press may make a handler delete the widget, for instance by closing its window; the
    // guard then turns null and the release is left out.
    QPointer<QWidget> guard(widget);
    sendButtonEvent(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    xSleep(50);
    if (guard)
        sendButtonEvent(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::LeftButton);
}

// ---- keyboard ----

unsigned int XTools::modifier() { return KernelGUI::modifier(); }
void XTools::set_modifier(unsigned int modifiers) { KernelGUI::set_mofifier(modifiers); }
// Asks for exactly this combination, whereas the tests below look at one key and ignore the rest.
// With Control and Shift held, is_modifier(Qt::ControlModifier) is false but is_modifier_control()
// is true.
bool XTools::is_modifier(unsigned int mask) { return modifier() == mask; }
bool XTools::is_modifier_shift() { return (modifier() & Qt::ShiftModifier) != 0; }
bool XTools::is_modifier_control() { return (modifier() & Qt::ControlModifier) != 0; }
bool XTools::is_modifier_alt() { return (modifier() & Qt::AltModifier) != 0; }
bool XTools::is_modifier_meta() { return (modifier() & Qt::MetaModifier) != 0; }
bool XTools::is_control_drag() {
    return is_modifier_control() && (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

// Each name except META brings its own separator, so Shift with Control reaches
// format_toString_arguments as "SHIFT | CONTROL | ".
QString XTools::modifiers_as_string() {
    QString text;
    if (is_modifier_shift()) text += QStringLiteral("SHIFT | ");
    if (is_modifier_control()) text += QStringLiteral("CONTROL | ");
    if (is_modifier_alt()) text += QStringLiteral("ALT | ");
    if (is_modifier_meta()) text += QStringLiteral("META");
    return format_toString_arguments(text);
}

// An empty sequence has no portable text and therefore counts as invalid.
bool XTools::isValidKeySequence(const QKeySequence& sequence) {
    return !sequence.toString(QKeySequence::PortableText).isEmpty();
}

// ---- GUI thread ----

void XTools::run_in_gui_thread(std::function<void()> fn, unsigned int delayMs) {
    qt::run_in_Gui_Thread(std::move(fn), delayMs);
}

void XTools::run_update_in_gui_thread(QWidget* widget, unsigned int delayMs) {
    // The widget may be gone when the repaint runs.
    QPointer<QWidget> guard(widget);
    run_in_gui_thread(
        [guard] {
            if (guard) guard->update();
        },
        delayMs);
}

void XTools::syncEvents() {
    // The toolkit's queue of this thread stands in for the native message pump.
    logDebugF("syncEvents (windows)");
    // Handlers run inside this call, so callers must expect widgets and state to have changed when
    // it returns.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    logDebugF("syncEvents (windows)");
}

// ---- layouts, process, switches ----

bool XTools::widgetReplace(QLayout* layout, QWidget* widgetOld, QWidget* widgetNew) {
    if (layout == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("layout == NULL"));
    if (widgetOld == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("wOld == NULL"));
    if (widgetNew == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("wNew == NULL"));
    logDebugF("XTools::::widgetReplace, layout with $ widgets", layout->count());
    // Nested layouts are searched too. On success the layout gives up the item of the old widget,
    // and deleting it falls to this function.
    QLayoutItem* oldItem = layout->replaceWidget(widgetOld, widgetNew, Qt::FindChildrenRecursively);
    if (oldItem == nullptr) {
        // Not found: the old widget stays where it is and the caller hears of it.
        logWarningF("XTools::::widgetReplace, NOT replaced !");
        return false;
    }
    delete oldItem;
    // Deleting the item did not delete its widget. Without a parent the old widget is hidden and
    // owned by nobody, so the caller has to keep or delete it.
    widgetOld->setParent(nullptr);
    logDebugF("XTools::::widgetReplace, replaced !");
    return true;
}

// Appends to the vector without clearing it and returns its total size: two widgets already there
// and three in the layout give 5. Spacers and nested layouts hold no widget of their own and are
// skipped.
int XTools::widgetsFromLayout(QLayout* layout, std::vector<QWidget*>& widgets) {
    if (layout == nullptr)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("layout == NULL"));
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item != nullptr && item->widget() != nullptr) widgets.push_back(item->widget());
    }
    return int(widgets.size());
}

// Only asks the event loop to end; the code after the call still runs.
void XTools::exitGui(int code) { QCoreApplication::exit(code); }

void XTools::reboot_program() {
    // Set before the loop is told to end, so the wish is already recorded when exec() returns.
    Kernel::setRebootProgram(true);
    QCoreApplication::exit(0);
}

bool XTools::isDebug() { return atomicFlagDebug; }

void XTools::setDebug(bool on) {
    atomicFlagDebug = on;
    logDebugF("XTools::set_debug, $", on);
}

unsigned int XTools::guiHint() { return guiHintValue.load(); }
// Replaces the whole value; bits of an earlier hint are not kept.
void XTools::setGuiHint(unsigned int hint) { guiHintValue.store(hint); }

// Reads the environment variable on each call, so a change takes effect at once. Unset, "abc" or
// "7" all give the in-case-of-error state; only 0 to 2 are converted.
VEK_SHOW_VEKSTATE XTools::getVekShowState() {
    bool ok = false;
    const int value = getEnv(envShowState).toInt(&ok, 10);
    if (!ok || value < 0 || value > 2) return VEK_SHOW_VEKSTATE_IN_CASE_OF_ERROR;
    return VEK_SHOW_VEKSTATE(value);
}

// Stores the mode as the decimal number that getVekShowState() parses; no copy is kept here.
void XTools::setVekShowState(VEK_SHOW_VEKSTATE mode) {
    setEnv(envShowState, QString::number(int(mode)));
}

void XTools::hideVekShowState() { setVekShowState(VEK_SHOW_VEKSTATE_NEVER); }

bool XTools::isShowVekStateAlways() { return getVekShowState() == VEK_SHOW_VEKSTATE_ALWAYS; }
// Also true when the variable is unset or unusable, because getVekShowState() falls back to this
// state.
bool XTools::isShowVekStateInCaseOfError() {
    return getVekShowState() == VEK_SHOW_VEKSTATE_IN_CASE_OF_ERROR;
}
bool XTools::isShowVekStateNever() { return getVekShowState() == VEK_SHOW_VEKSTATE_NEVER; }

}  // namespace vek
