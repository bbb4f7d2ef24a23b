/*
 * Keeps a stack of preview widgets and opens a selected file in the one that fits it. addPreview
 * fills a multimap from extension to preview; the folder preview stands outside that map and is
 * made on demand. A context must be bound to its container with ini before it shows anything. A
 * selection then runs through show_file, which chooses a preview, collects the alternatives for
 * cycle_previews and set_preview, opens the file and raises the widget. The contexts share one
 * pointer to the current preview, so a selection in one can close what another shows.
 */
#include "gui/panPreview/XContainerPreviews.h"

#include "dir/PreviewDir.h"
#include "gui/Terminal.h"
#include "gui/WinFinder.h"
#include "gui/config/WinFinderConfig.h"

#include "vek/plind/PreviewAscii.h"
#include "vek/plind/PreviewHex.h"
#include "vek/plind/PreviewImage.h"
#include "vek/plind/PreviewXml.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTools.h"

#include "vek/ConsoleFilterQt.h"
#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/IsTextFile.h"
#include "vek/Logger.h"
#include "vek/XMimeType.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"

#include <algorithm>
#include <initializer_list>

namespace trovex {

namespace {

// Shared by the contexts of the process and not an owner. Null until show_file has opened a first
// preview.
vek::Preview* theCurrentPreview = nullptr;

}  // namespace

XContainerPreviews::XContainerPreviews() { setName(QStringLiteral("ContainerPreviews")); }

XContainerPreviews::~XContainerPreviews() {
    // The shared pointer has to be cleared before the deletes below, or the next show_file would
    // call close_preview on a freed object.
    if (theCurrentPreview != nullptr) {
        for (vek::Preview* p : owned) {
            if (p == theCurrentPreview) theCurrentPreview = nullptr;
        }
        if (theCurrentPreview == directoryPreview) theCurrentPreview = nullptr;
    }
    // The preview widgets are children of this stack and go with it; the plug-in objects that
    // this container made go here.
    for (vek::Preview* p : owned) delete p;
    delete directoryPreview;
}

// Registers a preview under each extension it reports. Ownership is not taken here;
// addStandardPreviews does that for the objects it makes. A preview that reports no extension gets
// no map entry, so previews(), holds() and the node and listener loops pass it by.
void XContainerPreviews::addPreview(vek::Preview* preview, bool ini, bool addWidget) {
    if (preview == nullptr) VEK_NULL_FATAL("preview == NULL");
    preview->set_debug(vek::XTools::isDebug());
    for (const QString& e : preview->get_file_extensions()) extensionMap.emplace(e, preview);
    if (ini) {
        preview->ini();
        if (auto* hex = dynamic_cast<vek::PreviewHex*>(preview)) {
            // With the dark style and the language "de" the path becomes
            // ":/trx/image/dark/trx-de.svg"; in the light style the first part is empty, which
            // gives ":/trx/image/trx-de.svg".
            hex->set_svg_default_image(
                QStringLiteral(":/trx/image/%1trx-%2.svg")
                    .arg(vek::XTools::isVekStyleDark() ? QStringLiteral("dark/") : QString(),
                         vek::XTools::lang));
        }
    }
    if (addWidget) add(preview->widget_preview(), false);
}

void XContainerPreviews::addStandardPreviews() {
    // A second run would make another four previews and enter their extensions again, so it is
    // refused.
    if (standardAdded) {
        vek::logErrorF("XContainerPreviews::addStandardPreviews, already called");
        return;
    }
    standardAdded = true;
    // Toolkit messages that previews of broken files cause by the hundred.
    vek::ConsoleFilterQt::ini(
        {"No file name specified", "Empty filename passed to function", "libpng warning"});
    // The order decides which preview wins an extension two of them claim.
    auto* hex = new vek::PreviewHex();
    // Files whose extension is not in the map fall back to the hex view, unless show_file finds
    // that they hold text.
    previewDefault = hex;
    auto* xml = new vek::PreviewXml();
    auto* ascii = new vek::PreviewAscii();
    auto* image = new vek::PreviewImage();
    for (vek::Preview* p : std::initializer_list<vek::Preview*>{hex, xml, ascii, image}) {
        owned.push_back(p);
        addPreview(p, true, true);
    }
    ascii->add_extra_context_menu([this](vek::XMenu& menu, const QString& selection) {
        fill_text_context_menu(menu, selection);
    });
}

void XContainerPreviews::fill_text_context_menu(vek::XMenu& menu, const QString& selection) {
    // A selection of 88 characters is still usable, one of 89 or an empty one is not. The web
    // search submenu is added either way.
    const bool usable = !selection.isEmpty() && selection.size() <= 88;
    if (!usable) vek::logDebugF("PanPreviewAsc::ini - no selection");
    menu.addSeparator();
    web_search_submenu(vek::xt(QStringLiteral("Web Search")))(menu, selection);
    menu.addSeparator();
    // The action can be triggered after the container has gone, so it holds a guarded pointer,
    // which turns null, instead of this.
    QPointer<XContainerPreviews> self(this);
    *menu.createAction(vek::xt(QStringLiteral("Copy → Content Search")), false, false, usable,
                       200) += [self, selection]() {
        vek::logDebugF("XContainerPreviews::addStandardPreviews, copy to search:'$'", selection);
        // Setting the property reaches the listener from ContextPreviews::ini, which puts the text
        // into the content field of the main window.
        if (self) self->copyToSearch = selection;
    };
}

void XContainerPreviews::setPreviewListener(PreviewListener callback) {
    // The map holds a preview once per extension, so the same object is met several times. Because
    // set replaces, it still ends with one callback; appending would make one event call the
    // listener repeatedly.
    for (auto& entry : extensionMap) entry.second->listenerPreview.set(callback);
}

AbstractPreviewDir* XContainerPreviews::previewDirectory() {
    if (directoryPreview == nullptr) {
        auto* dir = new PreviewDir();
        // Stored before ini, so that a nested call during the set-up finds this object instead of
        // making a second one.
        directoryPreview = dir;
        dir->ini();
        add(dir->widget_preview(), false);
    }
    return directoryPreview;
}

void XContainerPreviews::from_node(vek::XNode* node) {
    if (node == nullptr) return;
    // The child node is keyed by the preview's type, so two previews of the same type would share
    // their settings.
    for (auto& entry : extensionMap)
        entry.second->from_node(node->getCreateNode(entry.second->type(), QString()));
    // Asking for the folder preview creates it, so loading or saving settings builds it even if no
    // folder was ever shown.
    AbstractPreviewDir* dir = previewDirectory();
    if (dir == nullptr) VEK_NULL_FATAL("prevDir == NULL");
    dir->from_node(node->getCreateNode(dir->type(), QString()));
}

void XContainerPreviews::to_node() {
    for (auto& entry : extensionMap) entry.second->to_node();
    AbstractPreviewDir* dir = previewDirectory();
    if (dir == nullptr) VEK_NULL_FATAL("previewDirectory() == NULL");
    dir->to_node();
}

// The lookup is in lower case while addPreview stores extensions as reported, so previews must
// report theirs in lower case: "XML" finds an entry "xml" but never one stored as "Xml".
vek::Preview* XContainerPreviews::previewByExtension(const QString& extension) const {
    if (extension.isEmpty()) return nullptr;
    const auto it = extensionMap.find(extension.toLower());
    return it == extensionMap.end() ? nullptr : it->second;
}

vek::Preview* XContainerPreviews::previewByWidget(QWidget* w) const {
    if (w == nullptr) {
        vek::logErrorF("XContainerFilePreviews::previewByWidget, widget == nullptr");
        return nullptr;
    }
    // The folder preview is not in the map, so its widget gives nullptr here.
    for (const auto& entry : extensionMap) {
        if (entry.second->widget_preview() == w) return entry.second;
    }
    return nullptr;
}

// The set removes the repeats that several extensions cause. It is ordered by pointer value and
// not by registration, and the candidates in show_file take over that order.
std::set<vek::Preview*> XContainerPreviews::previews() const {
    std::set<vek::Preview*> out;
    for (const auto& entry : extensionMap) out.insert(entry.second);
    return out;
}

vek::PreviewAscii* XContainerPreviews::firstPreviewAscii() const {
    for (vek::Preview* p : previews()) {
        if (auto* ascii = dynamic_cast<vek::PreviewAscii*>(p)) return ascii;
    }
    return nullptr;
}

bool XContainerPreviews::holds(vek::Preview* preview) const {
    // The null test comes first because directoryPreview is itself null until its first use, and a
    // null argument would then count as held.
    return preview != nullptr && (preview == directoryPreview || previews().count(preview) != 0);
}

// Finds the preview through the widget now on top, so it has to run before setCurrentWidget; later
// it would stop the load just begun. With the folder preview on top nothing matches and nothing is
// cancelled.
void XContainerPreviews::cancelCurrentLoading() {
    QWidget* current = currentWidget();
    if (current == nullptr) {
        vek::logErrorF("XContainerFilePreviews::previewByWidget, widget == nullptr");
        return;
    }
    for (const auto& entry : extensionMap) {
        if (entry.second->widget_preview() == current) {
            entry.second->cancel_loading();
            return;
        }
    }
}

// For these extensions show_file leaves previews that report is_xml out of the candidates.
ContextPreviews::ContextPreviews()
    : textExtensions{"txt", "c",     "cc",     "cs",  "hxx", "h",   "cpp",        "hpp", "css",
                     "qml", "cmake", "md",     "cfg", "ini", "bat", "cmd",        "sh",  "ses",
                     "mes", "sln",   "java",   "kt",  "py",  "pro", "properties", "stl", "bdf",
                     "nas", "pc",    "gradle", "js",  "bas", "vb",  "def"} {}

ContextPreviews::~ContextPreviews() {
    // The container may be destroyed first. Its property and the listener are then gone too, and
    // the guard is null.
    if (containerGuard) containerGuard->copyToSearch.listenerChanged.removeListener(idCopyListener);
}

// Has to run before a file is shown, because show_file uses the container without a null test.
void ContextPreviews::ini(QWidget* selectionWidget, XContainerPreviews* c) {
    if (selectionWidget == nullptr) VEK_NULL_FATAL("widget == NULL");
    if (c == nullptr) VEK_NULL_FATAL("c == NULL");
    widget = selectionWidget;
    container = c;
    containerGuard = c;
    idCopyListener = c->copyToSearch.listenerChanged += [this](const QString& text) {
        vek::logDebugF("ContextPreviews::ini, context menu, SEL CHANGED :'$'", text);
        if (auto* win = dynamic_cast<WinFinder*>(widget->window()))
            win->set_content_edit_text(text);
    };
}

void ContextPreviews::select_file(const QFileInfo& file) {
    // A control drag hands the file to the drop handling and shows nothing: the current file, the
    // candidates and the visible preview stay as they were.
    if (vek::XTools::is_control_drag()) {
        vek::logDebugF("ContextPreviews::select_file, fi '$'", file.absoluteFilePath());
        vek::XTools::drop_file(widget, file);
        vek::XTools::set_modifier(0);
        return;
    }
    show_file(file, true);
}

void ContextPreviews::refresh_file(const QFileInfo& file) { show_file(file, false); }

void ContextPreviews::show_file(const QFileInfo& file, bool chosen) {
    candidates.clear();
    fileInfo = file;
    if (chosen) WinFinder::set_status_bar_file(container, file);
    vek::logDebugF("ContextPreviews::select_file '$'", file.absoluteFilePath());

    vek::Preview* preview = nullptr;
    if (file.isDir()) {
        preview = container->previewDirectory();
        if (preview == nullptr) return;
    }
    // Only a choice of the user's closes what another container shows (a result's text being
    // read): a folder listed again in the background must not empty it. The page a folder
    // preview fills for its own folder follows that preview (whose container it lies in), as
    // part of the same choice.
    const auto encloses = [this](vek::Preview* current) {
        QWidget* shown = current->widget_preview();
        return shown != nullptr && shown->isAncestorOf(container);
    };
    // The order of the tests matters: encloses dereferences its argument and is reached only when
    // the current preview is not null.
    const bool takeCurrent = chosen || theCurrentPreview == nullptr ||
                             container->holds(theCurrentPreview) || encloses(theCurrentPreview);
    // Closing comes before open_file because the same object may be about to open the new file;
    // closing afterwards would drop what it just loaded.
    if (takeCurrent && theCurrentPreview != nullptr) theCurrentPreview->close_preview();
    if (!file.isDir()) {
        const QString extension = vek::getFileExtension(file.fileName(), true);
        preview = container->previewByExtension(extension);
        if (preview == nullptr) {
            preview = container->defaultPreview();
            if (auto* hex = dynamic_cast<vek::PreviewHex*>(preview))
                hex->set_font_size(static_cast<int>(config.fontSizeHexView));
            // The content decides when the extension does not: an unregistered extension with text
            // inside goes to the text preview, with binary data it stays in the hex view.
            if (vek::is_text_file(file)) {
                vek::logDebugF("ContextPreviews::select_file - IS TEXT FILE !");
                if (vek::PreviewAscii* ascii = container->firstPreviewAscii()) preview = ascii;
            }
        }
        if (preview == nullptr) return;
        const bool qtImage = vek::XMimeType::fromFile(file).isQtImage();
        for (vek::Preview* p : container->previews()) {
            bool take = false;
            // The empty extension is tested first, so an image file without one is offered only
            // hex and text. A "png" recognised as an image gets the image previews and the default
            // one, while an "h" file gets the non-image previews without the XML one.
            if (extension.isEmpty())
                take = dynamic_cast<vek::PreviewHex*>(p) != nullptr ||
                       dynamic_cast<vek::PreviewAscii*>(p) != nullptr;
            else if (qtImage)
                take = p->is_image() || p == container->defaultPreview();
            else
                take = !p->is_image() && !(textExtensions.count(extension) != 0 && p->is_xml());
            if (take) candidates.push_back(p);
        }
        vek::logDebugF("ContextPreviews::select_file, preview '$'", preview->name());
        const auto at = std::find(candidates.begin(), candidates.end(), preview);
        if (at != candidates.end()) index = static_cast<int>(at - candidates.begin());
    }
    // Has to come before open_file, since the preview on top may be the one that loads the new
    // file.
    container->cancelCurrentLoading();
    apply_settings(preview);
    // Shift forces the text view in place of hex or XML; other previews ignore it.
    if (vek::XTools::is_modifier_shift() && (preview->is_hex() || preview->is_xml())) {
        if (vek::PreviewAscii* ascii = container->firstPreviewAscii()) preview = ascii;
    }
    preview->open_file(file);
    if (takeCurrent) theCurrentPreview = preview;
    container->setCurrentWidget(preview->widget_preview());
    preview->post_first_time_visibilty_action();
}

// Runs before each open_file and reads the configuration anew, so changed settings take effect
// with the next file opened.
void ContextPreviews::apply_settings(vek::Preview* preview) {
    preview->set_font(vek::XTools::getMonoFont(static_cast<int>(config.fontSize)));
    if (auto* ascii = dynamic_cast<vek::PreviewAscii*>(preview)) {
        ascii->set_ruler(config.flagRuler);
        ascii->set_auto_wrap(config.flagAutoWrap);
        ascii->set_line_info_pos(static_cast<vek::PreviewAscii::LINE_INFO_POS>(config.li_pos));
    }
}

bool ContextPreviews::file_usable(const char* operation) const {
    if (fileInfo.filePath().isEmpty()) return false;  // nothing selected yet
    // As the disk holds it now, not as it was at the selection.
    const QFileInfo now(fileInfo.absoluteFilePath());
    // Tested before existence, so that a folder is only a debug message while a vanished file is
    // logged as an error.
    if (now.isDir()) {
        vek::logDebugF(vek::xprintF("ContextPreviews@$::$, [$]", getName(), operation,
                                    fileInfo.absoluteFilePath()));
        return false;
    }
    if (!now.exists()) {
        vek::logErrorF(vek::xprintF("ContextPreviews@$::$, <<<$>>> 404", getName(), operation,
                                    fileInfo.absoluteFilePath()));
        return false;
    }
    return true;
}

void ContextPreviews::cycle_previews() {
    if (!file_usable("cycle_previews")) return;
    // The index stays -1 until a file's preview was found among its candidates, and a folder
    // leaves the candidates empty.
    if (index == -1 || candidates.empty()) return;
    // One round over the candidates at most: a file none of them opens ends the cycle.
    for (std::size_t tried = 0; tried < candidates.size(); ++tried) {
        ++index;
        // With three candidates and index 2, the step gives 3, which wraps to 0. If none opens the
        // file the round goes 0, 1, 2 and ends where it began.
        if (index >= static_cast<int>(candidates.size())) index = 0;
        vek::Preview* preview = candidates[static_cast<std::size_t>(index)];
        vek::logDebugF("ContextPreviews@$::cycle_previews, <<<$>>>", getName(),
                       fileInfo.absoluteFilePath());
        vek::logDebugF("ContextPreviews@$::cycle_previews, preview '$'", getName(),
                       preview->type());
        container->cancelCurrentLoading();
        apply_settings(preview);
        // The widget is switched only on success, so a failed attempt leaves the visible page in
        // place.
        if (preview->open_file(fileInfo)) {
            container->setCurrentWidget(preview->widget_preview());
            return;
        }
        vek::logDebugF("ContextPreviews::cycle_previews - PROBLEMS LOADING file");
    }
}

void ContextPreviews::set_preview(const QString& type) {
    vek::logDebugF("ContextPreviews::set_preview, name '$'", type);
    if (!file_usable("set_preview")) return;
    vek::Preview* preview = nullptr;
    // Matches the type, not the display name. A type that is not among the candidates of the
    // current file changes nothing.
    for (vek::Preview* p : candidates) {
        if (p->type() == type) {
            preview = p;
            break;
        }
    }
    if (preview == nullptr) return;
    vek::logDebugF("ContextPreviews@$::set_preview, <<<$>>>", getName(),
                   fileInfo.absoluteFilePath());
    vek::logDebugF("ContextPreviews@$::set_preview, preview '$'", getName(), preview->type());
    container->cancelCurrentLoading();
    apply_settings(preview);
    if (preview->open_file(fileInfo)) {
        container->setCurrentWidget(preview->widget_preview());
        return;
    }
    vek::logDebugF("ContextPreviews::set_preview - PROBLEMS LOADING file");
    // The requested preview could not open the file, so the round looks for a candidate that can.
    cycle_previews();
}

// May be null, and may belong to a container other than that of the calling context.
vek::Preview* ContextPreviews::currentPreview() {
    if (theCurrentPreview == nullptr) vek::logDebugF("ContextPreviews::currentPreview - NULLPTR");
    return theCurrentPreview;
}

}  // namespace trovex
