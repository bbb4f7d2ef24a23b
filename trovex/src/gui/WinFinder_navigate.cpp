// The navigation bar above the folder tree and the window's navigation steps that belong to
// it: the history's buttons and menu, the switch between the folder table and thumbnails and
// the thumbnail size.
#include "gui/WinFinder.h"

#include "dir/PreviewDir.h"
#include "gui/config/WinFinderConfig.h"

#include "vek/plind/XAction.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTreeViewFiles.h"
#include "vek/plind/event/XMouseEvent.h"

#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>

#include <array>

namespace trovex {

namespace {

const QSize kIcon(16, 16);

}  // namespace

WinFinder::NavigationBar::NavigationBar() : vek::XPanel(Qt::Horizontal) {}

WinFinder::NavigationBar::~NavigationBar() = default;

// Must run before on_key_return, which uses win and pathEdit unchecked. The listeners keep the
// plain pointer w, so the window has to outlive the buttons that call it.
void WinFinder::NavigationBar::setup(WinFinder* w) {
    win = w;
    auto button = [this](const char* icon, const char* tip) {
        return createButtonImageIcon(icon_path(QLatin1String(icon)), vek::xt(QLatin1String(tip)),
                                     kIcon);
    };
    auto historyMenu = [w](const vek::XMouseEvent&) { w->on_history_menu(); };

    btBack = button("ar_left.svg",
                    "Go backward one directory  [ Alt + left arrow ]\nRight click for context "
                    "menu !");
    btBack->listenerClicked += [w]() { w->on_navi_back(); };
    btBack->listenerMousePressRight += historyMenu;
    btForward = button("ar_right.svg",
                       "Go forward one directory [ Alt + right arrow ]\nRight click for context "
                       "menu !");
    btForward->listenerClicked += [w]() { w->on_navi_forward(); };
    btForward->listenerMousePressRight += historyMenu;
    btUp = button("ar_up.svg",
                  "Go to parent directory  [ Alt + up arrow ]\nRight click for context menu !");
    btUp->listenerClicked += [w]() { w->on_navi_up(); };
    btUp->listenerMousePressRight += historyMenu;
    btRoot = button("root.svg", "Go to root directory [ Alt + r ]");
    btRoot->listenerClicked += [w]() { w->on_navi_root(); };
    btFilter = button("filter_dir.svg", "Filter main directories");
    // The property takes the configured value before the button is registered with the same value,
    // so both start out equal.
    w->propUseFilter = config.flagUseFilter;
    w->propUseFilter.registerButton(btFilter, true, config.flagUseFilter);
    btRefresh = button("refresh.svg", "Refresh [ F5 ]");
    btRefresh->listenerClicked += [w]() {
        vek::logInfoF("WinFinder_navigate::on_refresh");
        w->on_refresh();
    };
    pathEdit = createLineEdit(QString(), true);
    pathEdit->setPlaceholderText(QString());
    btThumbs = button("picture.svg", "Thumbs ( Symbolic View )");
    btThumbs->setCheckable(true);
    // A click goes the long way round: on_view_mode tells the folder preview, then sets bitsView,
    // and the listener below brings the button and the size panel in line with the bits.
    btThumbs->listenerChecked += [w](bool on) { w->on_view_mode(on ? 2 : 0); };

    panelSize = createPanelHorizontal(false);
    panelSize->setMargins(0, 0, 0, 0);
    btSmaller = panelSize->createButtonImageIcon(icon_path(QStringLiteral("minus.svg")),
                                                 vek::xt(QStringLiteral("Smaller")), kIcon);
    btSmaller->listenerClicked += [w]() { w->on_thumb_size(false); };
    btBigger = panelSize->createButtonImageIcon(icon_path(QStringLiteral("plus.svg")),
                                                vek::xt(QStringLiteral("Bigger")), kIcon);
    btBigger->listenerClicked += [w]() { w->on_thumb_size(true); };
    panelSize->setVisible(false);
    // Listening to the bits instead of the click keeps the button right when the view is changed
    // from elsewhere. Only the bit of value 2 counts: flags 3 give 3 & 2 = 2 and show the size
    // buttons, flags 1 give 0 and hide them.
    w->bitsView.listenerChanged +=
        [this](const vek::BitFlags<unsigned int>&, const vek::BitFlags<unsigned int>& now) {
            const bool thumbs = (now.flags() & 2u) != 0;
            panelSize->setVisible(thumbs);
            btThumbs->setChecked(thumbs);
        };
}

// Before setup has made the line edit the answer is false.
bool WinFinder::NavigationBar::isPathEditFocused() const {
    return pathEdit != nullptr && QApplication::focusWidget() == pathEdit;
}

void WinFinder::NavigationBar::on_key_return() {
    vek::logDebugF("WinFinder_navigate::on_key_return <$>", pathEdit->text());
    win->treeView->selectFile(pathEdit->text(), true);
}

// ---- history --------------------------------------------------------------------------------

void WinFinder::on_hist_state_change() {
    vek::logDebugF("WinFinder::on_hist_state_change, hist:$", history.stateAsString());
    // The history can change while there is no bar yet; there are no buttons to update then.
    if (navigationBar == nullptr) return;
    navigationBar->btBack->setEnabled(history.hasPrev());
    navigationBar->btForward->setEnabled(history.hasNext());
}

// Builds a new menu from the history as it is now, so it must be built again for each showing. The
// caller has to delete it; otherwise it lives on as a child of the window.
vek::XMenu* WinFinder::build_history_menu() {
    auto* menu = new vek::XMenu(this);
    menu->enable_tool_tips(true);
    const std::vector<QFileInfo>& files = history.files();
    for (unsigned int i = 0; i < files.size(); ++i) {
        const QFileInfo& f = files[i];
        const QString text =
            i == history.getIndex() ? QStringLiteral("*** %1 ***").arg(f.fileName()) : f.fileName();
        vek::XAction* action = menu->createAction(vek::XTools::get_file_icon_association(f), text,
                                                  false, false, true, 200);
        // Entries show the bare name, so two folders called "src" look alike; the tip tells them
        // apart by the full path.
        action->setToolTip(f.absoluteFilePath());
        // The action keeps this copy because f refers into the history's own list, which may have
        // changed by the time the entry is chosen.
        const QString target = f.absoluteFilePath();
        *action += [this, i, target]() {
            // The index already points at the chosen entry and flagAddHistory is already false
            // when the tree selects the path. updateState comes last, after both the index and the
            // selection have moved.
            history.setIndex(i);
            flagAddHistory = false;
            treeView->selectFile(target, false);
            history.updateState();
        };
    }
    if (!files.empty()) menu->addSeparator();
    *menu->createAction(QIcon(icon_path(QStringLiteral("delete.svg"))),
                        QStringLiteral("Clear History"), false, false, true, 200) += [this]() {
        // The cleared history does not stay empty: the file selected in the tree becomes its first
        // entry.
        history.reset();
        history.addFile(treeView->selectedFile());
    };
    return menu;
}

void WinFinder::on_history_menu() {
    vek::XMenu* menu = build_history_menu();
    // exec returns only when the menu has closed. deleteLater then leaves the deletion to the
    // event loop, so the menu is not destroyed while a chosen action may still be finishing.
    menu->exec(QCursor::pos());
    menu->deleteLater();
}

// ---- folder views ---------------------------------------------------------------------------

void WinFinder::on_view_mode(unsigned int view) {
    if (ContextPreviews::currentPreview() == nullptr) {
        // Nothing switched: the thumbs button shows the view as it is.
        if (navigationBar != nullptr) navigationBar->btThumbs->setChecked(bitsView.isFlag(2));
        return;
    }
    // The folder preview knows 1 for its thumbnails; the window keeps 2 in its view bits.
    PreviewDir::on_active_win_view(this, view == 2 ? 1 : 0);
    // Set last, and only when there is a preview to switch: the change reaches the listener from
    // setup, which then shows or hides the size buttons.
    bitsView.set_flags(view, true);
}

void WinFinder::on_thumb_size(bool bigger) {
    PreviewDir* dir = currentPreviewDir();
    if (dir == nullptr) return;
    const int size = dir->thumb_size();
    vek::logDebugF("WinFinder_navigate::on_thumb_size, flagBigger:$, sz:$",
                   bigger ? QStringLiteral("true") : QStringLiteral("false"), size);
    // The steps must stay in ascending order, since both loops below rely on it.
    static const std::array<int, 6> steps{64, 90, 128, 160, 200, 256};
    // Starting from the present size leaves it unchanged when no step lies beyond it: 256 cannot
    // grow and 64 cannot shrink.
    int next = size;
    if (bigger) {
        // The first larger step wins, so a size between two steps moves up to the next one: 100
        // becomes 128.
        for (int s : steps) {
            if (s > size) {
                next = s;
                break;
            }
        }
    } else {
        // No break here: each smaller step overwrites the one before, and the largest of them
        // remains. From 100, next becomes 64, then 90.
        for (int s : steps) {
            if (s < size) next = s;
        }
    }
    vek::logDebugF("WinFinder_navigate::on_thumb_size, sz now:$", next);
    dir->set_thumb_size(next);
    dir->refresh();
}

// Windows of other types give null in the cast and are skipped. The result is null when no finder
// window is active, for example while a dialog has the focus, so callers must check it.
WinFinder* WinFinder::active_win_finder() {
    for (vek::AbstractWindow* w : vek::XTools::getAbstractWindows(false, false)) {
        auto* finder = dynamic_cast<WinFinder*>(w);
        if (finder != nullptr && finder->isActiveWindow()) return finder;
    }
    return nullptr;
}

}  // namespace trovex
