// Text forms of toolkit values for log lines and debug views, and the names of event types.
#include "vek/plind/XTools.h"

#include "vek/FormatHelpers.h"
#include "vek/Platform.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"

#include <QBuffer>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLine>
#include <QMargins>
#include <QPixmap>
#include <QScreen>
#include <QTimeZone>
#include <QVector2D>
#include <QVector3D>

#include <algorithm>
#include <iterator>
#include <typeinfo>

namespace vek {

namespace {

// The names the toolkit's event-type enumeration declares from 0 to 218 and 1000; where two
// names share a number, the first declared one.
struct EventName {
    // The toolkit's number for the type. It is the search key, so the rows must stay in rising
    // order of this field.
    int type;
    // Plain ASCII literal with static lifetime, so the pointer can be handed out without a copy.
    const char* name;
};
// eventName() searches this table by halving, so a new row belongs at its sorted place and not at
// the end. Gaps are allowed: 27 is followed directly by 31, and a lookup of 28 finds nothing. A
// number must not appear twice, since the search would reach only the first of the two rows.
const EventName eventNames[] = {
    {0, "None"},
    {1, "Timer"},
    {2, "MouseButtonPress"},
    {3, "MouseButtonRelease"},
    {4, "MouseButtonDblClick"},
    {5, "MouseMove"},
    {6, "KeyPress"},
    {7, "KeyRelease"},
    {8, "FocusIn"},
    {9, "FocusOut"},
    {10, "Enter"},
    {11, "Leave"},
    {12, "Paint"},
    {13, "Move"},
    {14, "Resize"},
    {15, "Create"},
    {16, "Destroy"},
    {17, "Show"},
    {18, "Hide"},
    {19, "Close"},
    {20, "Quit"},
    {21, "ParentChange"},
    {22, "ThreadChange"},
    {23, "FocusAboutToChange"},
    {24, "WindowActivate"},
    {25, "WindowDeactivate"},
    {26, "ShowToParent"},
    {27, "HideToParent"},
    {31, "Wheel"},
    {33, "WindowTitleChange"},
    {34, "WindowIconChange"},
    {35, "ApplicationWindowIconChange"},
    {36, "ApplicationFontChange"},
    {37, "ApplicationLayoutDirectionChange"},
    {38, "ApplicationPaletteChange"},
    {39, "PaletteChange"},
    {40, "Clipboard"},
    {42, "Speech"},
    {43, "MetaCall"},
    {50, "SockAct"},
    {51, "ShortcutOverride"},
    {52, "DeferredDelete"},
    {60, "DragEnter"},
    {61, "DragMove"},
    {62, "DragLeave"},
    {63, "Drop"},
    {64, "DragResponse"},
    {68, "ChildAdded"},
    {69, "ChildPolished"},
    {71, "ChildRemoved"},
    {73, "ShowWindowRequest"},
    {74, "PolishRequest"},
    {75, "Polish"},
    {76, "LayoutRequest"},
    {77, "UpdateRequest"},
    {78, "UpdateLater"},
    {79, "EmbeddingControl"},
    {80, "ActivateControl"},
    {81, "DeactivateControl"},
    {82, "ContextMenu"},
    {83, "InputMethod"},
    {87, "TabletMove"},
    {88, "LocaleChange"},
    {89, "LanguageChange"},
    {90, "LayoutDirectionChange"},
    {91, "Style"},
    {92, "TabletPress"},
    {93, "TabletRelease"},
    {94, "OkRequest"},
    {95, "HelpRequest"},
    {96, "IconDrag"},
    {97, "FontChange"},
    {98, "EnabledChange"},
    {99, "ActivationChange"},
    {100, "StyleChange"},
    {101, "IconTextChange"},
    {102, "ModifiedChange"},
    {103, "WindowBlocked"},
    {104, "WindowUnblocked"},
    {105, "WindowStateChange"},
    {106, "ReadOnlyChange"},
    {109, "MouseTrackingChange"},
    {110, "ToolTip"},
    {111, "WhatsThis"},
    {112, "StatusTip"},
    {113, "ActionChanged"},
    {114, "ActionAdded"},
    {115, "ActionRemoved"},
    {116, "FileOpen"},
    {117, "Shortcut"},
    {118, "WhatsThisClicked"},
    {120, "ToolBarChange"},
    {121, "ApplicationActivate"},
    {122, "ApplicationDeactivate"},
    {123, "QueryWhatsThis"},
    {124, "EnterWhatsThisMode"},
    {125, "LeaveWhatsThisMode"},
    {126, "ZOrderChange"},
    {127, "HoverEnter"},
    {128, "HoverLeave"},
    {129, "HoverMove"},
    {131, "ParentAboutToChange"},
    {132, "WinEventAct"},
    {152, "AcceptDropsChange"},
    {154, "ZeroTimerEvent"},
    {155, "GraphicsSceneMouseMove"},
    {156, "GraphicsSceneMousePress"},
    {157, "GraphicsSceneMouseRelease"},
    {158, "GraphicsSceneMouseDoubleClick"},
    {159, "GraphicsSceneContextMenu"},
    {160, "GraphicsSceneHoverEnter"},
    {161, "GraphicsSceneHoverMove"},
    {162, "GraphicsSceneHoverLeave"},
    {163, "GraphicsSceneHelp"},
    {164, "GraphicsSceneDragEnter"},
    {165, "GraphicsSceneDragMove"},
    {166, "GraphicsSceneDragLeave"},
    {167, "GraphicsSceneDrop"},
    {168, "GraphicsSceneWheel"},
    {169, "KeyboardLayoutChange"},
    {170, "DynamicPropertyChange"},
    {171, "TabletEnterProximity"},
    {172, "TabletLeaveProximity"},
    {173, "NonClientAreaMouseMove"},
    {174, "NonClientAreaMouseButtonPress"},
    {175, "NonClientAreaMouseButtonRelease"},
    {176, "NonClientAreaMouseButtonDblClick"},
    {177, "MacSizeChange"},
    {178, "ContentsRectChange"},
    {179, "MacGLWindowChange"},
    {180, "FutureCallOut"},
    {181, "GraphicsSceneResize"},
    {182, "GraphicsSceneMove"},
    {183, "CursorChange"},
    {184, "ToolTipChange"},
    {185, "NetworkReplyUpdated"},
    {186, "GrabMouse"},
    {187, "UngrabMouse"},
    {188, "GrabKeyboard"},
    {189, "UngrabKeyboard"},
    {191, "MacGLClearDrawable"},
    {192, "StateMachineSignal"},
    {193, "StateMachineWrapped"},
    {194, "TouchBegin"},
    {195, "TouchUpdate"},
    {196, "TouchEnd"},
    {197, "NativeGesture"},
    {198, "Gesture"},
    {199, "RequestSoftwareInputPanel"},
    {200, "CloseSoftwareInputPanel"},
    {202, "GestureOverride"},
    {203, "WinIdChange"},
    {204, "ScrollPrepare"},
    {205, "Scroll"},
    {206, "Expose"},
    {207, "InputMethodQuery"},
    {208, "OrientationChange"},
    {209, "TouchCancel"},
    {210, "ThemeChange"},
    {211, "SockClose"},
    {212, "PlatformPanel"},
    {213, "StyleAnimationUpdate"},
    {214, "ApplicationStateChange"},
    {215, "WindowChangeInternal"},
    {216, "ScreenChangeInternal"},
    {217, "PlatformSurface"},
    {218, "Pointer"},
    {1000, "User"},
};

// Binary search for an exact number. The result points at a literal and is nullptr for a number
// without a row, so callers must test it before they build a string.
const char* eventName(int type) {
    // The table is sorted by number.
    const auto end = std::end(eventNames);
    // Yields the first row whose number is not below the wanted one, which need not be a match.
    // For 28 it stops at the row of 31, for 219 at the row of 1000, and for 1001 it returns end.
    const auto it = std::lower_bound(std::begin(eventNames), end, type,
                                     [](const EventName& e, int t) { return e.type < t; });
    // The end test comes first because end must not be dereferenced; the equality test then
    // rejects a neighbour such as 31 found for 28. A negative number lands on the row of 0 and is
    // rejected the same way.
    return (it != end && it->type == type) ? it->name : nullptr;
}

// Maps a style hint to its name by position. A hint outside 0 to 8 gives a null string, which
// leaves the field blank in fontAsString().
QString styleHintName(int hint) {
    // The index is the hint's numeric value, so the order of the names matters: 2 is Courier and 7
    // is Monospace. A name put in the middle would shift those after it.
    static const char* const names[] = {"Helvectica", "Times",     "Courier",
                                        "OldEnglish", "System",    "AnyStyle",
                                        "Cursive",    "Monospace", "Fantasy"};
    // Both bounds are checked before the array is read. The array size is cast to int to keep the
    // comparison signed.
    if (hint < 0 || hint >= int(std::size(names))) return QString();
    return QString::fromLatin1(names[hint]);
}

// Shared by the list and the vector form so that both look alike. Elements are neither quoted nor
// escaped: the two entries a and b give (a,b), and so does the single entry "a,b". An empty list
// gives ().
QString joinPlain(const QStringList& list) {
    return QLatin1Char('(') + list.join(QLatin1Char(',')) + QLatin1Char(')');
}

}  // namespace

// The arguments fill the $ marks from left to right, here and in the other formats below, so marks
// and arguments must agree in number and order.
QString XTools::Vector2D_as_string(const QVector2D& v) { return xprintF("($, $)", v.x(), v.y()); }

QString XTools::Vector3D_as_string(const QVector3D& v) {
    return xprintF("($, $, $)", v.x(), v.y(), v.z());
}

// The bracketed number is the alpha value. It is printed on its own because name() without a
// format gives only the #rrggbb part. Opaque red reads (255, 0, 0, [255]) - #ff0000. An invalid
// colour prints like opaque black, so the text cannot tell the two apart.
QString XTools::colorAsString(const QColor& colour) {
    return xprintF("($, $, $, [$]) - $", colour.red(), colour.green(), colour.blue(),
                   colour.alpha(), colour.name());
}

// A font is sized either in points or in pixels, and the toolkit reports -1 for the unit not in
// use. Both are printed so that the log shows which one was set; -1 here is therefore no error.
QString XTools::fontAsString(const QFont& font) {
    return xprintF("(family:'$', styleHint:$, pointSize:$, pixelSize:$)", font.family(),
                   styleHintName(int(font.styleHint())), font.pointSizeF(), font.pixelSize());
}

// Separates three states: no icon at all, an icon that reports no fixed sizes, and an icon with a
// list of sizes. The second can happen with a usable icon whose engine draws at whatever size is
// asked for.
QString XTools::iconToString(const QIcon& icon) {
    if (icon.isNull()) return QStringLiteral("isNull");
    // Called without arguments, this asks about the normal, switched-off look only; sizes present
    // just for other modes do not show up.
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty()) return QStringLiteral("availableSizes().isEmpty()");
    QStringList parts;
    for (const QSize& size : sizes) parts << xprintF("($)", size);
    return QStringLiteral("{ ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" }");
}

