// The main window's menus: a file's or folder's context menu, the folder tree's, the pieces
// they share (bookmarks, clipboard), the bookmarks menu with its dialogs, the configuration
// menu and the search combo boxes' menu. Each is built by one function and run by another.
#include "gui/WinFinder.h"

#include "dir/AbstractPreviewDir.h"
#include "find/PanelResults.h"
#include "gui/Terminal.h"
#include "gui/config/Bookmarks.h"
#include "gui/config/WinFinderConfig.h"
#include "gui/dia/DiaBookmark.h"
#include "gui/dia/DiaEditBookmarks.h"
#include "gui/dia/DiaHistory.h"

#include "vek/XRamLayer.h"
#include "vek/XTree.h"
#include "vek/XTypeSupporter.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/Preview.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XStatusBar.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTreeViewFiles.h"
#include "vek/plind/helper/XClipboard.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace trovex {

namespace {

// Builds a plain, uncheckable entry with a translated label and returns it, so callers can hang a
// listener or tool tip on it. The label is read as Latin-1, so it must not hold characters outside
// that set.
vek::XAction* entry(QMenu* menu, const char* text) {
    return vek::XMenu::createAction(menu, vek::xt(QString::fromLatin1(text)), false, false, true,
                                    200);
}

// The previews of the container, by name, so the menu reads the same every time.
std::vector<vek::Preview*> previewsByName(const XContainerPreviews* container) {
    // Only the pointers are copied and sorted; the previews stay with their container. A null
    // container gives an empty list, which leaves the "View with ..." submenu without entries.
    std::vector<vek::Preview*> out;
    if (container == nullptr) return out;
    for (vek::Preview* p : container->previews()) out.push_back(p);
    // Compares the untranslated names by character code, so "Zip" comes before "audio", and
    // translated labels may appear in a different order.
    std::sort(out.begin(), out.end(),
              [](vek::Preview* a, vek::Preview* b) { return a->name() < b->name(); });
    return out;
}

// Takes ownership of the menu: it is destroyed when the call returns, together with its actions
// and their listeners. Callers must not use the pointer afterwards and must not pass null.
void runAndDelete(vek::XMenu* menu) {
    std::unique_ptr<vek::XMenu> owned(menu);
    owned->exec_at_mouse_Pos();
}

}  // namespace

// ---- file or folder --------------------------------------------------------------------------

vek::XMenu* WinFinder::build_menu_file(const QFileInfo& f, AbstractPreviewDir* d) {
    // A path that no longer exists is neither file nor folder here: it gets no View entries and no
    // Deep Info, but still the open entries and Properties, because those only ask for "not a
    // folder".
    auto* menu = new vek::XMenu(this);
    QPointer<WinFinder> self(this);
    if (f.isFile()) {
        // The listener holds its own copy of the file info, since the reference passed in need not
        // outlive this call, and checks that the window still exists.
        entry(menu, "View")->listener.set([self, f] {
            if (self) self->on_open_stand_alone_preview(f, vek::find::XRamLayer());
        });
        vek::XMenu* viewWith = menu->createSubMenu(vek::xt(QStringLiteral("View with ...")));
        for (vek::Preview* p : previewsByName(containerPreview)) {
            // Copying the type out means the listener doesn't depend on the preview object still
            // being there when the entry is chosen.
            const QString type = p->type();
            viewWith->createAction(vek::xt(p->name()), false, false, true, 200)
                ->listener.set([self, type] {
                    // The focus is read when the entry is chosen, not when the menu is built.
                    // Without a focused widget the choice does nothing.
                    QWidget* focus = QApplication::focusWidget();
                    if (self && focus != nullptr) self->select_preview(focus, type);
                });
        }
    }
    entry(menu, "Tree")->listener.set([self, f] {
        if (self) self->treeView->selectFile(f.absoluteFilePath(), true);
    });
    if (!f.isDir()) {
        menu->addSeparator();
        // A directory preview that was passed in decides alone, even if its context is null.
        // Without one, the result panel's context is used, and if there is no panel either, null
        // is handed on.
        ContextPreviews* context = d != nullptr ? d->context_previews() : nullptr;
        if (d == nullptr && panelResults != nullptr) context = &panelResults->context();
        create_open_with_app(menu, f, context);
        entry(menu, "Open with Default Program")->listener.set([f] {
            vek::XTools::open_file_with_default_program(f);
        });
    }
    add_common_entries(menu, f);
    // Deep Info has its own fallback: with no directory preview passed in, the container's is
    // used, and if that is missing too the entry is left out.
    AbstractPreviewDir* dir = d;
    if (dir == nullptr && containerPreview != nullptr) dir = containerPreview->previewDirectory();
    if (f.isDir() && dir != nullptr) {
        menu->addSeparator();
        vek::XAction* deep = entry(menu, "Deep Info");
        deep->setToolTip(vek::xt(QStringLiteral("Count files recursively")));
        // The preview itself isn't tracked, so its widget serves as the sign of life: once the
        // widget is gone, the listener no longer touches dir.
        QPointer<QWidget> dirWidget(dir->widget_preview());
        deep->listener.set([dir, dirWidget] {
            if (!dirWidget.isNull()) on_contextMenu_rightSide(dir);
        });
    }
    if (!f.isDir()) {
        menu->addSeparator();
        entry(menu, "Properties")->listener.set([self, f] {
            if (self) self->on_open_properties(f);
        });
    }
    return menu;
}

