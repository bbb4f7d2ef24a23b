/*
 * Shows a file as text and marks the hits of up to three searches in it, each in its own coloured
 * layer. A search starts from a row's pattern, or from a given text in pattern selection mode;
 * start_search runs Scandor on a worker thread and brings the hits back to the GUI thread, where
 * they fill a layer. ramLayerSearch points at the layer that the slider and the arrow buttons walk
 * through. The option bits decide which marks, rows and controls are shown. ini() creates the rows
 * and fetches the text view, so it has to run first.
 */
#include "gui/panPreview/PanPreviewAsc.h"

#include "find/Scandor.h"
#include "gui/Terminal.h"
#include "gui/WindowBase.h"
#include "gui/config/WinFinderConfig.h"
#include "gui/panPreview/PanelSearch.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/Environment.h"
#include "vek/XNode.h"
#include "vek/XRamLayer.h"
#include "vek/XRamLayerGroup.h"
#include "vek/XThreadPool.h"
#include "vek/XUTF8_Detector.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XColorLabel.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XSlider.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTypedComboBox.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/viewText/XTextView.h"

#include <QApplication>
#include <QPointer>

namespace trovex {

namespace {

QString boolText(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

// One entry of the option menu. build_option_menu gives the bit to the action as its ID and
// toggles the same bit in bitsConfig when it is chosen; a null toolTip picks the createAction call
// without a tip.
struct OptionEntry {
    unsigned int bit;
    const char* label;
    const char* toolTip;
};

// The option menu in its order; 0 stands for a separator.
const OptionEntry kOptions[] = {
    {PanPreviewAsc::RULER, "Ruler", "Ruler displays line numbers"},
    {PanPreviewAsc::WRAP, "Wrap", "Wraps lines"},
    {PanPreviewAsc::NAVIGATION, "Navigation", "Slider and Buttons on the right side"},
    {0, nullptr, nullptr},
    {PanPreviewAsc::SEARCH_LAYER_1, "1.Search Layer", nullptr},
    {PanPreviewAsc::SEARCH_LAYER_2, "2.Search Layer", nullptr},
    {PanPreviewAsc::MOUSE_CHAR, "Mouse over Character", nullptr},
    {PanPreviewAsc::MOUSE_CHAR_INFO, "Mouse over Character-INFO",
     "Together with Mouse over Character"},
    {PanPreviewAsc::MOUSE_WORD, "Mouse over Word", nullptr},
    {PanPreviewAsc::MOUSE_LINE, "Mouse over Line", nullptr},
    {PanPreviewAsc::MOUSE_SENTENCE, "Mouse over Sentence", nullptr},
    {PanPreviewAsc::MOUSE_PARAGRAPH, "Mouse over Paragraph", nullptr},
};

// Option bit and mark category of the mouse-over marks.
struct MouseOverKind {
    unsigned int bit;
    qint32 category;
};
const MouseOverKind kMouseOver[] = {
    {PanPreviewAsc::MOUSE_CHAR, vek::find::XRam::CHAR},
    {PanPreviewAsc::MOUSE_WORD, vek::find::XRam::WORD},
    {PanPreviewAsc::MOUSE_SENTENCE, vek::find::XRam::SENTENCE},
    {PanPreviewAsc::MOUSE_LINE, vek::find::XRam::LINE},
    {PanPreviewAsc::MOUSE_PARAGRAPH, vek::find::XRam::PARAGRAPH},
};

// The framework's colour of a mouse-over mark of that category.
quint32 mouseOverColour(qint32 category) {
    const vek::viewText::MouseOverMark defaults;
    for (const vek::find::XRam* m : {&defaults.markChar, &defaults.markWord, &defaults.markLine,
                                     &defaults.markSentence, &defaults.markParagraph})
        if (m->category == category) return m->color;
    return vek::find::XRam::COLOR_BG_DEFAULT;
}

// Style sheet with one open place, $(BG_HANDLE), which slider_style fills with a layer's colour.
// The :disabled rules hold fixed colours, so a disabled slider looks grey whatever colour was set.
const char* const kSliderStyle =
    "QSlider { min-width: 24px; max-width: 24px; margin: 10px; }\n"
    "QSlider::groove:vertical { width: 6px; border: 1px solid #262626; background: gray; }\n"
    "QSlider::handle:vertical { background: $(BG_HANDLE); height: 24px; border: 1px solid "
    "black; margin: -8px -8px; }\n"
    "QSlider::groove:vertical:disabled { border: 1px dotted black; background: lightGray; }\n"
    "QSlider::handle:vertical:disabled { background: lightGray; border: 1px dotted black; }\n";

}  // namespace

// Only the lifetime of alive matters, not its value: start_search hands out a weak_ptr to it,
// which expires with this tab, so a late result learns that the tab is gone before it touches a
// member.
PanPreviewAsc::PanPreviewAsc() : alive(std::make_shared<int>(0)) {}

// Searches are told to stop first, so that none delivers into a half-destroyed tab. The widget is
// deleted by hand because previewAscii is a member and dies only after this body: its widget has
// to go while the preview still exists. Without ini() textView is not set, hence the check.
PanPreviewAsc::~PanPreviewAsc() {
    cancel_searches();
    // The option bits and the mode call into this tab: they are silenced first.
    bitsConfig.listenerChanged.enable(false);
    patternSelectionMode.listenerChanged.enable(false);
    if (initialized) {
        textView->renderer.layersSearch.enable(false);
        delete previewAscii.widget_preview();
    }
}

// Maps rows 0 to 2 onto layer IDs from 1000: row 1 gives 1001. Returns null when the group has no
// such layer; otherwise the pointer leads into the group, which keeps ownership.
vek::find::XRamLayer* PanPreviewAsc::layer(int row) {
    vek::find::XRamLayerGroup& group = textView->renderer.layersSearch;
    const quint32 id = LAYER_FIRST + static_cast<quint32>(row);
    if (!group.contains_layer(id)) return nullptr;
    return &group.layer_by_ID(id);
}

QString PanPreviewAsc::slider_style(const QColor& colour) {
    // BG_HANDLE becomes the colour as #rrggbb, so light grey gives #c0c0c0. Another variable name
    // is written back as it was.
    return vek::replace_variables(
        QString::fromLatin1(kSliderStyle), [&colour](const QString& variable) {
            return variable == QLatin1String("BG_HANDLE") ? colour.name()
                                                          : QStringLiteral("$(%1)").arg(variable);
        });
}

void PanPreviewAsc::style_slider(const QColor& colour) {
    sliderFindRes->setStyleSheet(slider_style(colour));
}

void PanPreviewAsc::set_navigation_enabled(bool on) { panelNavigation->setEnabled(on); }

// ---- building --------------------------------------------------------------------------------

void PanPreviewAsc::ini() {
    // textView is set only further down, so it doubles as the sign that the tab is built. A second
    // pass would add a second set of rows and connect the listeners again.
    if (textView != nullptr) {
        vek::logErrorF("PanPreviewAsc::ini() already called!");
        return;
    }
    setSpacing(0);
    vek::XPanel* top = createPanelHorizontal(true);
    top->setMargins(0, 0, 0, 0);
    top->setSpacing(0);
    previewAscii.ini();
    previewAscii.set_auto_wrap(config.flagAutoWrap);
    top->add(previewAscii.widget_preview(), true);
    initialized = true;

    panelNavigation = top->createPanelVertical(false);
    panelNavigation->setMargins(0, 0, 0, 0);
    panelNavigation->hide();
    // Two separate switches: the NAVIGATION option shows the panel, while hits enable it.
    panelNavigation->setEnabled(false);
    sliderFindRes = panelNavigation->createSliderVertical(0, 100, 20);
    sliderFindRes->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    style_slider(QColor(Qt::lightGray));
    sliderFindRes->listenerValueChanged += [this](int v) { on_slider_find_res_val_changed(v); };
    const QSize icon(16, 16);
    panelNavigation
        ->createButtonImageIcon(icon_path(QStringLiteral("ar_up_up.svg")), QString(), icon)
        ->listenerClicked += [this]() { on_mark_to_top(true); };
    panelNavigation->createButtonImageIcon(icon_path(QStringLiteral("ar_up.svg")), QString(), icon)
        ->listenerClicked += [this]() { on_mark_increment(true); };
    panelNavigation
        ->createButtonImageIcon(icon_path(QStringLiteral("ar_down.svg")), QString(), icon)
        ->listenerClicked += [this]() { on_mark_increment(false); };
    panelNavigation
        ->createButtonImageIcon(icon_path(QStringLiteral("ar_down_down.svg")), QString(), icon)
        ->listenerClicked += [this]() { on_mark_to_top(false); };

    textView = &previewAscii.get_XTextView();
    textView->setFont(vek::XTools::getMonoFont(static_cast<int>(config.fontSize)));

    // The layer group's listener first, so it hears of layer 1000.
    textView->renderer.layersSearch += [this](int id) {
        vek::logDebugF("PanPreviewAsc:::ini, layer $ added", id);
        if (id == static_cast<int>(LAYER_FIRST)) ramLayerSearch = layer(0);
    };

    // The listeners keep the row number by value, as i is gone when they run. Rows start hidden;
    // apply_options can show the first two, and the third lends its layer and colour to the direct
    // search.
    for (int i = 0; i < ROWS; ++i) {
        auto* row = add(new PanelSearch(), false);
        row->setup(i);
        row->hide();
        panSearch[static_cast<size_t>(i)] = row;
        row->buttonDelete->listenerClicked += [this, i]() { empty_row(i); };
        row->buttonFind->listenerClicked += [this, row]() { on_search(row); };
        row->colorLabel->set_control_key_need(true);
        row->colorLabel->listenerColor += [this, i](QColor c) { on_color_changed(i, c); };
        // A click without Ctrl makes the row's layer the active one by passing on its present
        // colour. With Ctrl the release is left alone, because a new colour arrives through
        // listenerColor.
        row->colorLabel->listenerMouseRelease += [this, i, row](const vek::XMouseEvent& e) {
            if (e.isControl()) return;
            on_color_changed(i, row->colorLabel->color());
        };
        row->colorLabel->setToolTip(
            vek::xt(QStringLiteral("Colorized search Layer\nMouse Click to make active\n[Ctrl] + "
                                   "Mouse Click to change color")));
    }
    // The three layers exist from the start: their places in the group never move, so
    // pointers to them stay valid.
    for (int i = 0; i < ROWS; ++i)
        textView->renderer.layersSearch.add_layer(LAYER_FIRST + static_cast<quint32>(i), true);

    textView->listenerMouseOver +=
        [this](const vek::viewText::MouseOverMark& m) { on_mouse_over(m); };
    textView->listenerActiveMark += [this](const vek::viewText::XActiveMark&) {
        if (ramLayerSearch != nullptr) adapt_slider_navi_pos();
    };
    previewAscii.listenerLayer += [this](int id) { on_layer_changed(id); };
    previewAscii.listenerPreview += [this](const vek::Preview*) { patternSelectionMode.toggle(); };
    patternSelectionMode.listenerChanged += [this](const bool&) { reset_direct_search(); };

    previewAscii.add_extra_context_menu_web_search(
        web_search_submenu(vek::xt(QStringLiteral("Web Search"))));
    previewAscii.add_extra_context_menu(
        [this](vek::XMenu& menu, const QString& selection) { add_copy_entries(menu, selection); });
}

// Offers the selection to the first two rows, the ones the options can show. It is put in
// quotation marks, as on_direct_mark_search does: a selected abc arrives as "abc". An empty
// selection, or one longer than MAX_COPY, gets the same two entries with usable false.
void PanPreviewAsc::add_copy_entries(vek::XMenu& menu, const QString& selection) {
    const bool usable = !selection.isEmpty() && selection.size() <= MAX_COPY;
    if (!usable) vek::logDebugF("PanPreviewAsc::ini - no selection");
    menu.addSeparator();
    QPointer<PanPreviewAsc> self(this);
    const QString quoted = QStringLiteral("\"%1\"").arg(selection);
    for (int row = 0; row < 2; ++row) {
        vek::XAction* a =
            menu.createAction(vek::xt(row == 0 ? QStringLiteral("Copy → Search Field &1")
                                               : QStringLiteral("Copy → Search Field &2")),
                              false, false, usable, 200);
        *a += [self, row, quoted]() {
            if (self) self->get_panel_search(row)->comboPattern->setEditText(quoted);
        };
    }
}

// Builds the controls that sit in a panel outside this tab. Needs ini() first, since apply_options
// reaches into the text view, the navigation panel and the rows.
void PanPreviewAsc::set_panel_from_outside(vek::XPanel* panel) {
    vek::logDebugF("PanPreviewAsc::set_panel_from_outside");
    buttonOptions =
        panel->createButtonIcon(QStringLiteral(" ") + vek::xt(QStringLiteral("Search Layer")),
                                icon_path(QStringLiteral("layer.svg")), QString());
    buttonOptions->listenerClicked += [this]() {
        vek::logDebugF("PanPreviewAsc::set_panel_from_outside, AHA");
        sub_menu_filter();
    };
    editCharInfo = panel->createLineEdit(QString(), false);
    editCharInfo->setReadOnly(true);
    QFont f = vek::XTools::getMonoFont(14);
    editCharInfo->setFont(f);
    editCharInfo->setMinimumWidth(400);
    bitsConfig.listenerChanged = [this](const vek::BitFlags<unsigned int>&,
                                        const vek::BitFlags<unsigned int>& now) {
        apply_options(now.flags());
    };
    // The listener hears of later changes only, so the bits held so far, such as those loaded by
    // from_node, are applied once by hand.
    apply_options(bitsConfig.flags());
}

// ---- options ---------------------------------------------------------------------------------

vek::XMenu* PanPreviewAsc::build_option_menu() {
    vek::logDebugF("PanPreviewAsc::sub_menu_filter");
    auto* menu = new vek::XMenu(this);
    menu->enable_tool_tips(true);
    menu->setToolTipsVisible(true);
    QPointer<PanPreviewAsc> self(this);
    for (const OptionEntry& o : kOptions) {
        if (o.bit == 0) {
            menu->addSeparator();
            continue;
        }
        // The state is read while the menu is built, and the action sets its opposite. That holds
        // because sub_menu_filter builds a new menu for each opening.
        const bool on = bitsConfig.isFlag(o.bit);
        vek::XAction* a =
            o.toolTip != nullptr
                ? menu->createActionTT(vek::xt(QString::fromUtf8(o.label)), true, on, true,
                                       vek::xt(QString::fromUtf8(o.toolTip)), 200)
                : menu->createAction(vek::xt(QString::fromUtf8(o.label)), true, on, true, 200);
        a->setID(static_cast<int>(o.bit));
        const unsigned int bit = o.bit;
        *a += [self, bit, on]() {
            if (self) self->bitsConfig.set_flag(bit, !on, true, true);
        };
    }
    menu->addSeparator();
    *menu->createAction(vek::xt(QStringLiteral("Reset All")), false, false, true, 200) += [self]() {
        if (self) self->bitsConfig.reset_flags(true);
    };
    return menu;
}

void PanPreviewAsc::sub_menu_filter() {
    vek::XMenu* menu = build_option_menu();
    menu->exec_at_mouse_Pos();
    menu->deleteLater();
}

// Brings widgets and marks in line with the bits and can run again with the same bits: a mark
// already present is left alone and keeps its position. If the layer holds a CHAR mark and only
// MOUSE_WORD is set, a WORD mark is added and the CHAR mark removed.
void PanPreviewAsc::apply_options(unsigned int bits) {
    auto has = [bits](unsigned int b) { return (bits & b) != 0; };
    previewAscii.set_wrap(has(WRAP));
    previewAscii.set_ruler(has(RULER));
    panelNavigation->setVisible(has(NAVIGATION));
    vek::find::XRamLayer& over = textView->renderer.layerMouseOver;
    for (const MouseOverKind& k : kMouseOver) {
        const bool present = over.contains_mark(k.category);
        if (has(k.bit) && !present) {
            vek::find::XRam mark;
            mark.category = k.category;
            mark.color = mouseOverColour(k.category);
            over.add_mark(mark);
        } else if (!has(k.bit) && present) {
            over.remove_mark(k.category);
        }
    }
    over.adapt_layers_order();
    textView->renderer.marks_changed();
    textView->viewport()->update();
    panSearch[0]->setVisible(has(SEARCH_LAYER_1));
    panSearch[1]->setVisible(has(SEARCH_LAYER_2));
    if (editCharInfo != nullptr) editCharInfo->setVisible(has(MOUSE_CHAR_INFO));
}

void PanPreviewAsc::on_mouse_over(const vek::viewText::MouseOverMark& m) {
    mouseOverMark = m;
    // The layer holds only the marks switched on in apply_options, so the source is looked up by
    // category for each one. Start and end are copied, while the mark keeps its own colour.
    for (vek::find::XRam& mark : textView->renderer.layerMouseOver) {
        const vek::find::XRam* source = nullptr;
        switch (mark.category) {
        case vek::find::XRam::CHAR: source = &m.markChar; break;
        case vek::find::XRam::WORD: source = &m.markWord; break;
        case vek::find::XRam::PARAGRAPH: source = &m.markParagraph; break;
        case vek::find::XRam::LINE: source = &m.markLine; break;
        case vek::find::XRam::SENTENCE: source = &m.markSentence; break;
        default: break;
        }
        if (source == nullptr) continue;
        mark.start = source->start;
        mark.end = source->end;
    }
    textView->renderer.marks_changed();
    textView->viewport()->update();
    if (!bitsConfig.isFlag(MOUSE_CHAR_INFO) || !m.markChar.isValid() || editCharInfo == nullptr)
        return;
    const QString text = textView->textFromMarkRam(m.markChar);
    // info.ch is filled from a single QChar. A text of another length, such as a surrogate pair
    // with size 2, leaves the field as it was.
    if (text.size() != 1) return;
    vek::XUtf8_Info info;
    info.ch = text.at(0);
    info.decode();
    const QString line =
        QStringLiteral("%1  %2  %3 byte-pos:%4")
            .arg(text, info.toString(), info.toHTML(), vek::format1000(m.markChar.start));
    // The field belongs to a panel outside this tab and may be gone when the call runs; the
    // QPointer is null in that case.
    QPointer<vek::XLineEdit> edit(editCharInfo);
    vek::XTools::run_in_gui_thread(
        [edit, line]() {
            if (edit) edit->setText(line);
        },
        0);
}

// ---- rows and searches -----------------------------------------------------------------------

PanelSearch* PanPreviewAsc::get_panel_search(int number) {
    // Valid rows are 0 to 2. Another number, such as 3, is logged and gets row 0, so callers have
    // a row in either case once ini() has run.
    if (number < 0 || number >= ROWS) {
        vek::logErrorF(
            "PanPreviewAsc::get_panel_search, panel_no >= ar.size(), return first panel!");
        return panSearch[0];
    }
    return panSearch[static_cast<size_t>(number)];
}

void PanPreviewAsc::on_key_return() {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return;
    for (PanelSearch* row : panSearch) {
        // An editable combo box gives the focus to its inner line edit, so descendants of the box
        // count as well.
        if (focus == row->comboPattern || row->comboPattern->isAncestorOf(focus)) {
            on_search(row);
            return;
        }
    }
}

void PanPreviewAsc::on_zoom(bool bigger) {
    vek::logDebugF("PanPreviewAsc::on_zoom, flagZoom:$", boolText(bigger));
    previewAscii.set_font(vek::XTools::get_font_resized(previewAscii.get_font(), bigger ? 1 : -1));
}

void PanPreviewAsc::cancel(Flag& flag) {
    // The worker holds its own share of the flag, so it still sees true after the slot here is
    // emptied. An empty slot is accepted.
    if (flag) flag->store(true);
    flag.reset();
}

void PanPreviewAsc::cancel_searches() {
    for (Flag& f : searches) cancel(f);
    cancel(searchDirect);
}

bool PanPreviewAsc::is_searching(int row) const {
    if (row < 0 || row >= ROWS) return false;
    if (searches[static_cast<size_t>(row)]) return true;
    // The direct search writes into the third layer, so it counts as a search of row 2.
    return row == 2 && searchDirect != nullptr;
}

void PanPreviewAsc::start_search(Flag& slot, const vek::find::XContentFilter& filter,
                                 std::function<void(const vek::find::XRamLayer&)> done) {
    // A slot stands for one search at a time. The old flag stays true and a new object is made for
    // the new search; setting the old one back to false would let the old task go on and deliver
    // its hits.
    cancel(slot);
    Flag flag = std::make_shared<std::atomic<bool>>(false);
    slot = flag;
    // What the worker needs is copied while still on the GUI thread, and the task touches no
    // member of the tab. done may hold a raw this, as it is called only after the checks on the
    // GUI thread.
    const QFileInfo file = previewAscii.file_info();
    std::weak_ptr<int> guard = alive;
    QPointer<PanPreviewAsc> self(this);
    // The task keeps its own copy of the filter: walking it moves its read position.
    vek::XThreadPool::start_function_global([file, filter, flag, guard, self, done]() {
        FileResult result = Scandor::find(file, filter, flag.get());
        // The hits of a stopped search are dropped here, without a detour through the GUI thread.
        if (flag->load()) return;
        vek::XTools::run_in_gui_thread(
            [result = std::move(result), flag, guard, self, done]() {
                // A newer search, an emptied row or a closed window came in between.
                if (guard.expired() || !self || flag->load()) return;
                done(result.hits);
            },
            0);
    });
}

// Reads the row, builds the filter and starts the search. An empty pattern, or one that
// createSymbols refuses, returns early and leaves the row's hits and a search still running there
// untouched; only the refused one flashes the box.
void PanPreviewAsc::on_search(PanelSearch* row) {
    vek::logDebugF("PanPreviewAsc::on_search, $", row->toString());
    const bool regEx = row->is_reg_ex();
    vek::logDebugF("PanPreviewAsc::on_search, regEx:$", boolText(regEx));
    const QString pattern = row->pattern();
    if (pattern.isEmpty()) {
        vek::logDebugF("PanPreviewAsc::on_search, search for text but text ist empty");
        return;
    }
    vek::find::XContentFilter filter;
    filter.scope = static_cast<vek::find::XContentFilter::Scope>(row->comboScope->selected());
    if (!filter.createSymbols(pattern, regEx)) {
        vek::logWarningF("PanPreviewAsc::on_search, problems with expression '$'", pattern);
        vek::XTools::flash_combobox_editable(row->comboPattern, 600);
        return;
    }
    const int index = row->panelNo;
    row->labelHits->setText(QStringLiteral("..."));
    start_search(searches[static_cast<size_t>(index)], filter,
                 [this, index, filter](const vek::find::XRamLayer& hits) {
                     // The order counts. The slot is freed first, as this search is done;
                     // empty_row then clears the old hits, but the pattern and the label too;
                     // update_search_results comes last and writes the pattern back from the
                     // captured filter, along with the hit count. The other way round the new hits
                     // would be cleared at once.
                     searches[static_cast<size_t>(index)].reset();
                     empty_row(index);
                     update_search_results(hits, filter, index);
                 });
}

void PanPreviewAsc::empty_row(int row) {
    // Emptying also stops a search under way, or its hits would fill the row again later. Row 2
    // has two slots to stop, its own and that of the direct search.
    if (row >= 0 && row < ROWS) cancel(searches[static_cast<size_t>(row)]);
    if (row == 2) cancel(searchDirect);
    if (vek::find::XRamLayer* l = layer(row)) l->clear();
    PanelSearch* p = get_panel_search(row);
    p->comboPattern->setEditText(QString());
    p->labelHits->setText(QString());
    style_slider(QColor(Qt::lightGray));
    textView->renderer.marks_changed();
    textView->viewport()->update();
}

// Puts the hits into the row's layer, makes it the active one and selects the first hit. Without
// hits only the row's pattern and count are written and the navigation is disabled; ramLayerSearch
// keeps pointing at the layer used before.
void PanPreviewAsc::update_search_results(const vek::find::XRamLayer& result,
                                          const vek::find::XContentFilter& filter, int row) {
    const quint32 id = LAYER_FIRST + static_cast<quint32>(row);
    vek::find::XRamLayerGroup& group = textView->renderer.layersSearch;
    if (!group.contains_layer(id)) group.add_layer(id, true);
    vek::find::XRamLayer* active = layer(row);
    if (active == nullptr) VEK_NULL_FATAL("pLayerActive == NULL");
    if (!result.isValid()) {
        vek::logDebugF("PanelResults::on_jump_to_result, NIX");
        set_navigation_enabled(false);
        // The emptied row keeps what was searched, so it can be changed and tried again.
        PanelSearch* p = get_panel_search(row);
        if (!filter.pattern.isEmpty()) p->set_content_filter(filter);
        p->set_hits(0);
        return;
    }
    set_navigation_enabled(true);
    ramLayerSearch = active;
    previewAscii.set_XRamLayer(active);
    active->clear();
    PanelSearch* p = get_panel_search(row);
    if (p == nullptr) VEK_NULL_FATAL("panSearch == NULL");
    p->add_pattern_history(filter.pattern);
    // Active marks left by earlier searches are cleared in all layers, so that afterwards only
    // this layer has one.
    for (vek::find::XRamLayer& l : group.layers()) l.clear_active_mark();
    active->add_ram_layer(result);
    active->set_color_background(p->colorLabel->color().rgba());
    active->set_active_mark_index(0);
    textView->renderer.marks_changed();
    textView->viewport()->update();
    textView->setFocus();
    p->set_content_filter(filter);
    p->set_hits(result.size());
    vek::logDebugF("PanPreviewAsc::update_search_results");
    // The slider runs against the hit index: 5 hits give a maximum of 4, and value 4, its upper
    // end, stands for hit 0. The listener is off while the maximum changes, since lowering it can
    // clamp the value and report a move that nobody made. The direct call further down then
    // selects the first hit, as maximum minus value is 0.
    const int max = result.size() - 1;
    sliderFindRes->listenerValueChanged.enable(false);
    sliderFindRes->setMaximum(max);
    sliderFindRes->listenerValueChanged.enable(true);
    sliderFindRes->setValue(max, false);
    on_slider_find_res_val_changed(max);
    QPointer<PanPreviewAsc> self(this);
    const QColor colour = p->colorLabel->color();
    // Scrolls once more after a delay. Another layer may be active by then, and the check of the
    // ID keeps this search from scrolling to a hit of that layer.
    vek::XTools::run_in_gui_thread(
        [self, id]() {
            if (!self || self->ramLayerSearch == nullptr) return;
            if (const vek::find::XRam* a = self->ramLayerSearch->active_mark()) {
                if (self->ramLayerSearch->is_id_layer(id)) self->textView->scrollToRam(*a);
            }
        },
        100);
    vek::XTools::run_in_gui_thread(
        [self, colour]() {
            if (!self) return;
            self->sliderFindRes->setEnabled(true);
            self->style_slider(colour);
        },
        200);
}

// Counterpart of update_search_results for the direct search: it fills the third layer, but writes
// no pattern, hit count or history. Without hits the navigation and ramLayerSearch stay as they
// were.
void PanPreviewAsc::set_direct_result(const vek::find::XRamLayer& result,
                                      const vek::find::XContentFilter& filter) {
    (void)filter;
    if (!result.isValid()) return;
    set_navigation_enabled(true);
    vek::find::XRamLayer* active = layer(2);
    if (active == nullptr) VEK_NULL_FATAL("pLayerActive == NULL");
    ramLayerSearch = active;
    previewAscii.set_XRamLayer(active);
    active->clear();
    for (vek::find::XRamLayer& l : textView->renderer.layersSearch.layers()) l.clear_active_mark();
    active->add_ram_layer(result);
    const QColor colour = get_panel_search(2)->colorLabel->color();
    active->set_color_background(colour.rgba());
    active->set_active_mark_index(0);
    QPointer<PanPreviewAsc> self(this);
    vek::XTools::run_in_gui_thread(
        [self, colour]() {
            if (!self) return;
            self->sliderFindRes->setEnabled(true);
            self->style_slider(colour);
        },
        200);
    textView->renderer.marks_changed();
    textView->viewport()->update();
}

// Works only while pattern selection mode is on. The text goes into the filter in quotation marks
// and not as a regular expression, with the paragraph as scope. The third layer is cleared only
// when the result arrives, so the former hits stay visible until then.
void PanPreviewAsc::on_direct_mark_search(const QString& text) {
    if (!patternSelectionMode.get() || text.isEmpty()) return;
    vek::find::XContentFilter filter;
    filter.scope = vek::find::XContentFilter::Paragraph;
    if (!filter.createSymbols(QStringLiteral("\"%1\"").arg(text), false)) {
        vek::logDebugF("PanPreviewAsc::on_direct_mark_search, problems");
        return;
    }
    start_search(searchDirect, filter, [this, filter](const vek::find::XRamLayer& hits) {
        searchDirect.reset();
        if (!hits.isValid()) vek::logDebugF("PanPreviewAsc::on_direct_mark_search - NIX");
        if (vek::find::XRamLayer* l = layer(2)) l->clear();
        PanelSearch* p = get_panel_search(2);
        p->comboPattern->setEditText(QString());
        p->labelHits->setText(QString());
        set_direct_result(hits, filter);
        textView->viewport()->update();
    });
}

// Called for both directions of the mode; only switching it off clears the direct hits and stops a
// search still running.
void PanPreviewAsc::reset_direct_search() {
    if (patternSelectionMode.get()) return;
    empty_row(2);
}

// ---- colours and the active layer ------------------------------------------------------------

void PanPreviewAsc::on_color_changed(int row, const QColor& colour) {
    PanelSearch* p = get_panel_search(row);
    if (p == nullptr) VEK_NULL_FATAL("panSearch == NULL");
    // Besides colouring it, this makes the row's layer the active one, which is why a plain click
    // on the label ends here too. The slider takes over the range of that layer, or is disabled
    // with a maximum of 0 when the layer is empty.
    ramLayerSearch = layer(row);
    if (ramLayerSearch == nullptr) VEK_NULL_FATAL("ramLayerSearch == NULL");
    previewAscii.set_XRamLayer(ramLayerSearch);
    ramLayerSearch->set_color_background(colour.rgba());
    textView->viewport()->update();
    style_slider(colour);
    const int hits = ramLayerSearch->size();
    sliderFindRes->listenerValueChanged.enable(false);
    sliderFindRes->setMaximum(hits > 0 ? hits - 1 : 0);
    sliderFindRes->listenerValueChanged.enable(true);
    sliderFindRes->setEnabled(hits > 0);
    if (hits > 0) set_navigation_enabled(true);
    if (ramLayerSearch->has_active_mark_index())
        sliderFindRes->set_value_revers(ramLayerSearch->active_mark_index(), false);
}

void PanPreviewAsc::on_layer_changed(int id) {
    vek::logDebugF("PanPreviewAsc::on_layer_changed, id:$", id);
    // Layer IDs start at 1000, so 1002 is row 2. An ID outside the three search layers is logged
    // and changes nothing.
    const int row = id - static_cast<int>(LAYER_FIRST);
    if (row < 0 || row >= ROWS) {
        vek::logErrorF("PanPreviewAsc::on_layer_changed, panel_no:$ !!!", row);
        return;
    }
    ramLayerSearch = layer(row);
    vek::logDebugF("PanPreviewAsc::on_layer_changed, panel_no:$", row);
    PanelSearch* p = get_panel_search(row);
    if (p == nullptr) VEK_NULL_FATAL("panSearch == NULL");
    if (ramLayerSearch == nullptr) VEK_NULL_FATAL("ramLayerSearch == NULL");
    style_slider(p->colorLabel->color());
    const int hits = ramLayerSearch->size();
    // Silenced as in update_search_results: a clamped value would otherwise reach
    // on_slider_find_res_val_changed and move the active mark of the layer just chosen.
    sliderFindRes->listenerValueChanged.enable(false);
    sliderFindRes->setMaximum(hits > 0 ? hits - 1 : 0);
    sliderFindRes->listenerValueChanged.enable(true);
    sliderFindRes->setEnabled(hits > 0);
    if (ramLayerSearch->has_active_mark_index())
        sliderFindRes->set_value_revers(ramLayerSearch->active_mark_index(), false);
}

// ---- navigation ------------------------------------------------------------------------------

void PanPreviewAsc::show_active() {
    // Expects ramLayerSearch to be set, which on_mark_increment and on_mark_to_top check before
    // the call. In a layer without an active mark the view and the slider stay where they are.
    textView->renderer.marks_changed();
    textView->viewport()->update();
    if (const vek::find::XRam* a = ramLayerSearch->active_mark()) {
        textView->scrollToRam(*a);
        adapt_slider_navi_pos();
    }
}

void PanPreviewAsc::on_slider_find_res_val_changed(int value) {
    if (ramLayerSearch == nullptr) {
        vek::logErrorF("PanPreviewAsc::on_slider_find_res_val_changed, ramLayerSearch == nullptr");
        return;
    }
    // Turns the slider value back into a hit index: with a maximum of 4, value 1 gives index 3. An
    // index that the active layer does not have is ignored, as can happen while the slider still
    // has the range of a longer layer.
    const int index = sliderFindRes->maximum() - value;
    if (index < 0 || index >= ramLayerSearch->size()) return;
    ramLayerSearch->clear_active_mark();
    ramLayerSearch->set_active_mark_index(index);
    textView->viewport()->update();
    textView->scrollToRam(ramLayerSearch->arMarkRam[static_cast<size_t>(index)]);
}

void PanPreviewAsc::adapt_slider_navi_pos() {
    if (ramLayerSearch == nullptr) {
        vek::logErrorF("PanPreviewAsc::adapt_slider_navi_pos");
        return;
    }
    if (!ramLayerSearch->has_active_mark_index()) return;
    const int index = ramLayerSearch->active_mark_index();
    // With a maximum of 4, an index of 5 has no place on the slider and leaves it where it is.
    if (index <= sliderFindRes->maximum()) sliderFindRes->set_value_revers(index, false);
}

void PanPreviewAsc::on_mark_increment(bool backward) {
    if (ramLayerSearch == nullptr) {
        vek::logErrorF("PanPreviewAsc::on_mark_increment");
        return;
    }
    ramLayerSearch->move_active_mark_index(backward);
    show_active();
}

void PanPreviewAsc::on_mark_to_top(bool first) {
    if (ramLayerSearch == nullptr) {
        vek::logErrorF("PanPreviewAsc::on_mark_to_top");
        return;
    }
    ramLayerSearch->clear_active_mark();
    if (first)
        ramLayerSearch->set_active_mark_first();
    else
        ramLayerSearch->set_active_mark_last();
    show_active();
}

// ---- configuration ---------------------------------------------------------------------------

void PanPreviewAsc::from_node(vek::XNode* node) {
    if (node == nullptr) VEK_NULL_FATAL("nPreviewAsc == NULL");
    // BITS_DEFAULT applies when the node holds no bits. The rows read below are created in ini(),
    // so that has to come before loading.
    bitsConfig.set_flags(node->getUInt(QStringLiteral("bitsConfig"), BITS_DEFAULT), false);
    for (int i = 0; i < ROWS; ++i)
        panSearch[static_cast<size_t>(i)]->from_node(
            node->getCreateNode(QStringLiteral("PanSearch"), QStringLiteral("pan%1").arg(i)));
}

// Mirrors from_node with the same node names, pan0 to pan2. A name changed on one side only would
// lose the stored rows.
void PanPreviewAsc::to_node(vek::XNode* node) {
    if (node == nullptr) VEK_NULL_FATAL("nPreviewAsc == NULL");
    node->setUInt(QStringLiteral("bitsConfig"), bitsConfig.flags());
    for (int i = 0; i < ROWS; ++i)
        panSearch[static_cast<size_t>(i)]->to_node(
            node->getCreateNode(QStringLiteral("PanSearch"), QStringLiteral("pan%1").arg(i)));
}

}  // namespace trovex
