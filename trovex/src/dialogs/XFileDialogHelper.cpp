#include "dialogs/XFileDialogHelper.h"

#include <QEvent>
#include <QListView>
#include <QSplitter>
#include <QStyle>

#include <algorithm>

namespace trovex {

namespace {

// The toolkit's side bar of places and, beside it, the list; null when the dialog has no such
// pair (a native dialog, another toolkit version).
QSplitter* sideBarPair(const QFileDialog* dialog, QListView** side) {
    auto* pair = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
    *side = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    if (pair == nullptr || *side == nullptr || (*side)->model() == nullptr || pair->count() != 2 ||
        pair->widget(0) != *side)
        return nullptr;
    return pair;
}

// The toolkit leaves its side bar at a fixed narrow width, which cuts longer place names (the
// home folder's above all) mid-word behind a scroll bar. Each time the dialog shows, the side
// bar is widened to its widest entry; the list beside it keeps a third of the pair at least,
// and a side bar already wide enough (moved by the user or restored) stays as it is.
class SideBarFit : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) fit(static_cast<QFileDialog*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    static void fit(QFileDialog* dialog) {
        QListView* side = nullptr;
        QSplitter* pair = sideBarPair(dialog, &side);
        if (pair == nullptr) return;
        int need = side->sizeHintForColumn(0) + 2 * side->frameWidth();
        int height = 0;
        const QModelIndex top = side->rootIndex();
        for (int r = 0; r < side->model()->rowCount(top); ++r)
            height += side->sizeHintForIndex(side->model()->index(r, 0, top)).height();
        if (height > side->viewport()->height())
            need += side->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, side);
        const QList<int> sizes = pair->sizes();
        const int total = sizes[0] + sizes[1];
        const int width = std::min(need, total - total / 3);
        if (width <= sizes[0]) return;
        pair->setSizes({width, total - width});
    }
};

}  // namespace

XFileDialogHelper::XFileDialogHelper() : QFileDialog(nullptr, QString(), QString(), QString()) {
    connect(this, &QFileDialog::currentChanged, this,
            [this](const QString& path) { listenerCurrentChanged.fire(path); });
    installEventFilter(new SideBarFit(this));
}

XFileDialogHelper::~XFileDialogHelper() = default;

void XFileDialogHelper::done(int result) {
    QFileDialog::done(result);
    listenerDone.fire(result);
}

int XFileDialogHelper::widthWanted() const {
    QListView* side = nullptr;
    const QSplitter* pair = sideBarPair(this, &side);
    if (pair == nullptr) return width();
    const QList<int> sizes = pair->sizes();
    return width() + std::max(0, sizes[0] - sizes[1]);
}

}  // namespace trovex
