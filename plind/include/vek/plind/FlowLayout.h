#pragma once
// Places widgets left to right at their size hint and wraps them into a new row when the width
// runs out (thumbnail panels, button rows).
#include "vek/plind/PlindExport.h"

#include <QLayout>
#include <QList>
#include <QStyle>

namespace vek {

class VEK_PLIND_EXPORT FlowLayout : public QLayout {
public:
    // margin -1 selects the style's margins; a negative spacing the style's spacing.
    FlowLayout(int margin, int hSpacing, int vSpacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;
    bool hasHeightForWidth() const override;
    // Computed anew on every call: the rows for that width, nothing moved.
    int heightForWidth(int width) const override;

    int horizontalSpacing() const;
    int verticalSpacing() const;

    // Justified: once the items take more than one row, the room left in the first row is
    // shared among its gaps and every row keeps those gaps, so a grid fills the width with
    // its columns aligned. Off by default.
    void setJustified(bool on) { justified = on; }
    bool isJustified() const { return justified; }

private:
    int doLayout(const QRect& rect, bool testOnly) const;
    int smartSpacing(QStyle::PixelMetric metric) const;
    int itemSpacing(QLayoutItem* item, int spacing, Qt::Orientation orientation) const;
    // The extra pixels per gap of a justified layout in the effective rectangle.
    int justifiedExtra(const QRect& effective, int hSpacing) const;

    QList<QLayoutItem*> itemList;
    int hSpace;
    int vSpace;
    bool justified = false;
};

}  // namespace vek
