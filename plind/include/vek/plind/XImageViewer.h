#pragma once
// One image centred on the world origin of a 2-D view: zoomed, panned and turned in quarter
// steps, with a control column of lightweight buttons in the top-right corner and an info bar
// along the bottom edge. Producers on any thread hand it a new image through the sink.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XGrowable.h"
#include "vek/plind/XSinkImage.h"
#include "vek/plind/XView2D.h"

#include <QFileInfo>
#include <QPoint>
#include <QSize>
#include <QString>

namespace vek {

namespace LW {
class ContentPanel;
class Label;
}  // namespace LW

class VEK_PLIND_EXPORT XImageViewer : public XView2D, public XSinkImage {
public:
    XImageViewer();
    ~XImageViewer() override;

    // False, changing nothing, when the file holds no readable image. Does not repaint.
    bool set_image_file(const QString& path);
    bool set_image_file(const QFileInfo& info);
    // The info label shows "WxH" of the held image.
    void update_image_info();
    // Invalid without an image.
    QSize get_image_size() const;
    // The image pixel under the cursor (x right, y down); the rotation is not taken into
    // account.
    QPoint current_image_point() const;

    // The whole unrotated image in the view, centred.
    void on_fit();
    // 1:1, centred, upright.
    void on_reset() override;
    void on_rotate(bool counterClockwise);
    int get_rotation() const { return rotation; }

    XImageViewer* set_args(XGrowable growable);
    // A further content panel as a lightweight dispatcher (not owned).
    void add_content_panel(LW::ContentPanel* panel);

    // A repaint handed to the GUI thread: callable from any thread.
    void updateProcessingImage() override;

    LW::ContentPanel* panel_info() const { return panelInfo; }
    LW::ContentPanel* panel_control() const { return panelControl; }
    LW::Label* label_info() const { return infoLabel; }
    LW::Label* label_mouse() const { return mouseLabel; }

protected:
    void draw_contents(XPainter& painter) override;

private:
    void create_info_panel();
    void create_image_control();

    LW::Label* infoLabel = nullptr;
    LW::Label* mouseLabel = nullptr;
    int rotation = 0;
    LW::ContentPanel* panelInfo = nullptr;
    LW::ContentPanel* panelControl = nullptr;
};

}  // namespace vek
