#pragma once
// Base of the folder previews: the preview plug-in a container shows for a folder, with the
// lists through which its owner hears of double clicks, selections, mouse-over and context
// menus in the listing.
#include "vek/QHashString.h"
#include "vek/XEventListener.h"
#include "vek/plind/Preview.h"

#include <QFileInfo>
#include <QString>

#include <functional>
#include <unordered_set>

namespace trovex {

class ContextPreviews;

class AbstractPreviewDir : public vek::Preview {
public:
    unsigned int get_category() const override { return CATEGORY_DIR; }

    virtual void set_text_file_extensions(const std::unordered_set<QString, vek::QHashString>&) = 0;
    virtual void set_flag_hidden_files(bool) {}
    virtual bool flag_hidden_files() const { return false; }
    virtual ContextPreviews* context_previews() { return nullptr; }
    virtual void onDeepInfo() {}

    vek::XEventListener<std::function<void(vek::Preview*)>> listenerWillAppear;
    vek::XEventListener<std::function<void(const QFileInfo&)>> listenerDoubleClick;
    vek::XEventListener<std::function<void(const QFileInfo&)>> listenerMouseOver;
    vek::XEventListener<std::function<void(const QFileInfo&)>> listenerSelected;
    vek::XEventListener<std::function<void(const QFileInfo&)>> listenerContextMenu;
};

}  // namespace trovex
