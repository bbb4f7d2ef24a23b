#include "gui/panPreview/XContainerPreviews.h"

#include "dir/PreviewDir.h"
#include "gui/WinFinder.h"

#include "vek/plind/PreviewAscii.h"
#include "vek/plind/PreviewHex.h"
#include "vek/plind/PreviewImage.h"
#include "vek/plind/PreviewXml.h"
#include "vek/plind/XTools.h"

#include "vek/ConsoleFilterQt.h"
#include "vek/ExitHandling.h"
#include "vek/Logger.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"

#include <initializer_list>

namespace trovex {

namespace {

vek::Preview* theCurrentPreview = nullptr;

}  // namespace

XContainerPreviews::XContainerPreviews() { setName(QStringLiteral("ContainerPreviews")); }

XContainerPreviews::~XContainerPreviews() {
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

void XContainerPreviews::addPreview(vek::Preview* preview, bool ini, bool addWidget) {
    if (preview == nullptr) VEK_NULL_FATAL("preview == NULL");
    preview->set_debug(vek::XTools::isDebug());
    for (const QString& e : preview->get_file_extensions()) extensionMap.emplace(e, preview);
    if (ini) {
        preview->ini();
        if (auto* hex = dynamic_cast<vek::PreviewHex*>(preview)) {
            hex->set_svg_default_image(
                QStringLiteral(":/trx/image/%1trx-%2.svg")
                    .arg(vek::XTools::isVekStyleDark() ? QStringLiteral("dark/") : QString(),
                         vek::XTools::lang));
        }
    }
    if (addWidget) add(preview->widget_preview(), false);
}

void XContainerPreviews::addStandardPreviews() {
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
    previewDefault = hex;
    auto* xml = new vek::PreviewXml();
    auto* ascii = new vek::PreviewAscii();
    auto* image = new vek::PreviewImage();
    for (vek::Preview* p : std::initializer_list<vek::Preview*>{hex, xml, ascii, image}) {
        owned.push_back(p);
        addPreview(p, true, true);
    }
}

void XContainerPreviews::setPreviewListener(PreviewListener callback) {
    for (auto& entry : extensionMap) entry.second->listenerPreview.set(callback);
}

AbstractPreviewDir* XContainerPreviews::previewDirectory() {
    if (directoryPreview == nullptr) {
        auto* dir = new PreviewDir();
        directoryPreview = dir;
        dir->ini();
        add(dir->widget_preview(), false);
    }
    return directoryPreview;
}

void XContainerPreviews::from_node(vek::XNode* node) {
    if (node == nullptr) return;
    for (auto& entry : extensionMap)
        entry.second->from_node(node->getCreateNode(entry.second->type(), QString()));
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
    for (const auto& entry : extensionMap) {
        if (entry.second->widget_preview() == w) return entry.second;
    }
    return nullptr;
}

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

ContextPreviews::ContextPreviews()
    : textExtensions{"txt", "c",     "cc",     "cs",  "hxx", "h",   "cpp",        "hpp", "css",
                     "qml", "cmake", "md",     "cfg", "ini", "bat", "cmd",        "sh",  "ses",
                     "mes", "sln",   "java",   "kt",  "py",  "pro", "properties", "stl", "bdf",
                     "nas", "pc",    "gradle", "js",  "bas", "vb",  "def"} {}

ContextPreviews::~ContextPreviews() = default;

void ContextPreviews::ini(QWidget* selectionWidget, XContainerPreviews* c) {
    if (selectionWidget == nullptr) VEK_NULL_FATAL("widget == NULL");
    if (c == nullptr) VEK_NULL_FATAL("c == NULL");
    widget = selectionWidget;
    container = c;
}

void ContextPreviews::select_file(const QFileInfo& file) {
    if (vek::XTools::is_modifier_control()) {
        vek::logDebugF("ContextPreviews::select_file, fi '$'", file.absoluteFilePath());
        vek::XTools::drop_file(widget, file);
        vek::XTools::set_modifier(0);
        return;
    }
    candidates.clear();
    fileInfo = file;
    WinFinder::set_status_bar_file(container, file);
    vek::logDebugF("ContextPreviews::select_file '$'", file.absoluteFilePath());
}

vek::Preview* ContextPreviews::currentPreview() {
    if (theCurrentPreview == nullptr) vek::logDebugF("ContextPreviews::currentPreview - NULLPTR");
    return theCurrentPreview;
}

}  // namespace trovex
