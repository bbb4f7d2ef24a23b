#pragma once
// The text preview: a text file in the large-file viewer with an optional line ruler and a
// line-count label over its corner. Left and Right step the active hit of the current search
// layer; Control + left click picks the hit under the mouse in any search layer.
#include "vek/QHashString.h"
#include "vek/XEventListener.h"
#include "vek/plind/Preview.h"

#include <functional>
#include <unordered_set>

namespace vek {

class BaseGuiString;
class XMenu;

namespace find {
class XRamLayer;
}
namespace viewText {
class XTextView;
}

class VEK_PLIND_EXPORT PreviewAscii : public Preview {
public:
    enum LINE_INFO_POS { LINE_INFO_OFF = 0, LINE_INFO_TOP_RIGHT = 1, LINE_INFO_BOTTOM_RIGHT = 2 };
    using ContextMenuCallback = std::function<void(XMenu&, const QString&)>;

    // The id of the default search layer.
    static constexpr unsigned int SEARCH_LAYER_DEFAULT = 1000;

    PreviewAscii();
    ~PreviewAscii() override;

    bool open_file(const QFileInfo& file) override;
    QString name() override;
    void from_node(XNode* node) override;
    QWidget* widget_preview() override;
    unsigned int get_category() const override;
    void ini() override;
    void set_font(const QFont& font) override;
    QFont get_font() override;
    QFileInfo file_info() override;
    bool set_mem_file(const XMemFile& memory) override;
    QString type() override;
    QString author() override;
    QString toString() override;
    void refresh() override;
    void close_preview() override;
    void cancel_loading() override;

    viewText::XTextView& get_XTextView();
    void set_XRamLayer(find::XRamLayer* layer);
    void set_ruler(bool on);
    bool is_ruler() const;
    void set_wrap(bool on);
    bool is_wrap() const;
    void set_auto_wrap(bool on);
    bool is_auto_wrap() const;
    void set_line_info_pos(LINE_INFO_POS pos);
    LINE_INFO_POS get_line_info_pos() const;
    void set_selection_color(QColor color);
    BaseGuiString& lineInfo();
    void add_extra_context_menu(ContextMenuCallback callback);
    void add_extra_context_menu_web_search(ContextMenuCallback callback);

    static std::unordered_set<QString, QHashString> get_text_file_extensions();

    XEventListener<std::function<void(bool)>> listenerRuler;
    XEventListener<std::function<void(int)>> listenerLayer;

    class Impl;

private:
    Impl* impl;
};

}  // namespace vek
