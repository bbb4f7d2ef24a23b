#pragma once
// One stacked panel holding the file previews, and the context that binds it to the widget in
// which files are selected and decides which preview shows a file.
#include "vek/NameAble.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/inline/XProp_inline.h"

#include <QFileInfo>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace vek {
class Preview;
class PreviewAscii;
class XMenu;
class XNode;
}  // namespace vek

namespace trovex {

class AbstractPreviewDir;

class XContainerPreviews : public vek::XPanelStacked {
public:
    using PreviewListener = std::function<void(const vek::Preview*)>;

    XContainerPreviews();
    ~XContainerPreviews() override;

    // The framework previews this build has, registered in their fixed order (once).
    virtual void addStandardPreviews();
    // Each preview ends with exactly this callback on its preview-event list.
    virtual void setPreviewListener(PreviewListener callback);
    // The folder preview, created on first use.
    virtual AbstractPreviewDir* previewDirectory();
    virtual void from_node(vek::XNode* node);
    virtual void to_node();

    void addPreview(vek::Preview* preview, bool ini, bool addWidget);
    vek::Preview* previewByExtension(const QString& extension) const;
    vek::Preview* previewByWidget(QWidget* widget) const;
    vek::Preview* defaultPreview() const { return previewDefault; }
    std::set<vek::Preview*> previews() const;
    vek::PreviewAscii* firstPreviewAscii() const;
    // The preview is one of this container's (the folder preview included).
    bool holds(vek::Preview* preview) const;
    void cancelCurrentLoading();
    // What the text preview's context menu gains for the selected text: the web search and
    // "Copy → Content Search" (1 to 88 characters).
    void fill_text_context_menu(vek::XMenu& menu, const QString& selection);

    // The text last sent by "Copy → Content Search"; a different one fires its listeners.
    vek::XProp<QString> copyToSearch;

protected:
    vek::Preview* previewDefault = nullptr;
    AbstractPreviewDir* directoryPreview = nullptr;
    std::multimap<QString, vek::Preview*> extensionMap;

private:
    // The previews this container made; it frees them after their widgets left with the stack.
    std::vector<vek::Preview*> owned;
    bool standardAdded = false;
};

class ContextPreviews : public vek::NameAble {
public:
    ContextPreviews();
    ~ContextPreviews() override;

    void ini(QWidget* selectionWidget, XContainerPreviews* c);
    // Shows the file in the status bar of its main window and keeps it as the current file.
    void select_file(const QFileInfo& file);
    // The file shown without the user choosing it (a folder listed again, the page a folder
    // preview fills for its own folder): the status bar stays, and a preview another container
    // made current stays open and current, unless it is the folder preview this context's
    // container lies in.
    void refresh_file(const QFileInfo& file);
    bool is_widget(const QWidget* w) const { return w != nullptr && w == widget; }
    QFileInfo file() const { return fileInfo; }
    XContainerPreviews* getContainer() const { return container; }

    // Shows the current file in the next candidate preview that opens it (one round at most).
    void cycle_previews();
    // Shows the current file in the candidate of that type.
    void set_preview(const QString& type);
    const std::vector<vek::Preview*>& get_candidates() const { return candidates; }
    int get_index() const { return index; }

    static vek::Preview* currentPreview();

private:
    // Font and text settings of the configuration for the preview about to open a file.
    static void apply_settings(vek::Preview* preview);
    void show_file(const QFileInfo& file, bool chosen);
    bool file_usable(const char* operation) const;

    QFileInfo fileInfo;
    std::set<QString> textExtensions;
    std::vector<vek::Preview*> candidates;
    int index = -1;
    XContainerPreviews* container = nullptr;
    QWidget* widget = nullptr;
    QPointer<XContainerPreviews> containerGuard;  // the copy listener leaves with the context
    unsigned int idCopyListener = 0;
};

}  // namespace trovex
