#pragma once
// An item-based table with header operations, sort arrows, a fixed row height and a
// black-and-white style. It never sorts by itself.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"

#include <QTableWidget>

#include <functional>

namespace vek {

class XMouseEvent;

class VEK_PLIND_EXPORT XTableWidget : public QTableWidget {
    Q_OBJECT
public:
    struct RowCol {
        int row = 0;
        int column = 0;
    };

    XTableWidget();
    ~XTableWidget() override;

    QTableWidgetItem* setHeader(int column, const QString& text);
    QString getHeader(int column) const;
    void set_rows_columns(int rows, int columns);
    void set_row_height_fixed(int height);
    // Every column needs a header item first.
    void set_sort_column(int column, bool down);
    void stretchLastColum(bool stretch);
    void setStyle_black_white();

    XEventListener<std::function<void(int)>> listenerHeaderClicked;
    XEventListener<std::function<void(const RowCol&)>> listenerCellClicked;
    XEventListener<std::function<void(int)>> listenerRowContextMenu;
    XEventListener<std::function<void(const XMouseEvent&)>> listenerMousePress;
    int hoverRow = -1;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace vek
