// Colours, style sheets and flashing of vek::XTools, and the colour and variant attributes.
#include "vek/plind/XColors.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XTools.h"

#include "vek/ExitHandling.h"
#include "vek/GuiThread.h"
#include "vek/Logger.h"
#include "vek/QtConversions.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QOpenGLWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>

namespace vek {

namespace {

const char* const kSource = "plind/src/xtools/XToolsColors";
const char* const kDarkStyleSheet = ":/res/style/qdarkstyle/qdarkstyle.qss";

// The colour as a style-sheet value: "transparent" for the toolkit's transparent colour.
QString styleColorText(const QColor& color) {
    // name() leaves out the alpha value, so transparent would otherwise turn into black, #000000.
    if (color == QColor(Qt::transparent)) return QStringLiteral("transparent");
    return color.name();
}

// Hover, pressed and checked rules behind the given selector opening ("QPushButton {").
QString pressedHoverStyle(const char* opening, const QColor& c1, const QColor& c2, const QColor& c3,
                          const QColor& c4) {
    // The type's own rule is left empty. The rules after it name no type, so they hold for the
    // widget with this sheet and for its children.
    QString s = QLatin1String(opening);
    s += QStringLiteral("}");
    s += QStringLiteral(":hover:!pressed{background-color:%1}").arg(c1.name());
    s += QStringLiteral(":hover:checked{background-color:%1}").arg(c2.name());
    s += QStringLiteral(":pressed { background-color:%1}").arg(c3.name());
    // Repeats the pressed colour because a checked button under the mouse also matches
    // :hover:checked. Both rules have two states and weigh the same, so the later one wins;
    // without it, pressing would show c2.
    s += QStringLiteral(":pressed:checked { background-color:%1}").arg(c3.name());
    s += QStringLiteral(":checked {background-color:%1}").arg(c4.name());
    return s;
}

}  // namespace

// Built on the first call, so it can be used while other static objects are still being set up.
const QColor& colorFieldBackgroundDark() {
    static const QColor c(QStringLiteral("#1d2125"));
    return c;
}

const QColor& colorFieldBackgroundLight() {
    static const QColor c(Qt::white);
    return c;
}

// Built when the library is loaded, so static initialisers in other sources must not depend on
// these two.
const QColor colorPanelBackgroundDark(45, 51, 57);
const QColor colorPanelBackgroundLight(239, 239, 239);

QColor colorFromNode(XNode* node, const QString& key, const QColor& def) {
    if (node == nullptr) nullPointerHandling(kSource, __LINE__, QStringLiteral("n == NULL"));
    if (!node->hasAttribute(key)) {
        Logger::printToCout(QStringLiteral("::colorFromNode - color '%1' not found").arg(key));
        return def;
    }
    // The default covers a missing attribute only; text that is present but unreadable gives an
    // invalid colour.
    return XTools::colorFromString(node->getString(key, QString()));
}

void colorToNode(XNode* node, const QString& key, const QColor& color) {
    if (node == nullptr) nullPointerHandling(kSource, __LINE__, QStringLiteral("n == NULL"));
    // Stored as #rrggbb, so a half-transparent red comes back as opaque red.
    node->setString(key, color.name());
}

QVariant variantFromNode(XNode*, const QString&, const QVariant& def) { return def; }

void variantToNode(XNode* node, const QString& key, const QVariant& value) {
    if (node == nullptr) nullPointerHandling(kSource, __LINE__, QStringLiteral("n == NULL"));
    node->setString(key, variantToString(value));
}

QVariant variantFromString(const QString& text, QVariant::Type type) {
    if (type == QVariant::Invalid) return QVariant();
    if (type == QVariant::String) return QVariant(text);
    return QVariant(876);
}

QString variantToString(const QVariant& value) {
    // The same form that colorFromString reads.
    if (value.type() == QVariant::Color) return value.value<QColor>().name();
    return qt::toString(value);
}

QColor XTools::colorFromString(const QString& text) {
    QColor color(text);
    bool ok = false;
    const uint number = text.toUInt(&ok);
    // Plain decimal digits are taken as a packed RGB value: "255" is blue and "16711680" is red.
    // Names and #rrggbb fail the number test and keep the colour parsed above; text that fits
    // neither stays invalid.
    if (ok) color = QColor(QRgb(number));  // alpha byte ignored: opaque
    return color;
}

QString XTools::colorToString(const QColor& color) { return color.name(); }

QColor XTools::backgroundColor(QWidget* widget) {
    if (widget == nullptr) {
        logWarningF("vek::backgroundColor, w == null ?");
        return QColor(Qt::gray);
    }
    return widget->palette().color(QPalette::Text);
}

void XTools::setBackgroundColor(QWidget* widget, const QString& color) {
    if (widget == nullptr) {
        logErrorF("XTools::setBackgroundColor, widget == nullptr");
        return;
    }
    const QString type = get_first_QType_from_XType(widget);
    if (type.isEmpty()) return;
    // ".QFrame" selects the style class, which is the meta-object's class name unless the
    // widget names one: our own classes (panels, editors, ...) name the toolkit class, or the
    // rule would never match them.
    widget->setProperty("class", type);
    // For a label and #ff0000 this gives ".QLabel{background-color:#ff0000;}". It replaces the
    // widget's whole style sheet, so earlier rules set on it are lost.
    widget->setStyleSheet(QStringLiteral(".%1{background-color:%2;}").arg(type, color));
}

void XTools::setBackgroundColor(QWidget* widget, const QColor& color) {
    // Alpha is lost here; for a transparent background pass the text "transparent" to the other
    // overload.
    setBackgroundColor(widget, color.name());
}

// The order matters: QLabel derives from QFrame and must be tested first. Other frame-based
// widgets, such as text editors, report QFrame, and whatever matches nothing, null included,
// reports QWidget.
QString XTools::get_first_QType_from_XType(QWidget* widget) {
    if (qobject_cast<QLabel*>(widget)) return QStringLiteral("QLabel");
    if (qobject_cast<QFrame*>(widget)) return QStringLiteral("QFrame");
    if (qobject_cast<QDialog*>(widget)) return QStringLiteral("QDialog");
    if (qobject_cast<QMainWindow*>(widget)) return QStringLiteral("QMainWindow");
    if (qobject_cast<QPushButton*>(widget)) return QStringLiteral("QPushButton");
    if (qobject_cast<QComboBox*>(widget)) return QStringLiteral("QComboBox");
    if (qobject_cast<QCheckBox*>(widget)) return QStringLiteral("QCheckBox");
    if (qobject_cast<QRadioButton*>(widget)) return QStringLiteral("QRadioButton");
    if (qobject_cast<QTabWidget*>(widget)) return QStringLiteral("QTabWidget");
    if (qobject_cast<QMenu*>(widget)) return QStringLiteral("QMenu");
    if (qobject_cast<QStatusBar*>(widget)) return QStringLiteral("QStatusBar");
    if (qobject_cast<QLineEdit*>(widget)) return QStringLiteral("QLineEdit");
    if (qobject_cast<QSlider*>(widget)) return QStringLiteral("QSlider");
    if (qobject_cast<QOpenGLWidget*>(widget)) return QStringLiteral("QOpenGLWidget");
    return QStringLiteral("QWidget");
}

bool XTools::getTheColor(const QColor& initial, QColor& out, QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // A cancelled dialog returns an invalid colour; out then keeps its old value.
    if (!chosen.isValid()) return false;
    out = chosen;
    return true;
}

QColor XTools::grabScreenColor(const QPoint& globalPos) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        logErrorF("XTools::grabScreenColor, desktop == NULL");
        return QColor();
    }
    // Window 0 stands for the whole screen, and one pixel is enough. A grab that the platform
    // refuses comes back null and gives an invalid colour.
    const QPixmap pixel = screen->grabWindow(0, globalPos.x(), globalPos.y(), 1, 1);
    if (pixel.isNull()) return QColor();
    return QColor(pixel.toImage().pixel(0, 0));
}

