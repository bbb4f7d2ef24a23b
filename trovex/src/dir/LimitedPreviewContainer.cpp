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
        simple->ini();
        simple->set_text_file_extensions(textExtensions);
        add(simple->widget_preview(), false);
    }
    return directoryPreview;
}

}  // namespace trovex
