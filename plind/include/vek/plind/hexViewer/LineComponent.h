#pragma once
// The rows of the hex view as a painted scroll child: only the rows in view are formatted and
// painted; the row under the mouse is marked and remembered for "Copy Line".
#include "vek/plind/BasicScrollChild.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/hexViewer/RowPainter.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QSvgRenderer;

namespace vek {
namespace hexViewer {

class VEK_PLIND_EXPORT LineComponent : public BasicScrollChild {
public:
    LineComponent();
    ~LineComponent() override;

    int getRows() const override;
    int getColumns() const override;
    unsigned int getLinesPerClientRect() const override;

    // The component and its painter show this model (null: nothing).
    void set_model(const NodeModel<QByteArray>* model);
    const NodeModel<QByteArray>* get_model() const { return rowModel; }
    RowPainter& row_painter() { return rows; }
    const RowPainter& row_painter() const { return rows; }

    // False (logged) when the file is no loadable SVG.
    bool set_svg_default_image(const QString& path);
    bool has_default_image() const { return defaultImage; }

    // Called in the GUI thread after a paint that found a row it could not read (the mapped
    // file shrank).
    std::function<void()> onReadFault;

    // "LineComponent"
    QString toString() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RowPainter rows;
    const NodeModel<QByteArray>* rowModel = nullptr;
    QSvgRenderer* svgRenderer;
    bool defaultImage = false;
    bool darkStyle;
};

}  // namespace hexViewer
}  // namespace vek
