#pragma once
// Static GUI utilities of the framework: text forms of toolkit values, screens and input,
// hand-over to the GUI thread, configuration and cache folders, translation, fonts, colours
// and style sheets, desktop integration. The members are defined in plind/src/xtools/, one
// source file per group.
#include "vek/XAtomic.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/VekShowState.h"

#include <QDir>
#include <QFileInfo>
#include <QRect>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>
#include <map>
#include <vector>

class QBuffer;
class QColor;
class QEvent;
class QFont;
class QIcon;
class QImage;
class QKeySequence;
class QLayout;
class QLine;
class QLineF;
class QMargins;
class QObject;
class QPixmap;
class QPoint;
class QScreen;
class QSize;
class QTimeZone;
class QVector2D;
class QVector3D;
class QWidget;

#include <functional>
#include <vector>

class QChar;
class QColor;
class QComboBox;
class QFont;
class QFontMetrics;
class QFrame;
class QPoint;
class QWidget;

namespace vek {

class AbstractWindow;
class XAction;
class XButton;
class XMemFile;
class XNode;
class XPanel;

class VEK_PLIND_EXPORT XTools {
public:
    XTools() = delete;

    // ---- Text forms for logs and event names ----
    static QString Vector2D_as_string(const QVector2D& v);
    static QString Vector3D_as_string(const QVector3D& v);
    // "(255, 0, 0, [255]) - #ff0000"
    static QString colorAsString(const QColor& colour);
    static QString fontAsString(const QFont& font);
    static QString iconToString(const QIcon& icon);
    static QString imageToString(const QImage& image);
    static QString pixmapToString(const QPixmap& pixmap);
    static QString lineAsString(const QLine& line);
    static QString lineFAsString(const QLineF& line);
    // Left, top, bottom, right: bottom comes before right.
    static QString marginAsString(const QMargins& margins);
    static QString bufferToString(const QBuffer& buffer);
    static QString screenToString(const QScreen* screen);
    static QString stringListAsString(const QStringList& list);
    static QString stringVectorAsString(const std::vector<QString>& list);
    // Short: the part after the last "/" of the identifier.
    static QString timeZoneAsString(const QTimeZone& zone, bool shortForm);
    // Plain class name of the dynamic type, "@" and the object name when it has one.
    static QString toString(const QObject* object);
    static QString role_to_string(int role);
    static QString drop_action_to_string(Qt::DropAction action);
    // The toolkit's name of an event type; "Q-X-Event" from 1001 up, "Q-Other-Event" for
    // numbers the toolkit does not name.
    static QString qEventToString(int type);
    static QString qEventToString(const QEvent* event);
    // "MouseButtonPress (2)"
    static QString toString(const QEvent* event);
    // Every named event type but "None", by number; filled on the first call.
    static const std::map<int, QString>& qevent_map_info();
    static void show_qevent_map(unsigned int indent);

    // ---- Screen, input, GUI-thread and application helpers ----
    // The general GUI debug switch for optional trace lines.
    static XAtomic<bool> atomicFlagDebug;

    // The virtual geometry of the primary screen.
    static QRect screenRect();
    // The rectangle when the screen holds it, else moved to the screen's top-left corner,
    // else the screen itself.
    static QRect adapt_to_screen_limits(const QRect& rect);
    static QRect rect_widget_global(const QWidget* widget);
    static bool is_cursor_inside_widget(const QWidget* widget);

    // Position (0, 0) stands for the widget's centre.
    static void sendMouseMove(QWidget* widget, const QPoint& pos);
    static void sendMousePress(QWidget* widget, const QPoint& pos, Qt::MouseButton button);
    static void sendMouseRelease(QWidget* widget, const QPoint& pos, Qt::MouseButton button);
    // Left press, 50 ms, release, at the position as given; blocks the caller.
    static void simulateMouseClickLeft(QWidget* widget, const QPoint& pos);

