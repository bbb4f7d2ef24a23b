#include "gui/dia/DiaHistory.h"

#include "gui/dia/OkCancelRow.h"
#include "gui/WindowBase.h"
#include "gui/dia/ListModelHistory.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XListView.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XTools.h"

#include <QIcon>

namespace trovex {

DiaHistory::DiaHistory(QWidget* parent) : vek::XDialog(parent) {}

DiaHistory::~DiaHistory() = default;

DiaHistory::Result DiaHistory::edit(QWidget*, const std::vector<QString>& list) {
    DiaHistory dia(nullptr);
    dia.setup(list);
    dia.setTitle(vek::xt(QStringLiteral("History Editor")));
    if (dia.exec() != QDialog::Accepted) return Result();
    return Result{dia.model()->list, true};
}

ListModelHistory* DiaHistory::model() const {
    auto* m = listView == nullptr ? nullptr : dynamic_cast<ListModelHistory*>(listView->model());
    if (m == nullptr) VEK_NULL_FATAL("model == NULL");
    return m;
}

void DiaHistory::setup(const std::vector<QString>& list) {
    vek::logDebugF("DiaHistory::setup");
    vek::XMainPanel* main = create_main_panel(Qt::Vertical);
    vek::XPanel* row = main->createPanelHorizontal(true);

    listView = new vek::XListView();
    listView->set_args(new ListModelHistory(list));
    listView->model()->setParent(listView);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    listView->setSizePolicy(policy);
    listView->setMinimumWidth(480);
    row->add(listView, true);

    vek::XPanel* column = row->createPanelVertical(false);
    const QSize size(16, 16);
    auto button = [&](const char* icon, const char* tip) {
        return column->createButtonImageIcon(icon_path(QString::fromLatin1(icon)),
                                             vek::xt(QString::fromLatin1(tip)), size);
    };
    btUp = button("ar_up.svg", "Move History Item up");
    btDown = button("ar_down.svg", "Move History Item down");
    btEdit = button("edit.svg", "Edit History Item");
    btDelete = button("delete.svg", "Delete History Item");
    column->add(new vek::XSpacer(), true);
    btDeleteAll = button("delete_all.svg", "Delete all History Items");
    btUp->listenerClicked += [this] { on_move_up(); };
    btDown->listenerClicked += [this] { on_move_down(); };
    btEdit->listenerClicked += [this] { edit_item(); };
    btDelete->listenerClicked += [this] { model()->delete_row(listView); };
    btDeleteAll->listenerClicked += [this] { model()->delete_all(this); };

    const OkCancelRow closing = create_ok_cancel_row(main);
    btOk = closing.ok;
    btCancel = closing.cancel;
    btOk->listenerClicked += [this] { accept(); };
    btCancel->listenerClicked += [this] { reject(); };
}

void DiaHistory::on_move_up() {
    ListModelHistory* m = model();
    if (m->rowCount() < 2) return;
    const int r = listView->get_selected_row();
    if (r < 0) return;
    m->swap(r, r - 1);
    if (r - 1 >= 0)
        listView->select_row(r - 1);
    else
        listView->select_row(r);
}

void DiaHistory::on_move_down() {
    ListModelHistory* m = model();
    if (m->rowCount() < 2) return;
    const int r = listView->get_selected_row();
    if (r < 0) return;
    m->swap(r, r + 1);
    listView->select_row(r + 1 < m->rowCount() ? r + 1 : r);
}

void DiaHistory::edit_item() {
    ListModelHistory* m = model();
    const int r = listView->get_selected_row();
    if (r < 0) return;
    const QString current = m->hist_at(r);
    vek::logDebugF("DiaHistory::edit_item, '$'", current);
    const QString answer =
        vek::XBoxInput::get_text(this, QStringLiteral("Edit History"), QString(), current);
    if (answer.isEmpty() || answer == current) return;
    m->set_hist_at(r, answer);
    listView->select_row(r);
}

}  // namespace trovex
