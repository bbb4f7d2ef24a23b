#pragma once
// The "Text" tab of the details window: the text preview with three search rows, each owning
// one coloured mark layer (1000 + row), a hit slider with jump buttons, a pattern-selection
// mode that marks the selected text in layer 1002, and view options kept as bits in the
// configuration. Searches run on the pool; a newer search of the same row cancels the older.
#include "gui/panPreview/PanPreview.h"

#include "vek/AtomicBits.h"
#include "vek/XContentFilter.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/XPropBool.h"
#include "vek/plind/viewText/RendererText.h"

#include <QColor>
#include <QString>

#include <array>
#include <atomic>
#include <memory>

namespace vek {
class XLineEdit;
class XMenu;
class XNode;
class XSlider;
namespace find {
class XRamLayer;
}
namespace viewText {
class XTextView;
}
}  // namespace vek

namespace trovex {

class PanelSearch;

class PanPreviewAsc : public PanPreview {
public:
    // Option bits of bitsConfig.
    enum OPTION : unsigned int {
        RULER = 2,
        WRAP = 4,
        NAVIGATION = 8,
        MOUSE_CHAR = 16,
        MOUSE_CHAR_INFO = 32,
        MOUSE_WORD = 64,
        MOUSE_LINE = 128,
        MOUSE_SENTENCE = 256,
        MOUSE_PARAGRAPH = 512,
        SEARCH_LAYER_1 = 1024,
        SEARCH_LAYER_2 = 2048,
    };
    static constexpr unsigned int BITS_DEFAULT = RULER | NAVIGATION | SEARCH_LAYER_1;  // 1034
    static constexpr quint32 LAYER_FIRST = 1000;
    static constexpr int ROWS = 3;
    // Longest selection the copy entries take.
    static constexpr int MAX_COPY = 88;

    PanPreviewAsc();
    ~PanPreviewAsc() override;

    QString type_as_string() const override { return QStringLiteral("PanPreviewAsc"); }
    vek::Preview* preview() override { return &previewAscii; }
    void ini() override;
    void on_key_return() override;
    void on_zoom(bool bigger) override;

    void set_panel_from_outside(vek::XPanel* panel);
    void update_search_results(const vek::find::XRamLayer& result,
                               const vek::find::XContentFilter& filter, int row);
    void set_direct_result(const vek::find::XRamLayer& result,
                           const vek::find::XContentFilter& filter);
    void on_search(PanelSearch* row);
    void on_direct_mark_search(const QString& text);
    void reset_direct_search();
    void on_layer_changed(int id);
    PanelSearch* get_panel_search(int number);
    void from_node(vek::XNode* node);
    void to_node(vek::XNode* node);

    // Empties a row: its marks, pattern field and count; cancels its search.
    void empty_row(int row);
    // Cancels every running search (the window closes).
    void cancel_searches();
    // True while a search of the row (or, for row 2, a pattern selection) runs.
    bool is_searching(int row) const;

    // The option menu, built (the caller runs or deletes it); sub_menu_filter runs it.
    vek::XMenu* build_option_menu();
    void sub_menu_filter();
    // The copy entries of the text view's context menu.
    void add_copy_entries(vek::XMenu& menu, const QString& selection);

    // Navigation of the active layer.
    void on_slider_find_res_val_changed(int value);
    void adapt_slider_navi_pos();
    void on_mark_increment(bool backward);
    void on_mark_to_top(bool first);

    static QString slider_style(const QColor& colour);

    vek::PreviewAscii previewAscii;
    vek::AtomicBits bitsConfig;
    vek::viewText::XTextView* textView = nullptr;
    vek::XPanel* panelNavigation = nullptr;
    vek::XSlider* sliderFindRes = nullptr;
    vek::viewText::MouseOverMark mouseOverMark;
    vek::find::XRamLayer* ramLayerSearch = nullptr;
    vek::XLineEdit* editCharInfo = nullptr;
    std::array<PanelSearch*, ROWS> panSearch{};
    vek::XPropBool patternSelectionMode;
    vek::XButton* buttonOptions = nullptr;

private:
    using Flag = std::shared_ptr<std::atomic<bool>>;

    vek::find::XRamLayer* layer(int row);
    void apply_options(unsigned int bits);
    void on_mouse_over(const vek::viewText::MouseOverMark& marks);
    void on_color_changed(int row, const QColor& colour);
    void style_slider(const QColor& colour);
    void set_navigation_enabled(bool on);
    // The active hit of the current layer in view, the slider following it.
    void show_active();
    void cancel(Flag& flag);
    // The hits of a search of the shown file, found on the pool, handed to done in the GUI
    // thread unless cancelled first (or the tab is gone).
    void start_search(Flag& slot, const vek::find::XContentFilter& filter,
                      std::function<void(const vek::find::XRamLayer&)> done);

    std::array<Flag, ROWS> searches;  // the running search of each row
    Flag searchDirect;                // the running pattern-selection search
    std::shared_ptr<int> alive;
};

}  // namespace trovex
