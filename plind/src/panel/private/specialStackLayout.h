#pragma once
// The overlay layout of the stacked panel: every widget visible, each placed by its item's
// alignment and its pixel offset (property "daOffset").
#include <QPoint>
#include <QStackedLayout>

namespace vek {

struct specialStackLayout : public QStackedLayout {
    explicit specialStackLayout(QWidget* parent);
    ~specialStackLayout() override;

    void setGeometry(const QRect& rect) override;

    // The stack index, or the toolkit's negative answer.
    int addWidget(QWidget* widget, Qt::Alignment alignment, const QPoint& offset);
    void setAlignment(QWidget* widget, Qt::Alignment alignment);
    void setOffset(QWidget* widget, const QPoint& offset);
    void doLayout();

private:
    // The last area given by setGeometry: the toolkit clears its own on every invalidation,
    // and the placement after an add or a change must still see the panel's area.
    QRect area;
};

}  // namespace vek
