/*
 * Shows a short text or a small picture and lets calls that style it be chained. Font, colour and
 * frame changes go through XTools, while pictures pass from a file to an icon and then to a
 * pixmap. The label holds either text or a pixmap, and setting one clears the other. A picture
 * that cannot be loaded is logged and reported as false, and the label keeps what it showed.
 */
#include "vek/plind/XLabel.h"

#include "vek/QtConversions.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XGrowable.h"
#include "vek/plind/XTools.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <algorithm>

namespace vek {

namespace {
// A weight of 100 already reads back as the boldest; more would wrap in the toolkit's font.
constexpr int kMaxWeight = 100;
// A missing or unreadable file gives a null icon.
QIcon iconFromFile(const QString& path) {
    // QIcon(path) is not null even when the file does not exist, so without this question the
    // isNull() checks in the callers would miss a bad path.
    if (!QImageReader(path).canRead()) return QIcon();
    return QIcon(path);
}

}  // namespace

XLabel::XLabel(const QString& text, const QString& toolTip)
    : QLabel(text), XEventPropagation<XLabel>(this) {
    StringSetter<XLabel>::widget = this;
    if (!toolTip.isEmpty()) setToolTip(toolTip);
}

XLabel::~XLabel() = default;

bool XLabel::event(QEvent* event) {
    if (propagateEvent(event)) return true;
    return QLabel::event(event);
}

int XLabel::fontSize() { return XTools::fontSize(this, 12); }

XLabel* XLabel::setFontSize(int size) {
    XTools::setFontSize(this, size, false);
    return this;
}

// Doubles the present weight instead of setting a fixed one, so the result depends on the font and
// repeated calls add up: 25 gives 50, 50 gives 100, and 75 is capped at 100.
XLabel* XLabel::setFontBold() {
    const int w = XTools::fontWeight(this);
    // Doubling zero or less could never make the text bolder, so the font stays as it is.
    if (w <= 0) {
        logWarningF("XLabel::setFontBold, fw:$", w);
        return this;
    }
    const int doubled = std::min(2 * w, kMaxWeight);
    if (doubled <= 99) {
        XTools::setFontWeight(this, doubled, false);
    } else {
        // The toolkit's own setter stops at 99; 100 is set on a copy of the font.
        QFont f = font();
        f.setWeight(doubled);
        setFont(f);
    }
    return this;
}

XLabel* XLabel::setFontItalic() {
    XTools::setFontItalic(this, false);
    return this;
}

XLabel* XLabel::setAlignmentCenterHV() {
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return this;
}

XLabel* XLabel::setAlignmentRightV() {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return this;
}

XLabel* XLabel::setBackground(Qt::GlobalColor color) {
    XTools::setBackgroundColor(this, QColor(color));
    return this;
}

XLabel* XLabel::setSunken() {
    XTools::setSunken(this);
    return this;
}

bool XLabel::setPixMap16x16(const QString& path) { return setPixMap16x16_byIcon(iconFromFile(path)); }

bool XLabel::setPixMap16x16_byIcon(const QIcon& icon) {
    if (icon.isNull()) {
        logWarningF("XLabel::setPixMap16x16_byIcon, icon.isNull() !");
        return false;
    }
    const QPixmap pixmap = icon.pixmap(QSize(16, 16));
    if (pixmap.isNull()) {
        logWarningF("XLabel::setPixMap16x16_byIcon, pixmap.isNull() !");
        return false;
    }
    setPixmap(pixmap);
    return true;
}

bool XLabel::setPixMap(const QString& path, const QSize& size) {
    const QIcon icon = iconFromFile(path);
    if (icon.isNull()) {
        logErrorF("XLabel::setPixMap, <<<$>>> icon.isNull(), sz:$", path, qt::toString(size));
        return false;
    }
    // An icon made from a small picture does not enlarge it, so the pixmap may be smaller than the
    // size asked for.
    const QPixmap pixmap = icon.pixmap(size);
    if (pixmap.isNull()) {
        logErrorF("XLabel::setPixMap, <<<$>>> pixmap.isNull(), sz:$", path, qt::toString(size));
        return false;
    }
    setPixmap(pixmap);
    return true;
}

void XLabel::set_pix_map(const QPixmap& pixmap) { setPixmap(pixmap); }

// The two flags only switch things on: false leaves an earlier size policy or alignment in place.
XLabel* XLabel::set_args(const QString& text, bool growable, bool centred) {
    setText(text);
    if (growable) setGrowablePolicy(this);
    if (centred) setAlignmentCenterHV();
    return this;
}

XLabel* XLabel::set_args(unsigned int width, const QString& text) {
    // This sets the minimum and the maximum width alike, so a growable policy no longer widens the
    // label.
    setFixedWidth(static_cast<int>(width));
    setText(text);
    return this;
}

XSpacer::XSpacer() : XLabel(QString(), QString()) { setGrowablePolicy(this); }

}  // namespace vek
