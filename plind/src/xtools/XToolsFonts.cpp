// Fonts of vek::XTools: size, weight and slant of widgets (and of the widgets inside a panel),
// resized and fixed-width fonts, text widths and the application's font files.
#include "vek/plind/Vekron.h"
#include "vek/plind/XTools.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

namespace vek {

namespace {

// Handed to nullPointerHandling as the place of the error, where other sources of XTools pass
// __FILE__.
const char* const kSource = "plind/src/xtools/XToolsFonts";

// The library's Source Code Pro set, in load order.
const char* const kDefaultFontFiles[] = {
    ":/res/fonts/source-code-pro/SourceCodePro-ExtraLight.ttf",
    ":/res/fonts/source-code-pro/SourceCodePro-Light.ttf",
    ":/res/fonts/source-code-pro/SourceCodePro-Regular.ttf",
    ":/res/fonts/source-code-pro/SourceCodePro-Semibold.ttf",
    ":/res/fonts/source-code-pro/SourceCodePro-Bold.ttf",
    ":/res/fonts/source-code-pro/SourceCodePro-Black.ttf",
};

// The regular face of that set: the fixed-width font where the system has none.
const char* const kMonoFontFile = ":/res/fonts/source-code-pro/SourceCodePro-Regular.ttf";

// The toolkit's weight scale ends at 99.
int boundedWeight(int weight) { return qBound(0, weight, 99); }

// Callers use the pointer right after their null check, with no else branch, so this must not
// return. The line comes from the caller's __LINE__, so the report points at the failed check and
// not at this helper.
[[noreturn]] void nullWidget(int line, const char* text) {
    nullPointerHandling(kSource, line, QString::fromLatin1(text));
}

}  // namespace

// Runs the operation on the widget itself, then, if it is a panel and recursive is set, on the
// widgets found below it. A start widget that is no panel gets the operation alone, even if it has
// children. The operation must give the same result when repeated: with panel A holding panel B
// holding label L, A's list contains B and L, and B's walk reaches L as well, so L is handled
// twice.
void XTools::apply_to_widget(QWidget* widget, bool recursive,
                             const std::function<void(QWidget*)>& operation) {
    if (widget == nullptr) nullWidget(__LINE__, "widget == NULL");
    operation(widget);
    if (!recursive || !isPanel(widget)) return;
    // Nested panels are walked again from here: their widgets get the operation more than
    // once, which changes nothing.
    const QList<QWidget*> inside = widget->findChildren<QWidget*>();
    // The list holds plain pointers taken before the walk, so the operation must not delete
    // widgets.
    for (QWidget* child : inside) apply_to_widget(child, recursive, operation);
}

// A QFont carries its size in points or in pixels, and the unused one reads -1. The number comes
// back without its unit: a 12 point font gives 12, a 16 pixel font gives 16. def is returned only
// if neither is positive.
int XTools::fontSize(QWidget* widget, int def) {
    if (widget == nullptr) {
        Logger::printToCout("XTools::fontSize, widget == nullptr!!!");
        nullWidget(__LINE__, "widget == NULL");
    }
    const QFont font = widget->font();
    if (font.pointSize() > 0) return font.pointSize();
    if (font.pixelSize() > 0) return font.pixelSize();
    return def;
}

int XTools::fontWeight(QWidget* widget) {
    if (widget == nullptr) nullWidget(__LINE__, "widget == NULL");
    return widget->font().weight();
}

// The new font takes family and weight from the given widget and has no slant. With recursive set,
// the widgets inside a panel all get this one font, not a resized copy of their own.
void XTools::setFontSize(QWidget* widget, int size, bool recursive) {
    if (widget == nullptr) {
        Logger::printToCout("XTools::setFontSize, widget == nullptr!!!");
        nullWidget(__LINE__, "widget == NULL");
    }
    const QFont old = widget->font();
    QFont font(old.family(), size, old.weight(), false);
    // Keeps the unit of the old font: for a 16 pixel font and size 20 the constructor made 20
    // points, which this turns into 20 pixels. That matches the number fontSize() reports.
    if (old.pixelSize() > 0) font.setPixelSize(size);
    apply_to_widget(widget, recursive, [font](QWidget* w) { w->setFont(font); });
}

void XTools::setFontWeight(QWidget* widget, int weight, bool recursive) {
    if (widget == nullptr) nullWidget(__LINE__, "widget == NULL");
    const QFont old = widget->font();
    QFont font(old.family(), old.pointSize(), boundedWeight(weight), false);
    // For a font sized in pixels pointSize() is -1 and the constructor falls back to a default
    // size, so the real size has to be put back here.
    if (old.pixelSize() > 0) font.setPixelSize(old.pixelSize());
    apply_to_widget(widget, recursive, [font](QWidget* w) { w->setFont(font); });
}

void XTools::setFontWeightBold(QWidget* widget, bool recursive) {
    setFontWeight(widget, QFont::Bold, recursive);
}

void XTools::setFontWeightNormal(QWidget* widget, bool recursive) {
    setFontWeight(widget, QFont::Normal, recursive);
}

void XTools::addFontWeight(QWidget* widget, int delta, bool recursive) {
    if (widget == nullptr) nullWidget(__LINE__, "widgetParent == NULL");
    const QFont old = widget->font();
    // The delta is added once, before the walk. Added inside the lambda it would pile up on
    // widgets that apply_to_widget visits twice. The sum is clamped: weight 75 with delta 50 gives
    // 99, weight 50 with delta -60 gives 0.
    const QFont font(old.family(), old.pointSize(), boundedWeight(old.weight() + delta), false);
    apply_to_widget(widget, recursive, [font](QWidget* w) { w->setFont(font); });
}

// Call this after the size and weight setters: they build their fonts with the slant off and would
// undo it.
void XTools::setFontItalic(QWidget* widget, bool recursive) {
    if (widget == nullptr) nullWidget(__LINE__, "widget == NULL");
    const QFont old = widget->font();
    QFont font(old.family(), old.pointSize(), old.weight(), true);
    if (old.pixelSize() > 0) font.setPixelSize(old.pixelSize());
    apply_to_widget(widget, recursive, [font](QWidget* w) { w->setFont(font); });
}

// Has no null check of its own; apply_to_widget makes it before anything is touched.
void XTools::setFontRecursive(QWidget* widget, const QFont& font) {
    apply_to_widget(widget, true, [font](QWidget* w) { w->setFont(font); });
}

// Changes the size in the unit the font uses, keeps family and weight and drops the slant. 10
// points with delta 2 gives 12 points.
QFont XTools::get_font_resized(const QFont& font, int delta) {
    if (font.pointSize() > 0)
        return QFont(font.family(), font.pointSize() + delta, font.weight(), false);
    // The 10 is only a placeholder, replaced by the pixel size below.
    QFont resized(font.family(), 10, font.weight(), false);
    const int pixel = font.pixelSize();
    // Pixel sizes from 64 up stay as they are, whatever the delta: 63 with delta 4 gives 67, while
    // 64 remains 64.
    resized.setPixelSize(pixel < 64 ? pixel + delta : pixel);
    return resized;
}

QFont XTools::getMonoFont(int pixelSize) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    font.setPixelSize(pixelSize);
    // QFontInfo describes the font the system really matched, whereas the QFont only holds what
    // was requested.
    if (QFontInfo(font).fixedPitch()) return font;
    // Without a configured fixed-width family the system gives a proportional one: columns
    // of hex and text views would no longer line up. The library's own set stands in.
    const QString family = QStringLiteral("Source Code Pro");
    // The check keeps repeated calls from loading the file again. It cannot be replaced by a
    // load-once flag, because loadGUIFonts removes the application fonts and the family may have
    // to be loaded anew.
    if (!QFontDatabase().hasFamily(family))
        QFontDatabase::addApplicationFont(QString::fromLatin1(kMonoFontFile));
    QFont bundled(family);
    bundled.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    bundled.setPixelSize(pixelSize);
    return bundled;
}