    // The keyboard modifiers of the last key event the GUI kernel saw.
    static unsigned int modifier();
    static void set_modifier(unsigned int modifiers);
    static bool is_modifier(unsigned int mask);  // exactly these
    static bool is_modifier_shift();
    static bool is_modifier_control();
    static bool is_modifier_alt();
    static bool is_modifier_meta();
    // Ctrl with the left mouse button down: the gesture that drags a file out. A selection
    // made by a key or by the program is none, even after a Ctrl+key (a drag without a
    // pressed button waits for a release that never comes, and the window stops).
    static bool is_control_drag();
    static QString modifiers_as_string();  // "SHIFT | ALT"
    static bool isValidKeySequence(const QKeySequence& sequence);

    // From another thread posted at once; in the GUI thread after the delay (0: at once).
    static void run_in_gui_thread(std::function<void()> fn, unsigned int delayMs);
    // Repaints the widget in the GUI thread; nothing when the widget is gone by then.
    static void run_update_in_gui_thread(QWidget* widget, unsigned int delayMs);
    // Delivers what is queued for the calling thread.
    static void syncEvents();

    // Replaces the old widget by the new one in the layout or a nested one. False (WARN) when
    // the old widget is not there; it then stays where it is.
    static bool widgetReplace(QLayout* layout, QWidget* widgetOld, QWidget* widgetNew);
    // Appends the layout's widgets in item order; the vector's size afterwards.
    static int widgetsFromLayout(QLayout* layout, std::vector<QWidget*>& widgets);
    static void exitGui(int code);
    // The restart happens after the main method has returned.
    static void reboot_program();
    static bool isDebug();
    static void setDebug(bool on);
    static unsigned int guiHint();
    static void setGuiHint(unsigned int hint);

    // Run-state dialog at the end of a run, kept in the environment variable "vekShowState".
    static VEK_SHOW_VEKSTATE getVekShowState();
    static void setVekShowState(VEK_SHOW_VEKSTATE mode);
    static void hideVekShowState();
    static bool isShowVekStateAlways();
    static bool isShowVekStateInCaseOfError();
    static bool isShowVekStateNever();

    // ---- Configuration and cache folders ----
    // The folder of the configuration file.
    static QDir get_absolute_config_dir();
    // The name in the configuration folder; an empty name gives the configuration file.
    static QFileInfo get_absolute_config_file_path(const QString& name);
    // The folder "cache" in the configuration folder, made when missing; failing that, the
    // process ends.
    static QDir get_create_cache_dir();
    static QFileInfo get_absolute_cache_file_path(const QString& name);
    // MD5 of "path,ms,n" in upper-case hex, then the suffix; empty for a missing file.
    static QString make_cache_fileName(const QString& path, quint32 n, const QString& suffix);
    // "cache" is gone when this returns; its contents are removed on the pool.
    static void empty_out_cache_dir();
    // Latin-1 text up to the first zero byte; empty when the file cannot be read.
    static QString readFromAsciiFile(const QString& path);

    // ---- Translation and language file ----
    // The language table (never freed) and the current language code.
    static XNode* nGUI;
    static QString lang;
    // Loads the table once; with preferConfigCopy from "lang.xml" in the configuration
    // folder, written from the built-in file when missing or damaged.
    static XNode* lang_ini(bool preferConfigCopy);
    static bool set_lang(const QString& code);
    static bool is_lang_valid(const QString& code);
    static std::vector<QString> get_ar_lang();
    static std::vector<QString> get_ar_lang_from_node(const XNode* node);
    static void set_lang_path(const QString& path);
    static QString get_lang_path();

