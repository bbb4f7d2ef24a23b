/*
 * Shows an SVG file and fixes the widget's size only if a non-empty size is given.
 */
#include "vek/plind/XSvgWidget.h"

namespace vek {

XSvgWidget::XSvgWidget() = default;

XSvgWidget::~XSvgWidget() = default;

XSvgWidget* XSvgWidget::set_args(const QString& path, const QSize& size) {
    load(path);
    if (!size.isEmpty()) setFixedSize(size);
    return this;
}

}  // namespace vek