// The size is in device pixels, so the ratio is needed to read it: 200 by 100 at ratio 2 covers
// 100 by 50 logical units. A null image is accepted and shows a zero size and depth 0.
QString XTools::imageToString(const QImage& image) {
    return xprintF("{ size:$, depth:$ bits, pixel ratio:$ }", image.size(), image.depth(),
                   image.devicePixelRatio());
}

// Keeps the same layout as imageToString(), so a change to one format should be made in the other
// as well.
QString XTools::pixmapToString(const QPixmap& pixmap) {
    return xprintF("{ size:$, depth:$ bits, pixel ratio:$ }", pixmap.size(), pixmap.depth(),
                   pixmap.devicePixelRatio());
}

QString XTools::lineAsString(const QLine& line) {
    return xprintF("($ <-> $)", line.p1(), line.p2());
}

QString XTools::lineFAsString(const QLineF& line) {
    return xprintF("($ <-> $)", line.p1(), line.p2());
}

QString XTools::marginAsString(const QMargins& m) {
    return xprintF("$,$,$,$", m.left(), m.top(), m.bottom(), m.right());
}

// Reads the state without moving the position, so it can be called in the middle of reading. On a
// buffer that is not open, canReadLine is false and atEnd is true even when the size is above
// zero.
QString XTools::bufferToString(const QBuffer& buffer) {
    return xprintF("(sz:$, posMemory:$, canReadLine:$, atEnd:$)", format1000(buffer.size()),
                   format1000(buffer.pos()), buffer.canReadLine(), buffer.atEnd());
}

