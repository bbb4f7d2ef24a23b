#pragma once
// An SVG picture, at a fixed size when one is given.
#include "vek/plind/PlindExport.h"

#include <QSvgWidget>

namespace vek {

class VEK_PLIND_EXPORT XSvgWidget : public QSvgWidget {
    Q_OBJECT
public:
    XSvgWidget();
    ~XSvgWidget() override;

    // An empty size keeps the widget resizable; a file that does not load shows nothing.
    XSvgWidget* set_args(const QString& path, const QSize& size);
};

}  // namespace vek