    // ---- Fonts ----
    // The font's point size, else its pixel size, else def.
    static int fontSize(QWidget* widget, int def);
    static int fontWeight(QWidget* widget);
    // The setters build a new font from the widget's (stretch, spacing and the like are lost)
    // and set it on the widget and, with recursive, on every widget inside a panel.
    static void setFontSize(QWidget* widget, int size, bool recursive);
    static void setFontWeight(QWidget* widget, int weight, bool recursive);
    static void setFontWeightBold(QWidget* widget, bool recursive);
    static void setFontWeightNormal(QWidget* widget, bool recursive);
    static void addFontWeight(QWidget* widget, int delta, bool recursive);
    static void setFontItalic(QWidget* widget, bool recursive);
    static void setFontRecursive(QWidget* widget, const QFont& font);
    // Point size + delta; a pixel font below 64 px grows by delta pixels, larger ones stay.
    static QFont get_font_resized(const QFont& font, int delta);
    static QFont getMonoFont(int pixelSize);
    static bool isMonoFont(const QFont& font);
    static bool isMonoFont(QWidget* widget);
    static double get_font_scale_factor();
    static void set_font_scale_factor(double factor);
    // Advance of the first length characters (-1: all).
    static int width_str_pixel(const QFontMetrics& metrics, const QString& text, int length = -1);
    static int width_str_pixel(const QFontMetrics& metrics, QChar c);
    // Replaces the application fonts by the files (empty: the library's Source Code Pro set)
    // and makes family at pointSize the application's default font.
    static void loadGUIFonts(const QString& family, int pointSize, bool antialias,
                             const std::vector<QString>& files);

    // ---- Colours, style sheets and flashing ----
    // #rrggbb, any name the toolkit knows, or an unsigned decimal 0xRRGGBB (opaque).
    static QColor colorFromString(const QString& text);
    static QString colorToString(const QColor& color);  // #rrggbb
    // The palette's Text colour; gray for a null widget.
    static QColor backgroundColor(QWidget* widget);
    // Replaces the widget's style sheet by one background rule for its toolkit class.
    static void setBackgroundColor(QWidget* widget, const QString& color);
    static void setBackgroundColor(QWidget* widget, const QColor& color);
    // Style-sheet selector class of the widget ("QFrame" for every frame but labels).
    static QString get_first_QType_from_XType(QWidget* widget);
    static bool isVekStyleDark();
    // Modal colour chooser; true and out set when the user accepts.
    static bool getTheColor(const QColor& initial, QColor& out, QWidget* parent);
    // The pixel at the global position of the primary screen; invalid without a screen.
    static QColor grabScreenColor(const QPoint& globalPos);
    // Fusion style for the application and the dark sheet for the widget alone (when given);
    // returns the sheet.
    static QString setDarkStyle(QWidget* widget);
    // Hover, pressed and checked colours of a button.
    static void setXButton_Style(XButton* button, const QColor& c1, const QColor& c2,
                                 const QColor& c3, const QColor& c4);
    static void setSunken(QFrame* frame);
    static void setFrameless(QWidget* widget);
    // Background start at once, end after ms (a widget gone by then is left alone).
    static void flash_widget(QWidget* widget, const QColor& start, const QColor& end,
                             unsigned int ms);

    // ---- Labels, buttons and combo boxes ----
    // Widest label the texts need (margins and text advance), at least 10.
    static unsigned int getLongestXLabel(const std::vector<QString>& texts);
    // Fixed roll-over colours on the panel's buttons and combo boxes; with recursive also in
    // nested panels. The colour arguments are only handed on.
    static void setXButtonsStyle(XPanel* panel, bool recursive, const QColor& c1, const QColor& c2,
                                 const QColor& c3, const QColor& c4);
    // Flashes the edit field of an editable combo box for 600 ms (ms is not used).
    static void flash_combobox_editable(QComboBox* comboBox, unsigned int ms);

    // ---- Panels, splitters and widget information ----
    static bool isPanel(const QWidget* widget);
    static bool isContentPanel(const QWidget* widget);
    static bool isPanelSplit(const QWidget* widget);
    static bool isSplitter(const QWidget* widget);
    // The own toString of a panel, splitter, button or label; "widget" for any other widget,
    // "widget==nullptr" for none.
    static QString widgetInfo(const QWidget* widget);