bool XTools::isVekStyleDark() { return KernelGUI::isVekStyleDark(); }

QString XTools::setDarkStyle(QWidget* widget) {
    // Changes the style of the whole application, even if the sheet cannot be read or the widget
    // is null.
    QApplication::setStyle(QStringLiteral("fusion"));
    QString text;
    QFile file(QString::fromLatin1(kDarkStyleSheet));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // Only the text before the first zero byte is used.
        const int end = bytes.indexOf('\0');
        text = QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
    }
    if (!text.isEmpty() && widget != nullptr) widget->setStyleSheet(text);
    // Returned also without a widget, so that the caller can apply it elsewhere; empty if the file
    // could not be read.
    return text;
}

void XTools::setXButton_Style(XButton* button, const QColor& c1, const QColor& c2, const QColor& c3,
                              const QColor& c4) {
    if (button == nullptr) nullPointerHandling(kSource, __LINE__, QStringLiteral("bt == NULL"));
    button->setStyleSheet(pressedHoverStyle("QPushButton {", c1, c2, c3, c4));
}

void XTools::setXComboBox_Style(QComboBox* combo, const QColor& c1, const QColor& c2,
                                const QColor& c3, const QColor& c4) {
    if (combo == nullptr) nullPointerHandling(kSource, __LINE__, QStringLiteral("combo == NULL"));
    combo->setStyleSheet(pressedHoverStyle("QComboBox {", c1, c2, c3, c4));
}

void XTools::setSunken(QFrame* frame) {
    if (frame == nullptr) return;
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void XTools::setFrameless(QWidget* widget) {
    if (widget == nullptr) return;
    Qt::WindowFlags flags = widget->windowFlags();
    flags &= ~(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
               Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    flags |= Qt::FramelessWindowHint;
    // The toolkit hides a visible widget when its flags change, so call this before showing it or
    // show it again afterwards.
    widget->setWindowFlags(flags);
}

// Shows the start colour at once and the end colour after ms milliseconds. The previous style
// sheet does not come back, so end should be the colour to keep. A second flash within the delay
// does not cancel the first one's change.
void XTools::flash_widget(QWidget* widget, const QColor& start, const QColor& end,
                          unsigned int ms) {
    if (widget == nullptr) {
        logErrorF("XTools::flash_widget, widget == nullptr");
        return;
    }
    // Passed on as text, because the overload taking a colour would turn transparent into black.
    const QString startText = styleColorText(start);
    const QString endText = styleColorText(end);
    setBackgroundColor(widget, startText);
    // The widget may be destroyed during the delay; the guard is then null and the second change
    // is skipped.
    QPointer<QWidget> guard(widget);
    qt::run_in_Gui_Thread(
        [guard, endText]() {
            if (guard) setBackgroundColor(guard.data(), endText);
        },
        ms);
}

}  // namespace vek
