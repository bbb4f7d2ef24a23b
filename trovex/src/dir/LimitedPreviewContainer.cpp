/*
 * Builds the folder page of a nested container on first use and passes the text extensions and the
 * hidden-entries flag on to it.
 */
#include "dir/LimitedPreviewContainer.h"

#include "dir/PreviewDirSimple.h"

namespace trovex {

LimitedPreviewContainer::LimitedPreviewContainer() {
    textExtensions.reserve(8);
    textExtensions.max_load_factor(1.0f);
}

LimitedPreviewContainer::~LimitedPreviewContainer() = default;

AbstractPreviewDir* LimitedPreviewContainer::previewDirectory() {
    if (directoryPreview == nullptr) {
        auto* simple = new PreviewDirSimple();
        directoryPreview = simple;
        // ini goes first, before the widget is asked for; the stored flag is applied because
        // set_hidden_files may have come earlier.
        simple->ini();
        simple->set_text_file_extensions(textExtensions);
        simple->set_flag_hidden_files(hiddenFiles);
        add(simple->widget_preview(), false);
    }
    return directoryPreview;
}

void LimitedPreviewContainer::set_hidden_files(bool on) {
    hiddenFiles = on;
    if (directoryPreview != nullptr) directoryPreview->set_flag_hidden_files(on);
}

}  // namespace trovex