// dir may be null, which selects the fallbacks in build_menu_file.
void WinFinder::context_menu_file(const QFileInfo& file, AbstractPreviewDir* dir) {
    runAndDelete(build_menu_file(file, dir));
}

// ---- folder tree -----------------------------------------------------------------------------

vek::XMenu* WinFinder::build_menu_tree(const QFileInfo& f) {
    vek::logDebugF("WinFinder::on_contextMenu_treeView, fi:$", f.absoluteFilePath());
    auto* menu = new vek::XMenu(this);
    QPointer<WinFinder> self(this);
    if (f.isFile()) {
        entry(menu, "View")->listener.set([self, f] {
            if (self) self->on_open_stand_alone_preview(f, vek::find::XRamLayer());
        });
        vek::XMenu* viewWith = menu->createSubMenu(vek::xt(QStringLiteral("View with ...")));
        for (vek::Preview* p : previewsByName(containerPreview)) {
            // Unlike the file menu, this listener keeps the preview pointer, so the preview's
            // widget is tracked along with it and checked before p is used.
            QPointer<QWidget> widget(p->widget_preview());
            viewWith->createAction(vek::xt(p->name()), false, false, true, 200)
                ->listener.set([self, f, p, widget] {
                    if (!self || widget.isNull()) return;
                    // The file is opened in the chosen preview first, then that preview becomes
                    // the container's current page.
                    p->open_file(f);
                    self->containerPreview->setCurrentWidget(widget);
                    // While the result panel is on top, the preview would stay hidden behind it,
                    // so the stack is switched over. If another page is showing, it is left alone.
                    if (self->stackRight->isCurrentWidget(self->panelResults))
                        self->stackRight->setCurrentWidget(self->containerPreview);
                });
        }
        menu->addSeparator();
    }
    if (!f.isDir()) {
        // The tree passes the window's own contextMain, where the file menu chooses between the
        // directory preview and the result panel.
        create_open_with_app(menu, f, &contextMain);
        entry(menu, "Open with Default Program")->listener.set([f] {
            vek::XTools::open_file_with_default_program(f);
        });
    }
    add_common_entries(menu, f);
    if (f.isDir()) {
        menu->addSeparator();
        entry(menu, "Deep Info")->listener.set([self, f] {
            if (self) self->on_deep_view(f);
        });
    }
    if (!f.isDir()) {
        menu->addSeparator();
        entry(menu, "Properties")->listener.set([self, f] {
            if (self) self->on_open_properties(f);
        });
    }
    return menu;
}

void WinFinder::on_contextMenu_treeView(const QFileInfo& file) {
    runAndDelete(build_menu_tree(file));
}

// Needs no window instance, so the Deep Info listener can call it with just the preview. dir must
// not be null.
void WinFinder::on_contextMenu_rightSide(AbstractPreviewDir* dir) {
    vek::logDebugF("WinFinder::on_contextMenu_rightSide - prev dir, deep info");
    dir->onDeepInfo();
}

void WinFinder::on_deep_view(const QFileInfo& f) {
    vek::logDebugF("WinFinder::on_contextMenu_treeView - deep view");
    vek::logDebugF("WinFinder::on_deep_view, fi:$", f.absoluteFilePath());
    // Without a directory preview in the container this does nothing.
    if (AbstractPreviewDir* dir = containerPreview->previewDirectory()) dir->onDeepInfo();
}

