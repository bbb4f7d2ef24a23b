/*
 * Builds the shared part of a details tab and turns zoom requests into one step of font size or
 * image zoom. ini_common puts the preview's widget into the panel and sets the flag that
 * release_widget checks before deleting it.
 */
#include "gui/panPreview/PanPreview.h"

#include "vek/ExitHandling.h"
#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XImageViewer.h"
#include "vek/plind/XTools.h"

namespace trovex {

namespace {
QString boolText(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

PanPreview::PanPreview() : vek::XPanel(true) {
    setMargins(0, 0, 0, 0);
    setSpacing(0);
}

PanPreview::~PanPreview() = default;

void PanPreview::ini_common() {
    setMargins(0, 0, 0, 0);
    vek::Preview* p = preview();
    p->ini();
    add(p->widget_preview(), true);
    initialized = true;
}

// Runs from the derived destructors, where preview() still reaches the embedded object; in the
// base destructor that member would be gone.
void PanPreview::release_widget() {
    if (initialized) delete preview()->widget_preview();
}

void PanPreviewHex::on_zoom(bool bigger) {
    vek::logDebugF("PanPreviewHex::on_zoom, flagZoom:$", boolText(bigger));
    const int size = previewHex.font_size();
    // At 64 a bigger step and at 6 a smaller one does nothing.
    if (bigger && size < FONT_MAX)
        previewHex.set_font_size(size + 1);
    else if (!bigger && size > FONT_MIN)
        previewHex.set_font_size(size - 1);
}

void PanPreviewImg::on_zoom(bool bigger) {
    vek::logDebugF("PanPreviewImg::on_zoom, flagZoom:$", boolText(bigger));
    vek::XImageViewer* view = previewImage.img_view();
    if (view == nullptr) VEK_NULL_FATAL("img_view == NULL");
    view->on_zoom(bigger, true);
}

void PanPreviewXml::on_zoom(bool bigger) {
    vek::logDebugF("PanPreviewXml::on_zoom, flagZoom:$", boolText(bigger));
    previewXml.set_font(vek::XTools::get_font_resized(previewXml.get_font(), bigger ? 1 : -1));
}

}  // namespace trovex