// Goes by the style hint, which getMonoFont sets, and not by the glyph widths: a fixed-width font
// without the hint gives false.
bool XTools::isMonoFont(const QFont& font) { return font.styleHint() == QFont::Monospace; }

bool XTools::isMonoFont(QWidget* widget) {
    if (widget == nullptr) nullWidget(__LINE__, "widget == NULL");
    return isMonoFont(widget->font());
}

double XTools::get_font_scale_factor() { return Vekron::getFontScaleFactor(); }

void XTools::set_font_scale_factor(double factor) {
    logDebugF("XTools::set_font_scale_factor, factor:$", factor);
    Vekron::setFontScaleFactor(factor);
}

// Measures the first length characters, or the whole text if length is negative. The result is the
// advance to the next character, not the bounding box of the ink.
int XTools::width_str_pixel(const QFontMetrics& metrics, const QString& text, int length) {
    return metrics.horizontalAdvance(text, length);
}

int XTools::width_str_pixel(const QFontMetrics& metrics, QChar c) {
    return metrics.horizontalAdvance(c);
}

// A list given in files replaces the default set and is not added to it. A file that fails to load
// is logged and skipped, and the application font is set in any case.
void XTools::loadGUIFonts(const QString& family, int pointSize, bool antialias,
                          const std::vector<QString>& files) {
    const std::uint64_t t0 = getMicroseconds();
    std::vector<QString> list = files;
    if (list.empty())
        for (const char* path : kDefaultFontFiles) list.push_back(QString::fromLatin1(path));

    // Must come before the loop, since it drops the application fonts loaded so far, including one
    // that getMonoFont brought in.
    QFontDatabase::removeAllApplicationFonts();
    unsigned int count = 0;
    for (const QString& path : list) {
        ++count;  // tried, loaded or not
        if (QFontDatabase::addApplicationFont(path) < 0) {
            logDebugF("loadTTF: QFontDatabase::addApplicationFont: Can not load the font '$'",
                      path);
        } else if (isDebug()) {
            logDebugF("added '$'", path);
        }
    }
    logDebugF("XTools::loadGUIFonts, '$', $ fonts loaded in $ sec", family, count,
              formatMicrosecond_as_Sec(getMicroseconds() - t0));

    // The family is not compared with the loaded files; if it is unknown, the toolkit picks a
    // substitute.
    QFont font(family);
    if (pointSize > 0) font.setPointSize(pointSize);  // the toolkit refuses other sizes anyway
    font.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    QApplication::setFont(font);
}

}  // namespace vek
