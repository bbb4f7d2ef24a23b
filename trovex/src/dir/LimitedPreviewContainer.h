#pragma once
// The preview container inside a folder preview: its folders are shown by the simple folder
// preview, never by another folder preview.
#include "gui/panPreview/XContainerPreviews.h"

#include "vek/QHashString.h"

#include <QString>

#include <unordered_set>

namespace trovex {

class LimitedPreviewContainer : public XContainerPreviews {
public:
    LimitedPreviewContainer();
    ~LimitedPreviewContainer() override;

    AbstractPreviewDir* previewDirectory() override;

    std::unordered_set<QString, vek::QHashString> textExtensions;
};

}  // namespace trovex
