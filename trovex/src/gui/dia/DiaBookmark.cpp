/*
 * Shows a bookmark's title and path in two rows and takes over the edited title only when OK is
 * clicked. After a cancel, get_bookmark therefore still returns the values given to setup.
 */
#include "gui/dia/DiaBookmark.h"

#include "gui/dia/OkCancelRow.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XTools.h"

namespace trovex {

DiaBookmark::DiaBookmark(QWidget* parent) : vek::XDialog(parent) {}

DiaBookmark::~DiaBookmark() = default;

void DiaBookmark::setup(const Bookmark& bookmark) {
    title = bookmark.title;
    path = bookmark.path;
    vek::XMainPanel* main = create_main_panel(Qt::Vertical);

    vek::XPanel* rowName = main->createPanelHorizontal(false);
    rowName->createLabel(vek::xt(QStringLiteral("Name")), false)->setMinimumWidth(120);
    editName = rowName->createLineEdit(title, true);

    vek::XPanel* rowPath = main->createPanelHorizontal(false);
    rowPath->createLabel(vek::xt(QStringLiteral("Path")), false)->setMinimumWidth(120);
    editPath = rowPath->createLineEdit(path, true);
    editPath->setMinimumWidth(600);
    editPath->setReadOnly(true);

    const OkCancelRow closing = create_ok_cancel_row(main);
    vek::XButton* ok = closing.ok;
    vek::XButton* cancel = closing.cancel;
    ok->setDefault(true);
    ok->listenerClicked += [this] {
        // Stored before accept, because the caller reads get_bookmark once the dialog has ended. A
        // title of spaces only becomes empty here, and DiaEditBookmarks::on_edit_bookmark then
        // drops the edit.
        title = editName->text().trimmed();
        accept();
    };
    cancel->listenerClicked += [this] { reject(); };
}

}  // namespace trovex