// Accepts nullptr, so a caller can pass a screen it has not checked.
QString XTools::screenToString(const QScreen* screen) {
    if (screen == nullptr) return QStringLiteral("QScreen==nullptr");
    const QSizeF mm = screen->physicalSize();
    // The casts cut off the fraction instead of rounding, so 344.8 mm prints as 344. The refresh
    // rate below is cut the same way, and 59.94 prints as 59.
    const QString physical = xprintF("$x$ mm", int(mm.width()), int(mm.height()));
    return xprintF("{ sz:$, viz:$, refresh:$, phys-sz:$, virt-sz:$, virt viz:$ }", screen->size(),
                   screen->geometry(), int(screen->refreshRate()), physical, screen->virtualSize(),
                   screen->virtualGeometry());
}

QString XTools::stringListAsString(const QStringList& list) { return joinPlain(list); }

// Copies into a QStringList only to share joinPlain() with the list form; the vector itself stays
// unchanged.
QString XTools::stringVectorAsString(const std::vector<QString>& list) {
    QStringList copy;
    copy.reserve(int(list.size()));
    for (const QString& s : list) copy << s;
    return joinPlain(copy);
}

// The short form keeps what follows the last slash. America/Argentina/Buenos_Aires has its last
// slash at index 17, so the text from index 18 on, Buenos_Aires, is returned. An id without a
// slash, such as UTC, comes back whole, and an invalid zone gives an empty string in both forms.
QString XTools::timeZoneAsString(const QTimeZone& zone, bool shortForm) {
    const QString id = QString::fromUtf8(zone.id());
    if (!shortForm) return id;
    const int slash = id.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? id : id.mid(slash + 1);
}