// The part both menus share: modify entries, window, file manager, clipboard, bookmarks.
void WinFinder::add_common_entries(vek::XMenu* menu, const QFileInfo& f) {
    QPointer<WinFinder> self(this);
    // The flag is read while the menu is built. In read-only mode the separator goes together with
    // the entries, so no empty group remains.
    if (!config.flag_trx_read_only) {
        menu->addSeparator();
        add_modify_entries(menu, f);
    }
    menu->addSeparator();
    entry(menu, "Window")->listener.set([self, f] {
        if (self) self->on_open_new_win_here(f);
    });
    // This entry and Terminal capture only the file and work without the window, so they need no
    // check for it.
    entry(menu, "File Manager")->listener.set([f] {
        vek::XTools::showFolderInFileManager(f.absoluteFilePath());
    });
    entry(menu, "Terminal")->listener.set([f] { Terminal::open_here(f); });
    menu->addSeparator();
    add_copy_path_entry(menu, f);
    add_copy_name_entry(menu, f);
    menu->addSeparator();
    context_menu_webSearchFile(menu, f);
    menu->addSeparator();
    context_menu_bookmark(menu, f);
}

// ---- shared pieces ---------------------------------------------------------------------------

void WinFinder::add_copy_path_entry(vek::XMenu* menu, const QFileInfo& f) {
    entry(menu, "Copy Path to Clipboard")->listener.set([f] {
        context_menu_fi_path_to_clipboard(f);
    });
}

void WinFinder::add_copy_name_entry(vek::XMenu* menu, const QFileInfo& f) {
    entry(menu, "Copy Filename to Clipboard")->listener.set([f] {
        context_menu_fi_name_to_clipboard(f);
    });
}

void WinFinder::context_menu_fi_path_to_clipboard(const QFileInfo& f) {
    vek::logDebugF("WinFinder::context_menu_fi_path_to_clipboard");
    // The path is made absolute even if the file info was built from a relative one; symbolic
    // links are not resolved.
    vek::XClipboard::setText(f.absoluteFilePath());
}

void WinFinder::context_menu_fi_name_to_clipboard(const QFileInfo& f) {
    vek::logDebugF("WinFinder::context_menu_fi_name_to_clipboard");
    // Only the last path component is copied. For a path ending in a slash, such as "/tmp/", Qt
    // reports an empty name, so the copied text is empty.
    vek::XClipboard::setText(f.fileName());
}

void WinFinder::context_menu_bookmark(vek::XMenu* menu, const QFileInfo& f) {
    vek::logDebugF("WinFinder::context_menu_bookmark");
    QPointer<WinFinder> self(this);
    // The absolute path is the key for bookmarks: the lookup here, the path offered by
    // on_add_bookmark and the one used by on_remove_bookmark must be formed alike, or an existing
    // bookmark would not be found.
    const QString path = f.absoluteFilePath();
    if (Bookmarks::has_bookmark(path)) {
        // The bookmark is copied while the menu is built, so the edit dialog starts from the state
        // that made this entry appear.
        const Bookmark stored = Bookmarks::get_bookmark(path);
        entry(menu, "Edit Bookmark")->listener.set([self, stored] {
            if (self) self->on_edit_bookmark(stored);
        });
        entry(menu, "Remove Bookmark")->listener.set([self, f] {
            if (self) self->on_remove_bookmark(f);
        });
    } else {
        entry(menu, "Add Bookmark")->listener.set([self, f] {
            if (self) self->on_add_bookmark(f);
        });
    }
}

// ---- bookmark steps --------------------------------------------------------------------------

void WinFinder::on_add_bookmark(const QFileInfo& f) {
    vek::logDebugF("WinFinder::on_add_bookmark, fi <<<$>>>", f.absoluteFilePath());
    DiaBookmark dia(this);
    dia.setTitle(vek::xt(QStringLiteral("Bookmark")));
    // The dialog starts with the file name as title and the absolute path as target. Cancelling
    // returns before the bookmarks are touched; otherwise the entry is added first and then saved,
    // so that the save includes it.
    dia.setup({f.fileName(), f.absoluteFilePath()});
    if (!dia.isExecOK(1)) return;
    vek::logDebugF("WinFinder::on_add_bookmark, aha");
    Bookmarks::add_bookmark(dia.get_bookmark());
    Bookmarks::save();
}

