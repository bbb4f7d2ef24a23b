/*
 * Shows the file system in a tree view that is reduced to its name column, with a button that
 * closes the window. The builder returns the window hidden, and the context function owns it while
 * the kernel's loop runs. The model has to be set before the header is trimmed, because the header
 * takes its sections from the model.
 */
#include "TreeViewDirs.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/TestGuiContext.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XGrowable.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XTestWindow.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

namespace testTrovex {

void hideHeaderFields(QTreeView* view) {
    QHeaderView* header = view->header();
    // Sections 1 to 3 are hidden below, so at least four must exist. A view without a model has
    // none and leaves here with its header still visible.
    if (header->count() <= 3) {
        vek::logErrorF("XTreeView::hideHeaderFields, index $, we have $ items", 3, header->count());
        return;
    }
    for (int i = 1; i <= 3; ++i) header->hideSection(i);
    header->hide();
}

std::unique_ptr<vek::XTestWindow> buildTreeViewDirsWindow(vek::KernelGUI& kernel) {
    auto win = std::make_unique<vek::XTestWindow>();
    win->setTestingStandard(kernel, true, QString(), true, QString());
    vek::XMainPanel* main = win->createContentPanel(true);
    auto* view = main->add(new QTreeView(), true);
    vek::setGrowablePolicy(view);
    // setModel does not take ownership; as a child of the view, the model is deleted with it.
    auto* model = new QFileSystemModel(view);
    view->setModel(model);
    hideHeaderFields(view);
    model->setRootPath(QStringLiteral("/"));
    const QModelIndex first = view->model()->index(0, 0, QModelIndex());
    if (first.isValid()) view->expand(first);

    vek::XPanel* row = main->createPanelHorizontal(false);
    row->createSpacer();
    // The unique_ptr is moved out to the caller, but the window stays at its address, so the
    // handler keeps this plain pointer.
    vek::XTestWindow* self = win.get();
    row->createButton(QStringLiteral("&end"), QString())->listenerClicked +=
        [self]() { self->close(); };
    win->setBounds(50, 50, 800, 500);
    return win;
}

namespace {

int qtreeViewDirs(vek::KernelGUI& kernel) {
    std::unique_ptr<vek::XTestWindow> win = buildTreeViewDirsWindow(kernel);
    win->show();
    return kernel.execute();
}

vek::TestGuiContextAdder registerTreeViewDirs(&qtreeViewDirs, QStringLiteral("qtreeViewDirs"),
                                              QString());

}  // namespace

}  // namespace testTrovex
