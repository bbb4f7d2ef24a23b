/*
 * Computes every widget's rectangle in doLayout from its size hint, limits, size policy, alignment
 * and offset. setGeometry stores the available area; addWidget, setAlignment and setOffset each
 * change one input and then place all widgets again. doLayout also raises the marked widgets in
 * index order, so later ones end up above earlier ones.
 */
#include "panel/private/specialStackLayout.h"

#include "vek/ExitHandling.h"

#include <QVariant>
#include <QWidget>

namespace vek {

namespace {
const char* const kSource = "plind/src/panel/private/specialStackLayout";
const char* const kOffset = "daOffset";
}  // namespace

specialStackLayout::specialStackLayout(QWidget* parent) : QStackedLayout(parent) {
    // Without StackAll only the current widget would be shown.
    setStackingMode(QStackedLayout::StackAll);
}

specialStackLayout::~specialStackLayout() = default;

void specialStackLayout::setGeometry(const QRect& rect) {
    if (rect == geometry()) return;
    // Calls QLayout directly, since the version in QStackedLayout would stretch the widgets over
    // the whole rectangle.
    QLayout::setGeometry(rect);
    area = rect;
    doLayout();
}

int specialStackLayout::addWidget(QWidget* widget, Qt::Alignment alignment, const QPoint& offset) {
    widget->setAttribute(Qt::WA_AlwaysStackOnTop);
    const int index = insertWidget(count(), widget);
    if (index < 0) return index;
    // The base version only stores the alignment. The one in this class would run doLayout before
    // the offset is set.
    QLayout::setAlignment(widget, alignment);
    widget->setProperty(kOffset, offset);
    doLayout();
    return index;
}

void specialStackLayout::setAlignment(QWidget* widget, Qt::Alignment alignment) {
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        if (item == nullptr) nullPointerHandling(kSource, 140, QStringLiteral("item == NULL"));
        if (item->widget() == widget) {
            item->setAlignment(alignment);
            break;
        }
    }
    doLayout();
}

void specialStackLayout::setOffset(QWidget* widget, const QPoint& offset) {
    widget->setProperty(kOffset, offset);
    doLayout();
}

void specialStackLayout::doLayout() {
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        if (item == nullptr) nullPointerHandling(kSource, 40, QStringLiteral("item == NULL"));
        QWidget* widget = item->widget();
        if (widget == nullptr) nullPointerHandling(kSource, 42, QStringLiteral("widget == NULL"));

        // Widgets with this attribute ignore the contents margins.
        const QRect r = widget->testAttribute(Qt::WA_LayoutOnEntireRect)
                            ? area
                            : area.marginsRemoved(contentsMargins());
        // The maximum is applied last and wins: hint 80, minimum 100 and maximum 90 give 90.
        const QSize s =
            widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
        QRect g(r.topLeft(), s);
        const QVariant offsetValue = widget->property(kOffset);
        const QPoint d = offsetValue.isValid() ? offsetValue.toPoint() : QPoint(0, 0);
        const Qt::Orientations expanding = widget->sizePolicy().expandingDirections();

        // The offset is taken off beforehand, because the rectangle is shifted at the end: in a
        // width of 200 with offset 30 the widget gets at most 170 and still ends at the right
        // edge.
        if (expanding.testFlag(Qt::Horizontal) || g.width() > r.width() - d.x())
            g.setWidth(r.width() - d.x());
        if (expanding.testFlag(Qt::Vertical) || g.height() > r.height() - d.y())
            g.setHeight(r.height() - d.y());

        if (g.width() - d.x() < r.width()) {
            const int h = static_cast<int>(item->alignment() & Qt::AlignHorizontal_Mask);
            if (h == Qt::AlignRight) {
                g.moveRight(r.right());
            } else if (h == Qt::AlignHCenter) {
                // A width of 50 in an area of 200 starting at 0 is placed at 75.
                g.moveLeft(r.x() + (r.width() - g.width()) / 2);
            } else {
                g.moveLeft(r.left());
            }
        }
        if (g.height() - d.y() < r.height()) {
            const int v = static_cast<int>(item->alignment() & Qt::AlignVertical_Mask);
            if (v == Qt::AlignBottom) {
                g.moveBottom(r.bottom());
            } else if (v == Qt::AlignVCenter) {
                g.moveTop(r.y() + (r.height() - g.height()) / 2);
            } else {
                g.moveTop(r.top());
            }
        }
        // The offset applies after the alignment, so a right-aligned widget needs a negative x to
        // move inwards: left edge 150 with -10 becomes 140.
        if (d.x() != 0 || d.y() != 0) g.translate(d);
        widget->setGeometry(g);
        if (widget->testAttribute(Qt::WA_AlwaysStackOnTop)) widget->raise();
    }
}

}  // namespace vek