// Gives the class name and, if the object has a name, an @ and that name: a widget named main ends
// in @main.
QString XTools::toString(const QObject* object) {
    if (object == nullptr) return QStringLiteral("obj==nullptr");
    // QObject is polymorphic, so typeid on the dereferenced pointer reports the class of the
    // actual object and not QObject. The null test must stay above it, because typeid of a
    // dereferenced null pointer throws. Called from a destructor, it reports the class being
    // destroyed at that moment.
    QString text = deMangle(typeid(*object).name());
    if (!object->objectName().isEmpty()) text += QLatin1Char('@') + object->objectName();
    return text;
}

// Numbers without a case keep their value in the text. That covers the gap from 15 to 26 as well
// as a program's own roles above 256: 257 gives UNKNOWN-ROLE:257.
QString XTools::role_to_string(int role) {
    switch (role) {
    case 0: return QStringLiteral("DisplayRole");
    case 1: return QStringLiteral("DecorationRole");
    case 2: return QStringLiteral("EditRole");
    case 3: return QStringLiteral("ToolTipRole");
    case 4: return QStringLiteral("StatusTipRole");
    case 5: return QStringLiteral("WhatsThisRole");
    case 6: return QStringLiteral("FontRole");
    case 7: return QStringLiteral("TextAlignmentRole");
    case 8: return QStringLiteral("BackgroundRole");
    case 9: return QStringLiteral("TextColorRole");
    case 10: return QStringLiteral("CheckStateRole");
    case 11: return QStringLiteral("AccessibleTextRole");
    case 12: return QStringLiteral("AccessibleDescriptionRole");
    case 13: return QStringLiteral("SizeHintRole");
    case 14: return QStringLiteral("InitialSortOrderRole");
    case 27: return QStringLiteral("DisplayPropertyRole");
    case 28: return QStringLiteral("DecorationPropertyRole");
    case 29: return QStringLiteral("ToolTipPropertyRole");
    case 30: return QStringLiteral("StatusTipPropertyRole");
    case 31: return QStringLiteral("WhatsThisPropertyRole");
    case 256: return QStringLiteral("UserRole");
    default: return xprintF("UNKNOWN-ROLE:$", role);
    }
}

