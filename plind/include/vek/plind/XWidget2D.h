#pragma once
// The painted widget base of the 2-D views, thumbnails and scroll children: file drops,
// event propagation, mouse tracking, one resize operation and repaints from any thread.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XDropperFiles.h"
#include "vek/plind/event/XEventPropagation.h"

#include <QPoint>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QDragEnterEvent;
class QDropEvent;
class QEvent;

namespace vek {

class VEK_PLIND_EXPORT XWidget2D : public XDropperFiles<XWidget2D>,
                                   public QWidget,
                                   public XEventPropagation<XWidget2D> {
public:
    // Tracks the mouse, accepts drops and reports every resize to on_resize.
    XWidget2D();
    ~XWidget2D() override;

    // Repaint handed to the GUI thread: safe from any thread, at once in the GUI thread.
    virtual void updateWidget2D();
    // Called with the new size after every resize; nothing in the base.
    virtual void on_resize(const QSizeF& size);

    // The cursor in widget coordinates.
    QPoint getCurrentMousePos() const;
    // The cursor relative to the widget centre (integer halves), y growing upwards.
    QPoint current_mouse_pos_from_center() const;

    // "XWidget2D"
    QString toString() const override;

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace vek