    // ---- Desktop integration, images and small dialogs ----
    // The local-file URL of the absolute path goes to the desktop services
    // (QDesktopServices::openUrl); false (ERROR) when they refuse it.
    static bool open_file_with_default_program(const QFileInfo& file);
    static bool open_file_with_default_program(const QString& path);
    // The folder (the path itself or the file's folder) through the desktop services; when
    // they refuse it, "nemo", else "nautilus" started detached with the absolute path; false
    // (ERROR) when none takes it.
    static bool showFolderInFileManager(const QString& path);
    static QIcon get_file_icon_association(const QFileInfo& file);
    static QIcon get_file_icon_association(const QString& path);
    // Drags the file out of the widget (blocks until the drop); the ignore action at once for
    // a missing file.
    static Qt::DropAction drop_file(QWidget* widget, const QFileInfo& file);
    static Qt::DropAction drop_file(QWidget* widget, const QString& path);
    // "jpg", "jpeg", "png", "gif" or "bmp": case-sensitive, without the dot.
    static bool isQtImage(const QString& suffix);
    // Larger images are refused before decoding (256 MiB at four bytes a pixel).
    static constexpr qint64 maxImagePixels = qint64(1) << 26;
    // width 0: as decoded; force: scaled to width; else only shrunk to it. A null image for
    // memory that is no image, does not decode, or announces more than maxImagePixels.
    // Touches no widget: callable from worker threads.
    static QImage imageFromXMem(const XMemFile& memory, unsigned int width, bool force);
    // Scaled smoothly to width when width > 0 and it differs.
    static QPixmap read_pixMap(const QString& path, int width, const char* format);
    // Fitted into the size (aspect ratio kept); null (ERROR) when unreadable.
    static QPixmap pixmap_from_file(const QString& path, const QSize& size);
    // width 0: the icon of the path as it stands; ERROR for a null or empty icon.
    static QIcon get_icon(const QString& path, int width, const char* format);
    static void setCursorPixmap(QWidget* widget, const QString& path, const QPoint& hotSpot);
    // The framework's about box; modal with a "Show env" button that opens showEnv. Closed
    // boxes are deleted.
    static void showAboutVek(QWidget* parent, const QString& title, const QString& text,
                             const QString& imagePath, bool modal);
    // Modal list of the process environment, sorted; nothing without an application node.
    // The icon path is not used.
    static void showEnv(QWidget* parent, const QString& title, const QString& iconPath);

    // ---- Actions and windows ----
    // A new action "vek.hotkey" with the key on the widget; an action of the widget already
    // bound to that key is taken off it (WARN), not deleted.
    static XAction* addHotKey(QWidget* widget, int key, std::function<void()> fn);
    // The top-level framework main windows in the toolkit's order; dialogs are not among them.
    static std::vector<AbstractWindow*> getAbstractWindows(bool onlyVisible, bool withoutLogWindow);
    static void closeAllAbstractWindows(bool onlyVisible, bool withoutLogWindow);
    // Closes the windows a user still has open, those hidden to the tray among them, without
    // showing them; windows closed already or never shown are left alone.
    static void closeOpenAbstractWindows(bool withoutLogWindow);
    // A framework window is placed through its setBounds; another widget is only moved.
    static void centerOnScreen(QWidget* widget);
    static void centerOnScreen(QWidget* widget, const QSize& size);

private:
    // ---- Fonts (private) ----
    static void apply_to_widget(QWidget* widget, bool recursive,
                                const std::function<void(QWidget*)>& operation);

    // ---- Colours, style sheets and flashing (private) ----
    static void setXComboBox_Style(QComboBox* combo, const QColor& c1, const QColor& c2,
                                   const QColor& c3, const QColor& c4);
};

// The translation of the English key into the current language, or the key itself.
VEK_PLIND_EXPORT QString xt(const QString& key);
VEK_PLIND_EXPORT QString xtFromNode(const XNode* node, const QString& key, const QString& code);
// For the library's own widgets: the translation once a program has loaded its language
// table, else the key (a library user without one keeps the English texts).
VEK_PLIND_EXPORT QString xtLoaded(const QString& key);

}  // namespace vek