// Names one single action and does not split combined flags. Copy and move together make 3, which
// has no case and gives "unknown action".
QString XTools::drop_action_to_string(Qt::DropAction action) {
    switch (int(action)) {
    case 0: return QStringLiteral("IgnoreAction");
    case 1: return QStringLiteral("CopyAction");
    case 2: return QStringLiteral("MoveAction");
    case 4: return QStringLiteral("LinkAction");
    case 255: return QStringLiteral("ActionMask");
    case 32770: return QStringLiteral("TargetMoveAction");
    default: return QStringLiteral("unknown action");
    }
}

// Gives a fixed text for a number without a name, so the result is never empty.
QString XTools::qEventToString(int type) {
    // Strictly greater, so 1000 itself still reaches the table and gives "User". Registered types
    // above it share one text; toString() adds the number that tells them apart.
    if (type > 1000) return QStringLiteral("Q-X-Event");
    if (const char* name = eventName(type)) return QString::fromLatin1(name);
    return QStringLiteral("Q-Other-Event");
}

// Checks for nullptr before the type is read and returns the name alone, without the number.
QString XTools::qEventToString(const QEvent* event) {
    if (event == nullptr) return QStringLiteral("QEvent==nullptr");
    return qEventToString(int(event->type()));
}

// Adds the number to the name, as in "Wheel (31)". This matters most for types that share a text:
// 28 gives "Q-Other-Event (28)".
QString XTools::toString(const QEvent* event) {
    if (event == nullptr) return QStringLiteral("QEvent==nullptr");
    return xprintF("$ ($)", qEventToString(int(event->type())), int(event->type()));
}

// The reference is to a static local map, so it stays valid after the call and callers need no
// copy. Iteration runs in rising order of the number.
const std::map<int, QString>& XTools::qevent_map_info() {
    // Filled once; the language makes the first fill safe from any thread.
    static const std::map<int, QString> map = [] {
        std::map<int, QString> m;
        for (const EventName& e : eventNames) {
            // Type 0 is left out of the map, although qEventToString(0) still answers "None" from
            // the table.
            if (e.type != 0) m.emplace(e.type, QString::fromLatin1(e.name));
        }
        return m;
    }();
    return map;
}

// Writes one line with the number of entries and then one line per entry, indented four further.
// The first call also builds the map.
void XTools::show_qevent_map(unsigned int indent) {
    const std::map<int, QString>& map = qevent_map_info();
    logDebugF(indent, "XTools::show_qevent_map, size:$", unsigned(map.size()));
    for (const auto& [type, name] : map) {
        logDebugF(indent + 4, "XTools::show_qevent_map, [$] = '$'", type, name);
    }
}

}  // namespace vek
