/*
 * Holds the state and the private operations of the text preview in one record that refers back to
 * its PreviewAscii. The widget pointers are plain ones that start as null, so code that may run
 * before they are filled has to check them. panelGuard is different: as a QPointer it turns null
 * by itself once the panel is deleted.
 */
#pragma once
// The text preview's widgets and state.
#include "vek/XEventListener.h"
#include "vek/plind/PreviewAscii.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace vek {

class XButton;
class XMouseEvent;
class XNode;
class XPanel;
class XPanelStacked;
class XRuler;
class XVekKeyEvent;

class PreviewAscii::Impl {
public:
    explicit Impl(PreviewAscii& owner);
    ~Impl();
    // A copy would share the same raw widget pointers and listener ids, so copying is ruled out.
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void ini();
    bool load(const QString& file);
    void refresh();
    void close_preview();
    void set_line_info_pos(LINE_INFO_POS pos);
    viewText::XTextView& view() const;

    // A reference, so this record must not be used after its PreviewAscii is gone.
    PreviewAscii& preview;
    XPanel* panel = nullptr;
    XPanel* panelRuler = nullptr;
    XRuler* ruler = nullptr;
    viewText::XTextView* textView = nullptr;
    QString path;
    XNode* node = nullptr;
    find::XRamLayer* layerHits = nullptr;
    XPanelStacked* stacked = nullptr;
    XButton* labelLineInfo = nullptr;
    LINE_INFO_POS linePos = LINE_INFO_OFF;
    bool autoWrap = false;
    ContextMenuCallback extraContextMenu;
    ContextMenuCallback webSearchContextMenu;
    XEventListener<std::function<void(int)>> listLayer;
    // The panel outlives the preview when a container took it over.
    QPointer<XPanel> panelGuard;
    std::vector<unsigned int> viewListenerIds;  // our callbacks on the viewer's added lists

private:
    QVariant rowLabel(int row) const;
    void on_key_press(const XVekKeyEvent& e);
    void on_ctrl_left_click(const XMouseEvent& e);
    void on_loaded();
    void on_context_menu();
    void place_top_right();
};

}  // namespace vek
