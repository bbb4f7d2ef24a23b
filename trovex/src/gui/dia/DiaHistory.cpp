/*
 * Lets the user edit a list of texts modally and returns the changed copy. edit() passes the texts
 * through setup() into a ListModelHistory, on which the buttons of the base dialog work. After OK
 * the model's list is copied into the result; otherwise the result is empty with accepted false.
 */
#include "gui/dia/DiaHistory.h"

#include "gui/dia/ListModelHistory.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XListView.h"
#include "vek/plind/XTools.h"

namespace trovex {

DiaHistory::DiaHistory(QWidget* parent) : ListEditorDialog(parent) {}

DiaHistory::~DiaHistory() = default;

DiaHistory::Result DiaHistory::edit(QWidget*, const std::vector<QString>& list) {
    DiaHistory dia(nullptr);
    dia.setup(list);
    dia.setTitle(vek::xt(QStringLiteral("History Editor")));
    if (dia.exec() != QDialog::Accepted) return Result();
    return Result{dia.model()->list, true};
}

// The static cast holds because setup() hands build() a ListModelHistory and nothing else; setup()
// must have run first.
ListModelHistory* DiaHistory::model() const { return static_cast<ListModelHistory*>(rows()); }

void DiaHistory::setup(const std::vector<QString>& list) {
    vek::logDebugF("DiaHistory::setup");
    const Tips tips{"Move History Item up", "Move History Item down", "Edit History Item",
                    "Delete History Item", "Delete all History Items"};
    build(new ListModelHistory(list), tips, QSizePolicy::Expanding);
}

void DiaHistory::delete_selected() { model()->delete_row(listView); }

void DiaHistory::delete_everything() { model()->delete_all(this); }

void DiaHistory::edit_item() {
    ListModelHistory* m = model();
    const int r = listView->get_selected_row();
    if (r < 0) return;
    const QString current = m->hist_at(r);
    vek::logDebugF("DiaHistory::edit_item, '$'", current);
    const QString answer =
        vek::XBoxInput::get_text(this, QStringLiteral("Edit History"), QString(), current);
    // An empty answer counts as no change, so an entry cannot be blanked here, only deleted.
    if (answer.isEmpty() || answer == current) return;
    m->set_hist_at(r, answer);
    // The write resets the model, which clears the view's selection, so the row is selected again.
    listView->select_row(r);
}

}  // namespace trovex
