/*
 * Shows one image centred on the origin, with two overlay panels: an info bar and a column of
 * buttons. An image enters through set_image_file() or the image sink, and draw_contents() fetches
 * it from the sink on each paint. Buttons change either matrix (zoom, fit) or rotation (turns) and
 * then ask for a repaint; draw_contents() adds only the turn and the centring to the painter's
 * transform. Both panels are created here, registered as event dispatchers, and must be taken off
 * that list before they are deleted.
 */
#include "vek/plind/XImageViewer.h"

#include "vek/QtConversions.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/helper/XPainter.h"
#include "vek/plind/lwComponents/Button.h"
#include "vek/plind/lwComponents/ContentPanel.h"
#include "vek/plind/lwComponents/Label.h"

#include <QImageReader>
#include <QSizePolicy>
#include <QTransform>

#include <algorithm>

namespace vek {

namespace {

// The alpha of 120 out of 255 lets the image show through labels and buttons.
const QColor kComponentBackground(222, 222, 222, 120);

QString sizeText(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

LW::Button* addButton(LW::Panel* panel, const QString& text) {
    auto* button = panel->add(new LW::Button(text));
    button->setArgs(text, Qt::black, kComponentBackground);
    return button;
}

}  // namespace

// The panels must be created before they are registered, and mouseLabel, which create_info_panel()
// sets, must exist before the mouse listener can fire.
XImageViewer::XImageViewer() {
    create_info_panel();
    create_image_control();
    add_content_panel(panelInfo);
    add_content_panel(panelControl);
    listenerMouseMove +=
        [this](const XMouseEvent&) { mouseLabel->setText(qt::toString(current_image_point())); };
}

XImageViewer::~XImageViewer() {
    // The two panels are ours; other dispatchers belong to whoever added them.
    std::vector<XEventDispatcher*>& dispatchers = get_event_dispatcher();
    // Unregister first: after the deletes below, the list would hold dangling pointers.
    dispatchers.erase(
        std::remove_if(dispatchers.begin(), dispatchers.end(),
                       [this](XEventDispatcher* d) { return d == panelInfo || d == panelControl; }),
        dispatchers.end());
    delete panelInfo;
    delete panelControl;
}

void XImageViewer::create_info_panel() {
    panelInfo = new LW::ContentPanel(this);
    panelInfo->setFont(XTools::getMonoFont(14));
    panelInfo->setLayoutHorz(0, QMargins(10, 10, 10, 10));
    infoLabel = panelInfo->add(new LW::Label());
    infoLabel->setArgs(QStringLiteral("Info"), Qt::black, kComponentBackground);
    infoLabel->setName(QStringLiteral("info"));
    infoLabel->set_can_grow_width(true);
    mouseLabel = panelInfo->add(new LW::Label());
    mouseLabel->setArgs(QStringLiteral("Mouse"), Qt::black, kComponentBackground);
    mouseLabel->setName(QStringLiteral("mouse"));
    // A bar along the bottom edge. Where the control column in the top-right corner reaches
    // down to it, the bar ends at the column's left edge: neither hides the other.
    panelInfo->resizeHandler = [this](LW::ContentPanel* panel, const QSize&) {
        // Worked example: in an 800x600 host a bar 40 high starts at y = 560. A button column 100
        // wide and 580 high reaches below 560, so the bar becomes 700 wide; a column 300 high
        // leaves it at the full 800.
        const QSize preferred = panel->prefSize();
        const QWidget* host = panel->owner();
        const int top = host->height() - preferred.height();
        int width = host->width();
        // The column is looked up each time the handler runs, not when it is set, because
        // create_image_control() runs after this method.
        if (panelControl != nullptr) {
            const QSize column = panelControl->prefSize();
            if (column.height() > top) width -= column.width();
        }
        panel->layoutSize = QSize(width, preferred.height());
        panel->offset = QPoint(0, top);
    };
    // Hidden until the info button is selected; its labels are still updated meanwhile.
    panelInfo->set_visible(false);
}

void XImageViewer::create_image_control() {
    panelControl = new LW::ContentPanel(this);
    panelControl->setFont(XTools::getMonoFont(14));
    panelControl->setLayoutVert(10, QMargins(10, 10, 10, 10));
    panelControl->setArgs(QColor(222, 222, 222, 22), Qt::black, QColor(0, 0, 0, 100), 0,
                          Qt::SolidLine);
    // setArgs takes no width: without one the border colour is never drawn.
    panelControl->setWBorder(1);

    auto* zoomRow = panelControl->add(new LW::Panel());
    zoomRow->setLayoutHorz(10, QMargins(0, 0, 0, 0));
    LW::Button* plus = addButton(zoomRow, QStringLiteral("+"));
    LW::Button* minus = addButton(zoomRow, QStringLiteral("-"));
    auto* turnRow = panelControl->add(new LW::Panel());
    turnRow->setLayoutHorz(10, QMargins(0, 0, 0, 0));
    LW::Button* left = addButton(turnRow, QString(QChar(0x21B6)));
    LW::Button* right = addButton(turnRow, QString(QChar(0x21B7)));
    LW::Button* fit = addButton(panelControl, QStringLiteral("fit"));
    fit->set_can_grow_width(true);
    LW::Button* oneToOne = addButton(panelControl, QStringLiteral("1:1"));
    LW::Button* info = addButton(panelControl, QStringLiteral("info"));
    info->set_selectable(true);
    LW::Button* gridButton = addButton(panelControl, QStringLiteral("grid"));
    gridButton->set_selectable(true);

    // The top-right corner.
    panelControl->resizeHandler = [](LW::ContentPanel* panel, const QSize&) {
        const QSize preferred = panel->prefSize();
        panel->layoutSize = preferred;
        // Only x is set, so y keeps the value the offset already has. The x follows the host's
        // width, which ties the column to the right edge.
        panel->offset.setX(panel->owner()->width() - preferred.width());
    };

    plus->clickedListeners += [this]() { on_zoom(true, false); };
    minus->clickedListeners += [this]() { on_zoom(false, false); };
    left->clickedListeners += [this]() {
        // The angle may grow without bound or go below zero; draw_contents() reduces it to 0..359.
        rotation -= 90;
        update();
    };
    right->clickedListeners += [this]() {
        rotation += 90;
        update();
    };
    fit->clickedListeners += [this]() {
        on_fit();
        update();
    };
    oneToOne->clickedListeners += [this]() {
        on_reset();
        update();
    };
    // The button itself is captured because its selected state, not the click, decides whether the
    // bar shows. The same holds for the grid button.
    info->clickedListeners += [this, info]() {
        panelInfo->set_visible(info->is_selected());
        panelInfo->do_layout();
        update();
    };
    gridButton->clickedListeners += [this, gridButton]() {
        if (gridButton->is_selected()) {
            logDebugF("XImageViewer::create_image_control - GRID");
            set_standard_grid(100, 4000);
        } else {
            set_grid(nullptr);
        }
        update();
    };
}

// Returns false when the file can't be read as an image; the previous image and its size text then
// stay as they are.
bool XImageViewer::set_image_file(const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) return false;
    infoLabel->setText(sizeText(image.size()));
    setImageSink(image);
    return true;
}

bool XImageViewer::set_image_file(const QFileInfo& info) {
    return set_image_file(info.absoluteFilePath());
}

// Takes the size from the sink, for an image that did not come through set_image_file(). Without
// an image the old text stays.
void XImageViewer::update_image_info() {
    const QImage image = imageSink();
    if (image.isNull()) return;
    const QString text = sizeText(image.size());
    logDebugF("XImageViewer::update_image_info, '$'", text);
    infoLabel->setText(text);
}

// Without an image this is the default QSize, -1x-1, not 0x0, so callers test for a size above
// zero.
QSize XImageViewer::get_image_size() const {
    const QImage image = imageSink();
    return image.isNull() ? QSize() : image.size();
}

// Maps the mouse position back to image pixels by inverting the view matrix extended with the
// image's placement. For a 640x480 image, pixel (0, 0) sits at (-320, 240) in a y-up system, and
// the scale of -1 makes image rows run downwards. Without an image the halves are 0, since -1 / 2
// truncates to 0.
QPoint XImageViewer::current_image_point() const {
    const QSize image = get_image_size();
    XMatrix m(matrix);
    // The steps go on a copy, so the view's own matrix is not changed.
    m.translate(-(image.width() / 2), image.height() / 2);
    m.scale(1, -1);
    return m.inverted().map(QPointF(getCurrentMousePos())).toPoint();
}

void XImageViewer::on_fit() {
    logDebugF("XImageViewer::on_fit, visible:$", isVisible());
    // Puts the view back to its starting transform first; otherwise the fit factor would multiply
    // the zoom already there.
    on_resize(QSizeF(size()));
    const QSizeF view(size());
    const QSizeF image(get_image_size());
    // Without an image there is nothing to fit: the view stays at 1:1.
    if (image.width() > 0 && image.height() > 0) {
        // Takes the width ratio and falls back to the height ratio if the picture would be too
        // tall. A 1000x1000 image in an 800x600 view gives 0.8, but 800 exceeds 600, so s becomes
        // 0.6.
        double s = view.width() / image.width();
        if (view.height() < image.height() * s) s = view.height() / image.height();
        matrix.scale(s);
    }
    update();
}

void XImageViewer::on_reset() {
    logDebugF("XImageViewer::on_reset");
    on_resize(QSizeF(size()));
    // Unlike on_fit(), this also turns the picture upright.
    rotation = 0;
    update();
}

void XImageViewer::on_rotate(bool counterClockwise) {
    rotation += counterClockwise ? -90 : 90;
    update();
}

// Any value other than GROWABLE leaves the size policy untouched. Returns this so that calls can
// be chained.
XImageViewer* XImageViewer::set_args(XGrowable growable) {
    if (growable == GROWABLE) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        policy.setHorizontalStretch(1);
        policy.setVerticalStretch(1);
        setSizePolicy(policy);
    }
    return this;
}

