#include "vek/plind/XPanel.h"

#include "vek/inline/Logger_inline.h"

#include <QBoxLayout>
#include <QLayout>
#include <QLayoutItem>

namespace vek {

XAtomic<bool> XPanel::atomicFlagDrawDebugRect(false);
QColor XPanel::colFrameDebug(Qt::black);

XPanel::XPanel(Qt::Orientation orientation) : XEventPropagation<XPanel>(this) {
    if (orientation == Qt::Vertical) {
        lay = new QVBoxLayout();
    } else {
        lay = new QHBoxLayout();
    }
    setLayout(lay);
}

XPanel::XPanel(bool vertical) : XPanel(vertical ? Qt::Vertical : Qt::Horizontal) {}

XPanel::~XPanel() = default;

int XPanel::countChildren() const { return lay != nullptr ? lay->count() : 0; }

QWidget* XPanel::widgetAt(int index) const {
    if (lay == nullptr) {
        logErrorF("XPanel::widgetAt - lay == nullptr!");
        return nullptr;
    }
    if (index < 0 || index >= lay->count()) {
        logErrorF("XPanel::widgetAt - index:$ out of range 0-$", index, lay->count());
        return nullptr;
    }
    QLayoutItem* item = lay->itemAt(index);
    return item != nullptr ? item->widget() : nullptr;
}

bool XPanel::event(QEvent* event) {
    if (propagateEvent(event)) return true;
    return QFrame::event(event);
}

}  // namespace vek
