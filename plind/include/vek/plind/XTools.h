#pragma once
// Static GUI utilities of the framework: text forms of toolkit values, screens and input,
// hand-over to the GUI thread, configuration and cache folders, translation, fonts, colours
// and style sheets, desktop integration. The members are defined in plind/src/xtools/, one
// source file per group.
#include "vek/plind/PlindExport.h"

#include <QString>

#include <functional>
#include <vector>

class QChar;
class QColor;
class QComboBox;
class QFont;
class QFontMetrics;
class QFrame;
class QPoint;
class QPushButton;
class QWidget;

namespace vek {

class VEK_PLIND_EXPORT XTools {
public:
    XTools() = delete;

    // ---- Text forms for logs and event names ----

    // ---- Screen, input, GUI-thread and application helpers ----

    // ---- Configuration and cache folders ----

    // ---- Translation and language file ----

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
    // Modal colour chooser; true and out set when the user accepts.
    static bool getTheColor(const QColor& initial, QColor& out, QWidget* parent);
    // The pixel at the global position of the primary screen; invalid without a screen.
    static QColor grabScreenColor(const QPoint& globalPos);
    // Fusion style for the application and the dark sheet for the widget alone (when given);
    // returns the sheet.
    static QString setDarkStyle(QWidget* widget);
    // Hover, pressed and checked colours of a push button (XButton).
    static void setXButton_Style(QPushButton* button, const QColor& c1, const QColor& c2,
                                 const QColor& c3, const QColor& c4);
    static void setSunken(QFrame* frame);
    static void setFrameless(QWidget* widget);
    // Background start at once, end after ms (a widget gone by then is left alone).
    static void flash_widget(QWidget* widget, const QColor& start, const QColor& end,
                             unsigned int ms);

    // ---- Widgets and panels ----

    // ---- Desktop integration, images and small dialogs ----

private:
    // ---- Fonts (private) ----
    static void apply_to_widget(QWidget* widget, bool recursive,
                                const std::function<void(QWidget*)>& operation);

    // ---- Colours, style sheets and flashing (private) ----
    static void setXComboBox_Style(QComboBox* combo, const QColor& c1, const QColor& c2,
                                   const QColor& c3, const QColor& c4);
};

}  // namespace vek
