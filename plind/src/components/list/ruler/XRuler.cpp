#include "vek/plind/XRuler.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XColors.h"

#include <QColor>
#include <QFontMetrics>
#include <QPointer>
#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace vek {

XRulerListModel::XRulerListModel(const XRuler& owner) : ruler(owner) {}

XRulerListModel::~XRulerListModel() = default;

int XRulerListModel::rowCount(const QModelIndex&) const { return rows; }

QVariant XRulerListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        logDebugF("XRulerListModel::data, not valid");
        return QVariant();
    }
    const int row = index.row();
    if (row < 0 || row >= rows) {
        logDebugF("XRulerListModel::data, row:$, out of bounds ? 0 .... ", row);
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        if (rowCreator) return rowCreator(row);
        return format1000(static_cast<qint64>(row) + 1);
    case Qt::TextAlignmentRole: return static_cast<int>(Qt::AlignRight);
    case Qt::BackgroundRole: return QColor(240, 240, 240, 255);
    default: return QVariant();
    }
}

void XRulerListModel::set_row_count_creator(std::function<QVariant(int)> creator) {
    rowCreator = std::move(creator);
}

void XRulerListModel::reset_model() {
    beginResetModel();
    endResetModel();
}

XRuler::XRuler() : rulerModel(*this) {
    setModel(&rulerModel);
    setMaximumWidth(65);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(true);
    setUniformRowGeometry(true);
    if (KernelGUI::isVekStyleDark()) {
        setStyleSheet(QStringLiteral("QListView::item {color:white; background-color:%1; }")
                          .arg(QColor(QStringLiteral("#1d2125")).name()));
    } else {
        setStyleSheet(QStringLiteral("QListView {background-color:%1; }")
                          .arg(colorPanelBackgroundLight.name()));
    }
}

XRuler::~XRuler() {
    if (watched != nullptr) watched->sliderV.listenerValueChanged.removeListener(syncId);
    // The embedded model goes before the toolkit view: let the view forget it first.
    setModel(nullptr);
}

void XRuler::setListView(XListView* list) {
    if (listView != nullptr) {
        logErrorF("XRuler::setListView, listView != nullptr, ALREADY SET !");
        return;
    }
    if (list == nullptr)
        nullPointerHandling("plind/src/components/list/ruler/XRuler", 45, "lView == NULL");
    if (list->verticalScrollBar() == nullptr)
        nullPointerHandling("plind/src/components/list/ruler/XRuler", 53, "slider == NULL");
    listView = list;
    watched = list;
    QPointer<XRuler> self(this);
    syncId = list->sliderV.listenerValueChanged += [self](int value) {
        if (self == nullptr || self->verticalScrollBar() == nullptr) return;
        self->matchViewportHeight();
        self->verticalScrollBar()->setValue(value);
    };
    list->viewport()->installEventFilter(this);
    matchViewportHeight();
    // After a reset the ruler's range is set only when it lays out again; a position taken
    // before would be cut to 0 and the numbers would start at 1. Follow again once it can.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [self]() {
        if (self != nullptr && self->watched != nullptr)
            self->verticalScrollBar()->setValue(self->watched->verticalScrollBar()->value());
    });
}

void XRuler::checkWidth() {
    if (listView == nullptr) {
        logErrorF("XRuler::checkWidth, listView == nullptr !");
        return;
    }
    const QAbstractItemModel* watchedModel = listView->model();
    if (watchedModel == nullptr) return;
    rulerModel.rows = watchedModel->rowCount();
    setFont(listView->font());
    rulerModel.reset_model();
    const QFontMetrics fm(font());
    const QString widest = format1000(static_cast<qint64>(rulerModel.rows) + 1);
    setMaximumWidth(fm.horizontalAdvance(widest) + 10);
    update();
}

void XRuler::set_row_count_creator(std::function<QVariant(int)> creator) {
    rulerModel.set_row_count_creator(std::move(creator));
}

void XRuler::wheelEvent(QWheelEvent*) {}

void XRuler::resizeEvent(QResizeEvent* event) {
    XListView::resizeEvent(event);
    matchViewportHeight();
}

bool XRuler::eventFilter(QObject* watchedObject, QEvent* event) {
    if (event->type() == QEvent::Resize && watched != nullptr &&
        watchedObject == watched->viewport())
        matchViewportHeight();
    return XListView::eventFilter(watchedObject, event);
}

// The watched list may show a horizontal bar below its rows, the ruler never does. With a
// taller viewport the ruler's last scroll position would be a row short of the list's, and at
// the end of a long text every number would sit one row above its line.
void XRuler::matchViewportHeight() {
    if (watched == nullptr) return;
    const int margin =
        std::max(0, viewport()->height() + bottomMargin - watched->viewport()->height());
    if (margin == bottomMargin) return;
    bottomMargin = margin;
    setViewportMargins(0, 0, 0, margin);
}

}  // namespace vek