void WinFinder::on_edit_bookmark(const Bookmark& b) {
    vek::logDebugF("WinFinder::on_edit_bookmark, path <<<$>>>", b.path);
    DiaBookmark dia(this);
    dia.setTitle(vek::xt(QStringLiteral("Bookmark")));
    dia.setup(b);
    if (!dia.isExecOK(1)) return;
    vek::logDebugF("WinFinder::on_edit_bookmark, aha");
    const Bookmark edited = dia.get_bookmark();
    vek::logDebugF("bm:$", Bookmarks::to_string(edited));
    // A blank title discards the whole edit: "  " trims to nothing, so neither the change nor the
    // save happens and the stored bookmark stays as it was.
    if (edited.title.trimmed().isEmpty()) return;
    Bookmarks::set_bookmark(edited);
    Bookmarks::save();
}

void WinFinder::on_remove_bookmark(const QFileInfo& f) {
    vek::logDebugF("WinFinder::on_remove_bookmark <$>", f.absoluteFilePath());
    // Removes by absolute path, the same key that context_menu_bookmark looked up; the tree is
    // then dumped for diagnosis.
    Bookmarks::remove_bookmark(f.absoluteFilePath());
    Bookmarks::tree().show(vek::XTypeSupporter::basicTypes(), 0, QStringLiteral("bookmarks"), false,
                           -1);
}

void WinFinder::on_edit_bookmarks() {
    vek::logDebugF("WinFinder::on_edit_bookmarks");
    DiaEditBookmarks dia(this);
    dia.setTitle(vek::xt(QStringLiteral("Edit Bookmarks")));
    // The dialog is given no list from here, and the result of exec is not used, so this method
    // stores nothing itself.
    dia.setup();
    dia.setBounds(50, 50, 800, 600);
    dia.exec();
}

// ---- bookmarks menu --------------------------------------------------------------------------

vek::XMenu* WinFinder::build_bookmarks_menu() {
    // An empty list yields null instead of a menu holding nothing but the edit entry. Callers must
    // test for that before handing the result to runAndDelete.
    const Bookmarks::List list = Bookmarks::from_tree();
    if (list.empty()) return nullptr;
    // The menu has no parent, so whoever receives it must delete it; on_bookmarks does so through
    // runAndDelete.
    auto* menu = new vek::XMenu();
    // Qt menus don't show action tool tips by default, and here the tool tip is where the
    // bookmark's path appears.
    menu->setToolTipsVisible(true);
    QPointer<WinFinder> self(this);
    for (const Bookmark& b : list) {
        // The title is shown as stored, without translation, because it is the user's own text.
        // The listener below copies the bookmark, as the list ends with this function.
        vek::XAction* a = menu->createAction(Bookmarks::icon(b), b.title, false, false, true, 200);
        a->setToolTip(b.path);
        a->listener.set([self, b] {
            if (self) self->on_bookmark_selected(b);
        });
    }
    menu->addSeparator();
    menu->createAction(QIcon(icon_path(QStringLiteral("edit.svg"))),
                       vek::xt(QStringLiteral("Edit Bookmarks")), false, false, true, 200)
        ->listener.set([self] {
            if (self) self->on_edit_bookmarks();
        });
    return menu;
}

void WinFinder::on_bookmark_selected(const Bookmark& b) {
    vek::logDebugF("WinFinder::on_bookmarks <$> <$>", b.title, b.path);
    // Going through QFileInfo turns a relative bookmark path into an absolute one, based on the
    // current directory, before the tree is asked to select it.
    treeView->selectFile(QFileInfo(b.path).absoluteFilePath(), true);
}

void WinFinder::on_bookmarks() {
    vek::logDebugF("WinFinder::on_bookmarks");
    vek::XMenu* menu = build_bookmarks_menu();
    // Null means that there are no bookmarks, so the user gets a hint on how to create one.
    if (menu == nullptr) {
        vek::XBox::info(this, QStringLiteral("Bookmarks"),
                        QStringLiteral("There are actually no bookmarks!\nHow to create ?\nContext "
                                       "Menu somewhere\nand select add bookmark!"));
        return;
    }
    runAndDelete(menu);
}

// ---- configuration menu ----------------------------------------------------------------------

