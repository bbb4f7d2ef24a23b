/*
 * Puts the preview interface over a private Impl that holds the table, the splitter and a nested
 * container, and passes the Impl's events on to the owner's listener lists. ini must run before
 * the widgets are used; several calls check for a missing one. Opening, refreshing and switching
 * the view all end in the Impl's setFilepath.
 */
#include "dir/PreviewDir.h"

#include "dir/LimitedPreviewContainer.h"
#include "dir/impl/private_PreviewDir.h"
#include "gui/WinFinder.h"

#include "vek/plind/XPanel.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTableWidget.h"
#include "vek/plind/XTools.h"

#include "vek/ExitHandling.h"
#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"

namespace trovex {

PreviewDir::PreviewDir() : d(new Impl()) {}

PreviewDir::~PreviewDir() {
    if (is_debug()) vek::logDebugF("PreviewDir::~PreviewDir");
    delete d;
}

void PreviewDir::ini() {
    // An existing table marks a finished ini; a second pass would add the forwarding listeners
    // again and report each event twice.
    if (d->table != nullptr) return;
    d->ini();
    d->listDoubleClick += [this](const QFileInfo& f) { listenerDoubleClick.fire(f); };
    d->listMouseOver += [this](const QFileInfo& f) { listenerMouseOver.fire(f); };
    d->listSelected += [this](const QFileInfo& f) { listenerSelected.fire(f); };
    d->listContextMenu += [this](const QFileInfo& f) { listenerContextMenu.fire(f); };
    // Nothing fires the private list: the context already applies the preview settings.
    d->listPreview += [this](vek::Preview* p) { listenerWillAppear.fire(p); };
}

QWidget* PreviewDir::widget_preview() { return d->topPanel; }

QFileInfo PreviewDir::file_info() { return QFileInfo(d->path); }

// The result is true for whatever is passed in, so it does not tell whether the folder could be
// read.
bool PreviewDir::open_file(const QFileInfo& file) {
    if (is_debug()) vek::logDebugF("PreviewDir::open_file, <<<$>>>", file.absoluteFilePath());
    d->setFilepath(WinFinder::active_win_finder(), file.absoluteFilePath());
    return true;
}

void PreviewDir::refresh() {
    vek::logInfoF("PreviewDir::refresh");
    open_file(file_info());
}

// Call it after ini if the stored splitter position is to be applied; without a splitter the node
// is just kept for to_node.
void PreviewDir::from_node(vek::XNode* node) {
    AbstractPreviewDir::from_node(node);
    d->node = node;
    if (d->splitter != nullptr) d->splitter->nodeToState(node, QStringLiteral("splitter"));
}

void PreviewDir::to_node() {
    AbstractPreviewDir::to_node();
    if (d->node != nullptr && d->splitter != nullptr)
        d->splitter->stateToNode(d->node, QStringLiteral("splitter"));
}

// Set this before the nested folder page is made: the container hands its set to that page once,
// at creation.
void PreviewDir::set_text_file_extensions(const std::unordered_set<QString, vek::QHashString>& e) {
    if (d->container != nullptr) d->container->textExtensions = e;
}

void PreviewDir::set_flag_hidden_files(bool on) {
    d->hiddenEntries = on;
    // The page of the shown folder stands beside this listing.
    if (d->container != nullptr) d->container->set_hidden_files(on);
}

bool PreviewDir::flag_hidden_files() const { return d->hiddenEntries; }

ContextPreviews* PreviewDir::context_previews() { return &d->context; }

void PreviewDir::onDeepInfo() {
    vek::logDebugF("PreviewDir::onDeepInfo");
    if (d->container == nullptr) VEK_NULL_FATAL("container_limited_preview == NULL");
    // previewDirectory makes the nested page if there is none yet, so the request works before a
    // folder was shown there.
    if (AbstractPreviewDir* dir = d->container->previewDirectory()) dir->onDeepInfo();
}

void PreviewDir::set_thumb_size(int size) { d->thumbSize = size; }

int PreviewDir::thumb_size() const { return d->thumbSize; }

// hovered can still name an entry after the cursor has left the table, so the position is checked
// first; an empty QFileInfo means nothing is under the cursor.
QFileInfo PreviewDir::file_under_cursor() const {
    if (d->table != nullptr && vek::XTools::is_cursor_inside_widget(d->table)) return d->hovered;
    return QFileInfo();
}

void PreviewDir::on_active_win_view(QWidget* parent, int view) {
    WinFinder* win = WinFinder::active_win_finder();
    if (win == nullptr) return;
    PreviewDir* dir = win->currentPreviewDir();
    if (dir == nullptr) return;
    vek::logDebugF("PreviewDir::on_active_win_view, dView:$", view == 0 ? QStringLiteral("TABLE")
                                                              : view == 1
                                                                  ? QStringLiteral("THUMB")
                                                                  : QStringLiteral("UNKNOWN_VIEW"));
    // Copied before the view changes, so that the same folder can be opened again whatever the
    // switch does to the Impl's path.
    const QString shown = dir->d->path;
    dir->d->on_active_win_view(view);
    dir->d->setFilepath(parent, shown);
}

}  // namespace trovex
