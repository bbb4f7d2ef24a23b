#pragma once
// A horizontal table header that paints its own sections (text, border lines, one sort arrow)
// and reports clicks on sortable sections. It never sorts: the owner sorts and sets the arrow.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"

#include <QHeaderView>
#include <QIcon>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace vek {

// Saves the painter's state for the guard's life.
class VEK_PLIND_EXPORT WatchPainter {
public:
    explicit WatchPainter(QPainter* painter);
    virtual ~WatchPainter();
    WatchPainter(const WatchPainter&) = delete;
    WatchPainter& operator=(const WatchPainter&) = delete;

private:
    QPainter* painter;
};

class VEK_PLIND_EXPORT XHeaderView : public QHeaderView {
    Q_OBJECT
    friend class XTableViewClassic;

public:
    struct SORT {
        // UP and DOWN also name stacking values in the namespace; inside SORT these are meant.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
        enum Sorting { UP = 0, DOWN = 1 };
#pragma GCC diagnostic pop
    };
    struct Column {
        int index = -1;
        SORT::Sorting sorting = SORT::UP;
    };
    struct Label {
        QString text;
        bool sortable = false;
    };
    struct Section {
        QString text;
        QRect rect;  // text area as last painted
        bool sortable = false;
        SORT::Sorting sorting = SORT::UP;
    };

    explicit XHeaderView(QWidget* parent);
    ~XHeaderView() override;

    void setIconSortDown(const QIcon& icon) { iconSortDown = icon; }
    void setIconSortUp(const QIcon& icon) { iconSortUp = icon; }
    Column& activeColumn() { return active; }
    const Column& activeColumn() const { return active; }
    void forceRepaint();
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

    int pressedSection = -1;
    XEventListener<std::function<void(int)>> listenerSortClicked;

protected:
    void setHeaderLabelsExt(const std::vector<Label>& labels);
    void setSorting(SORT::Sorting sorting);
    int indexFromMouseEvent(const QMouseEvent* event) const;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    QIcon iconSortDown;
    QIcon iconSortUp;
    Column active;
    std::vector<std::unique_ptr<Section>> sections;
};

}  // namespace vek
