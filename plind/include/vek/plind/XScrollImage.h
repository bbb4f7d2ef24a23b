#pragma once
// One image at a zoom factor inside a scroll pane: Control with the wheel zooms in steps of
// 1.2, the context menu resets to 1:1 or fits the image, every resize fits it again.
#include "vek/XAtomic.h"
#include "vek/plind/BasicScrollChild.h"
#include "vek/plind/PlindExport.h"

#include <QImage>

class QPaintEvent;

namespace vek {

class XMouseEvent;

class VEK_PLIND_EXPORT XScrollImage : public BasicScrollChild {
public:
    // Must be given to an XScrollPane before it is shown.
    XScrollImage();
    ~XScrollImage() override;

    static constexpr float ZOOM_MIN = 0.05f;
    static constexpr float ZOOM_MAX = 20.0f;

    // No repaint and no range update.
    void setImage(const QImage& img) { image = img; }
    const QImage& getImage() const { return image; }
    bool hasValidImage() const { return image.width() > 0 && image.height() > 0; }

    // One step in or out within the limits; repaints and updates the ranges.
    float zoom(bool in);
    float zoom() const { return zoomFactor; }
    // No limit check, repaint or range update.
    void setZoom(float factor) { zoomFactor = factor; }

    void resetView();
    void onFitInFrame();
    void onResize();
    void updateScrollDimension();

    // Screen pixels of the zoomed image beyond the widget's size.
    int getColumns() const override;
    int getRows() const override;

    static bool isDebug() { return flagDebug; }
    static void setDebug(bool on) { flagDebug = on; }

protected:
    void onContextMenu(const XMouseEvent& e);
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image;
    float zoomFactor = 1.0f;
    static XAtomic<bool> flagDebug;
};

}  // namespace vek
