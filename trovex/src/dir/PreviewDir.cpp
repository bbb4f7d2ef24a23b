#include "dir/PreviewDir.h"

#include "vek/plind/XPanel.h"

#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"

namespace trovex {

PreviewDir::PreviewDir() = default;

PreviewDir::~PreviewDir() {
    if (is_debug()) vek::logDebugF("PreviewDir::~PreviewDir");
    // The page is a child of the container's stack when one took it; else it is ours.
    if (panel != nullptr && panel->parentWidget() == nullptr) delete panel;
}

void PreviewDir::ini() {
    if (panel != nullptr) return;
    panel = new vek::XPanel(true);
    panel->setObjectName(QStringLiteral("PreviewDir"));
}

QWidget* PreviewDir::widget_preview() {
    ini();
    return panel;
}

bool PreviewDir::open_file(const QFileInfo& file) {
    if (is_debug()) vek::logDebugF("PreviewDir::open_file, <<<$>>>", file.absoluteFilePath());
    path = file.absoluteFilePath();
    return true;
}

void PreviewDir::refresh() {
    vek::logInfoF("PreviewDir::refresh");
    open_file(file_info());
}

void PreviewDir::set_text_file_extensions(const std::unordered_set<QString, vek::QHashString>& e) {
    textExtensions = e;
}

}  // namespace trovex