vek::XMenu* WinFinder::build_config_menu() {
    auto* menu = new vek::XMenu();
    menu->setToolTipsVisible(true);
    QPointer<WinFinder> self(this);
    // The entry is checkable and starts with the flag's present value; the listener writes the new
    // state back.
    vek::XAction* mouseOver = menu->createAction(vek::xt(QStringLiteral("Mouse Over Info")), true,
                                                 config.flagTreeMouseOverInfo, true, 200);
    // Needs no window, since config isn't reached through one. The captured action belongs to the
    // menu and is read when triggered, so the flag gets the state after the click.
    mouseOver->listener.set([mouseOver] { config.flagTreeMouseOverInfo = mouseOver->isChecked(); });
    vek::XAction* statusBarEntry = menu->createAction(vek::xt(QStringLiteral("Status Bar")), true,
                                                      config.flagStatusBar, true, 200);
    // The setting is stored first, even when the window or its status bar is missing; only the
    // visible effect depends on them.
    statusBarEntry->listener.set([self, statusBarEntry] {
        config.flagStatusBar = statusBarEntry->isChecked();
        if (self && self->statusBar != nullptr) self->statusBar->setVisible(config.flagStatusBar);
    });
    menu->addSeparator();
    menu->createAction(QIcon(icon_path(QStringLiteral("wheel.svg"))),
                       vek::xt(QStringLiteral("Configuration Dialog")), false, false, true, 200)
        ->listener.set([self] {
            if (self) self->on_config();
        });
    menu->addSeparator();
    // on_lang_editor is called without an instance, so this entry captures nothing.
    entry(menu, "Language Editor")->listener.set([] { on_lang_editor(); });
    return menu;
}

// The menu is built anew on each call, so its check marks follow the current config.
void WinFinder::show_config_menu() { runAndDelete(build_config_menu()); }

// ---- combo box menu --------------------------------------------------------------------------

vek::XMenu* WinFinder::build_combo_menu(vek::XComboBox* combo) {
    auto* menu = new vek::XMenu();
    // A combo box that isn't editable has no line edit and so gets no standard editing entries.
    if (QLineEdit* edit = combo->lineEdit()) {
        // Qt hands this menu to the caller, who must see to its deletion. The list from actions()
        // is a separate copy, so moving the actions in the loop doesn't disturb it.
        QMenu* standard = edit->createStandardContextMenu();
        for (QAction* a : standard->actions()) {
            // The standard menu's actions move over with their owner.
            a->setParent(menu);
            menu->addAction(a);
        }
        // Makes the emptied standard menu a child, so it is deleted along with the new one. Its
        // window flags are passed on because setParent would otherwise reset them and turn it into
        // an embedded widget.
        standard->setParent(menu, standard->windowFlags());
    }
    menu->addSeparator();
    QPointer<WinFinder> self(this);
    // The combo box is tracked separately from the window, as either may be gone when the history
    // entry is chosen.
    QPointer<vek::XComboBox> box(combo);
    auto* editHistory = new vek::XAction(menu, QStringLiteral("Edit History"));
    menu->addAction(editHistory);
    editHistory->listener.set([self, box] {
        if (self && box) self->edit_combo_history(box);
    });
    // The sample patterns are offered only while propRegEx is set, as tested when the menu is
    // built.
    if (propRegEx) {
        menu->addSeparator();
        vek::XMenu* sub = menu->createSubMenu(QStringLiteral("Regular Expression"));
        // Each pattern has one capture group around the useful part: "<title>Home</title>" gives
        // "Home", and "&#65;" gives "65".
        const std::pair<const char*, const char*> patterns[] = {
            {"EMails", R"(([\w\.-]+@[\w\.-]+))"},
            {"HTML Title", "<title[^>]*>([^<]+)</title>"},
            {"XML Entities", "&#([0-9]+);"},
        };
        for (const auto& p : patterns) {
            const QString pattern = QString::fromLatin1(p.second);
            sub->createAction(QString::fromLatin1(p.first), false, false, true, 200)
                ->listener.set([self, pattern] {
                    // The pattern goes into comboContent, whichever combo box the menu was opened
                    // for, and replaces the text there.
                    if (self && self->comboContent != nullptr)
                        self->comboContent->setEditText(pattern);
                });
        }
    }
    return menu;
}

// combo must not be null, because build_combo_menu asks it for its line edit straight away.
void WinFinder::show_combo_menu(vek::XComboBox* combo) { runAndDelete(build_combo_menu(combo)); }

void WinFinder::edit_combo_history(vek::XComboBox* combo) {
    // Taken before the list is replaced, because set_data may change the text being shown.
    const QString current = combo->currentText();
    const DiaHistory::Result result = DiaHistory::edit(this, combo->items());
    // Cancelling leaves both the history and the text as they were.
    if (!result.accepted) return;
    combo->set_data(result.list, false);
    // The text is put back only if the edited list still contains it. With "a" showing and a
    // history of "a" and "b", deleting "a" means it isn't restored; the same goes for typed text
    // that was never in the list.
    if (std::find(result.list.begin(), result.list.end(), current) != result.list.end())
        combo->setEditText(current);
}

}  // namespace trovex
