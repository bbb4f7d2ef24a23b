#pragma once
// Formats and paints the rows of the hex view: offset, sixteen bytes in hexadecimal and the
// same bytes as characters. Only the rows being painted are formatted.
#include "vek/plind/HexViewColors.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/hexViewer/NodeModel.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>

namespace vek {

class XPainter;

namespace hexViewer {

class VEK_PLIND_EXPORT RowPainter {
public:
    // The text of one row: row is the row number, rowCount the model's row count (it sets the
    // offset width), hScroll the first character shown.
    static QString rowText(const QByteArray& rowBytes, quint64 row, quint64 rowCount, int hScroll);
    // The offset of the last row of a 2,000,000,000-byte mapping.
    static bool isLimitRow(const QString& text);

    // Paints row number row into rect; a row under the mouse becomes the hovered one.
    void paintRow(XPainter& painter, const QRect& rect, quint64 row, const QPoint& mouse,
                  int hScroll);

    const NodeModel<QByteArray>* model = nullptr;
    int lineHeight = 10;
    int lineSpacing = 0;
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    bool gridLines = false;
    HexViewColors colors;
    // The row under the mouse at the last paint that had one.
    QString hoverLine;
};

}  // namespace hexViewer
}  // namespace vek