void XImageViewer::add_content_panel(LW::ContentPanel* panel) { add_event_dispatcher(panel); }

// A widget's update() may only be called in the GUI thread, so the repaint request is handed over
// to it.
void XImageViewer::updateProcessingImage() { XTools::run_update_in_gui_thread(this, 0); }

void XImageViewer::draw_contents(XPainter& painter) {
    const QImage image = imageSink();
    if (image.isNull()) return;
    // The image turned (quarter turns are exact on a normalised angle), then flipped back to
    // y down; placed as the turned picture's top-left at minus its integer half size. Drawn
    // through the painter's transform: no turned copy of the image per paint.
    QTransform turn;
    turn.scale(1, -1);
    // The remainder of a negative angle is negative in C++, hence the added 360: -90 becomes 270,
    // and 450 becomes 90.
    turn.rotate(((rotation % 360) + 360) % 360);
    // For a 6x4 image at angle 0 the flip gives a box from (0, -4) to (6, 0). The translation is
    // then (-3, 2), which puts the box's corner at (-3, -2).
    const QRect box = turn.mapRect(QRectF(image.rect())).toAlignedRect();
    painter.translate(-box.left() - box.width() / 2, -box.top() - box.height() / 2);
    // The true combines the turn with the transform already set; replacing it would lose the
    // view's zoom and the centring.
    painter.setTransform(turn, true);
    painter.drawImage(QPointF(0, 0), image);
}

}  // namespace vek
