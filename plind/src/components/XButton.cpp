/*
 * Push button that hands Qt's clicked signal to listener lists and takes its icon from a file, an
 * image or a pixmap. A click runs clicked_handling, which tells listenerClicked first and, on a
 * checkable button, listenerChecked after it. The image setters form a chain from setImageIcon
 * through setImage to setPixmap, and several setters return the button so that calls can be
 * chained.
 */
#include "vek/plind/XButton.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XGrowable.h"
#include "vek/plind/XTools.h"

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace vek {

XButton::XButton(const QString& text, const QString& toolTip)
    : QPushButton(text), XEventPropagation<XButton>(this) {
    if (!toolTip.isEmpty()) setToolTip(toolTip);
    StringSetter<XButton>::widget = this;
    connect(this, &QAbstractButton::clicked, this, [this]() { clicked_handling(); });
}

XButton::~XButton() = default;

void XButton::clicked_handling() {
    // The press is logged only while listenerClicked is empty.
    if (listenerClicked.count() == 0) {
        if (QPushButton::text().isEmpty()) {
            logDebugF("XButton::XButton, pressed");
        } else {
            logDebugF("XButton::XButton, <$> pressed", QPushButton::text());
        }
    }
    listenerClicked.fire();
    // Qt toggles the button before it emits clicked, so isChecked() is already the new state. A
    // setChecked from code emits no clicked and does not get here.
    if (isCheckable()) listenerChecked.fire(isChecked());
}

XButton& XButton::operator=(std::function<void()> callback) {
    listenerClicked = std::move(callback);
    return *this;
}

XButton& XButton::operator+=(std::function<void()> callback) {
    listenerClicked += std::move(callback);
    return *this;
}

XButton& XButton::operator=(std::function<void(XButton&)> callback) {
    listenerClickedButton = std::move(callback);
    return *this;
}

XButton& XButton::operator+=(std::function<void(XButton&)> callback) {
    listenerClickedButton += std::move(callback);
    return *this;
}

XButton* XButton::set_args(const QString& text, const QString& toolTip, bool checkable,
                           bool checked) {
    setText(text);
    setToolTip(toolTip);
    // False leaves the property as it is and does not clear it. The order counts: Qt ignores
    // setChecked on a button that is not checkable.
    if (checkable) setCheckable(true);
    if (checked) setChecked(true);
    return this;
}

XButton* XButton::set_args(const QSize& size, const QString& imageFile, const QString& text,
                           const QString& toolTip) {
    setImageIcon(imageFile, size);
    setText(text);
    setToolTip(toolTip);
    return this;
}

XButton* XButton::set_growable() {
    setGrowablePolicy(this);
    return this;
}

bool XButton::setImageIcon(const QString& path, const QSize& size) {
    if (path.isEmpty()) {
        if (XTools::isDebug()) logWarningF("XButton::setImageIcon, path = ''");
        return false;
    }
    QImageReader reader(path);
    // An unreadable file yields a null image, which setImage turns down, so the former icon stays.
    return setImage(reader.read(), size);
}

bool XButton::setImage(const QImage& image, const QSize& size) {
    if (image.isNull()) return false;
    return setPixmap(QPixmap::fromImage(image), size);
}

bool XButton::setPixmap(const QPixmap& pixmap, const QSize& size) {
    setIcon(QIcon(pixmap));
    // A default QSize has width -1 and so selects the pixmap's own size; QSize(24, 24) is used as
    // given.
    setIconSize(size.width() > 0 ? size : pixmap.size());
    return true;
}

void XButton::set_pix_map(const QPixmap& pixmap) {
    setIcon(QIcon(pixmap));
    setIconSize(pixmap.size());
}

XButton* XButton::setBackground(const QColor& color) {
    XTools::setBackgroundColor(this, color);
    return this;
}

void XButton::setRollOverStyle(const QColor& hover, const QColor& pressed, const QColor& checked) {
    setStyleSheet(QStringLiteral("QPushButton{;}:hover:!pressed{background-color:%1}:pressed { "
                                 "background-color:%2}:checked {background-color:%3};")
                      .arg(hover.name(), pressed.name(), checked.name()));
}

// The qualified name reaches Qt's method; a plain call would enter this one again without end.
void XButton::setChecked(bool on) { QPushButton::setChecked(on); }

bool XButton::isChecked() const { return QPushButton::isChecked(); }

bool XButton::isCheckable() const { return QPushButton::isCheckable(); }

// Object name "ok" and text "Save" give "XButton@ok, 'Save'"; an empty part is left out.
QString XButton::toString() const {
    QString s = QStringLiteral("XButton");
    if (!objectName().isEmpty()) s += QLatin1Char('@') + objectName();
    const QString t = QPushButton::text();
    if (!t.isEmpty()) s += QStringLiteral(", '") + t + QLatin1Char('\'');
    return s;
}

bool XButton::event(QEvent* event) {
    if (propagateEvent(event)) return true;
    return QPushButton::event(event);
}

void XButton::paintEvent(QPaintEvent* event) { QPushButton::paintEvent(event); }

}  // namespace vek
