#pragma once
// A one-line label for texts of any length: search figures, filters, paths. Narrower than its
// text it shows the text cut with an ellipsis, so a long text never raises the minimum width
// of its window, which would widen the window by itself. A row short of room takes the same
// from each of its items: a short text of bounded length beside it is better a plain label,
// which keeps its whole width. A cut text shows whole as the label's tooltip.
#include "vek/plind/XLabel.h"

#include <QSize>
#include <QString>

class QEvent;
class QPaintEvent;

namespace trovex {

class FigureLabel : public vek::XLabel {
public:
    explicit FigureLabel(const QString& text = QString());

    QSize minimumSizeHint() const override;
    // The text as painted at the label's present width.
    QString shownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace trovex
