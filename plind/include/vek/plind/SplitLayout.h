#pragma once
// One widget over the whole area, or a first part, a divider bar and a second part side by
// side or one above the other, the space divided by a percentage (the two-widget split panel).
#include "vek/plind/PlindExport.h"

#include <QLayout>
#include <QList>

namespace vek {

class VEK_PLIND_EXPORT SplitLayout : public QLayout {
public:
    SplitLayout();
    // Deletes the widgets of its items too.
    ~SplitLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;
    bool hasHeightForWidth() const override;
    // Lays out and answers -1.
    int heightForWidth(int width) const override;

    float percentDevider() const { return _percentDevider; }
    // No range check: the owner keeps it within its limits.
    void setPercentDevider(float percent) { _percentDevider = percent; }

    QWidget* firstWidget() const;
    // Only with exactly three items.
    QWidget* secondWidget() const;
    // With three items the parts change places; the divider stays in the middle.
    void exchangeOuterItems();
    // Takes every item out and deletes it with its widget.
    void clear();

    // Thickness of the divider bar in pixels.
    int dimDevider = 8;
    // True: the parts lie side by side; the owner sets it right after construction.
    bool flagVert = false;

private:
    void doLayout() const;

    QList<QLayoutItem*> itemList;
    float _percentDevider = 50.0f;
};

}  // namespace vek
