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
    // Whether the folder listing beside the container shows hidden entries; its folder
    // preview hears it, now or when it is made.
    void set_hidden_files(bool on);

    std::unordered_set<QString, vek::QHashString> textExtensions;

private:
    bool hiddenFiles = true;
};

}  // namespace trovex
