/*
 * Shows text files in a list view with an optional line ruler and a floating label for the line
 * count. PreviewAscii is the public face and forwards to Impl, which owns the state and wires up
 * the widgets. ini() has to run before a file is opened, because load() works on the view it
 * creates. Loading may finish in the background; the view then calls on_loaded(), which updates
 * the ruler and the count. Search hits are reached through layerHits, which the arrow keys step
 * through and a control click can switch to another layer.
 */
#include "vek/plind/PreviewAscii.h"
#include "filePreview/plugins/ascView/impl/private_PreviewAsc.h"
#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/GuiThread.h"
#include "vek/Logger.h"
#include "vek/XMemFile.h"
#include "vek/XRamLayer.h"
#include "vek/XRamLayerGroup.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XRuler.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/event/XVekKeyEvent.h"
#include "vek/plind/helper/XClipboard.h"
#include "vek/plind/viewText/XTextView.h"
#include "vek/plind/viewText/XTextViewModel.h"

#include <QFileInfo>
#include <QPointer>

#include <vector>

namespace vek {

namespace {

// These two paths are passed to nullPointerHandling() as the place to name in its message.
const char* const kHeader = "plind/src/filePreview/plugins/ascView/impl/private_PreviewAsc";
const char* const kSource = "plind/src/filePreview/plugins/ascView/impl/private_PreviewAsc.cpp";

// $(BG) is filled in by ini() with a colour that suits the current style. The pressed state
// repeats the same background so that the label does not look like a button when clicked.
const char* const kLabelSheet =
    ".QPushButton\n"
    "{\n"
    "    background-color:$(BG);\n"
    "    border-radius:0px;\n"
    "    border-width:0px;\n"
    "    text-align:left;\n"
    "    padding-left:5px;\n"
    "    padding-right:5px;\n"
    "}\n"
    ".QPushButton:pressed\n"
    "{\n"
    "    background-color:$(BG);\n"
    "}\n";

// Stretch factors of 1 in both directions let the widget take up the free space of its layout.
void setExpanding(QWidget* w) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    w->setSizePolicy(policy);
}

}  // namespace

// ---- Impl ----

PreviewAscii::Impl::Impl(PreviewAscii& owner) : preview(owner) {}

PreviewAscii::Impl::~Impl() {
    // The guard is null when ini() never ran or when the panel has already been deleted by its
    // parent. In both cases there is no widget left to clean up.
    if (panelGuard.isNull()) return;
    // A panel that was never given a parent has no other owner, so it is deleted here. Otherwise
    // the parent owns it, and it can outlive this record.
    if (panelGuard->parent() == nullptr) {
        delete panelGuard.data();
        return;
    }
    // The widgets stay with their parent: none of our callbacks may reach this record.
    textView->listenerKeyPress.removeListener(viewListenerIds.at(0));
    // The ids are addressed by position: 0 key press, 1 key release, 2 mouse press, 3 font change.
    // This must match the order of the push_back calls in ini().
    textView->listenerKeyRelease.removeListener(viewListenerIds.at(1));
    textView->listenerMousePress.removeListener(viewListenerIds.at(2));
    textView->listenerFontChanged.removeListener(viewListenerIds.at(3));
    if (viewListenerIds.size() > 4)
        textView->listenerMouseDoubleClick.removeListener(viewListenerIds.at(4));
    // These are single callbacks, not listener lists, so they are replaced by empty ones rather
    // than removed.
    textView->listenerReset = [](viewText::XTextView*) {};
    textView->listenerLoaded = [](viewText::XTextView*) {};
    textView->listenerContextMenu = []() {};
    // The old creator captured this record. Its replacement needs no state and numbers the rows
    // plainly from 1, so a ruler that lives on can still paint.
    ruler->set_row_count_creator([](int row) { return QVariant(format1000(row + 1)); });
}

// The common way to the view for calls that need it: a view that was not created yet is reported
// before the reference is formed.
viewText::XTextView& PreviewAscii::Impl::view() const {
    if (textView == nullptr) nullPointerHandling(kHeader, 76, QStringLiteral("textView == NULL"));
    return *textView;
}

void PreviewAscii::Impl::ini() {
    // A second run would build another set of widgets and register the listeners twice, so it is
    // logged and ignored.
    if (panel != nullptr) {
        logErrorF("PreviewAscii::Impl::ini - already initialized");
        return;
    }
    panel = new XPanel(false);
    // The raw pointer is for everyday use; the guard becomes null if the panel is deleted
    // elsewhere, which the destructor relies on.
    panelGuard = panel;
    panel->setObjectName(QStringLiteral("PreviewAsc"));
    panel->setMargins(0, 0, 0, 0);
    panelRuler = panel->createPanelHorizontal(false);
    panelRuler->setMargins(0, 0, 0, 0);
    // The ruler starts hidden; set_ruler() turns it on.
    panelRuler->hide();

    ruler = panelRuler->create<XRuler>();
    setExpanding(ruler);

    stacked = panel->add(new XPanelStacked(true), true);
    textView = new viewText::XTextView();
    setExpanding(textView);
    // The view goes in first and the label is added to the same stacked panel afterwards, so that
    // the label can float over the text.
    stacked->addWidget(textView, Qt::Alignment(), QPoint(0, 0));
    view();

    labelLineInfo = new XButton(QString(), QString());
    stacked->addWidget(labelLineInfo, Qt::AlignRight | Qt::AlignBottom, QPoint(-25, -25));
    labelLineInfo->setText(QStringLiteral("000"));
    const QColor colour =
        XTools::isVekStyleDark() ? QColor(Qt::darkGreen) : QColor(Qt::green).lighter(150);
    const QString colourName = colour.name();
    labelLineInfo->setStyleSheet(
        replace_variables(QString::fromLatin1(kLabelSheet), [&colourName](const QString& variable) {
            return variable == QLatin1String("BG") ? colourName
                                                   : QStringLiteral("$(%1)").arg(variable);
        }));

    textView->set_standard_selection_behaviour(70);
    set_line_info_pos(linePos);

    // The ruler asks for its labels row by row through this callback, so they follow the model as
    // it is at that time.
    ruler->set_row_count_creator([this](int row) { return rowLabel(row); });
    ruler->setListView(textView);

    // The ids are stored in registration order, and the destructor removes them by index. A new
    // listener belongs after the existing ones, with a matching removal there.
    viewListenerIds.push_back(textView->listenerKeyPress +=
                              [this](const XVekKeyEvent& e) { on_key_press(e); });
    viewListenerIds.push_back(textView->listenerKeyRelease += [this](const XVekKeyEvent&) {
        if (textView == nullptr)
            nullPointerHandling(kSource, 283, QStringLiteral("textView == NULL"));
    });
    viewListenerIds.push_back(textView->listenerMousePress += [this](const XMouseEvent& e) {
        // The causing button is tested, not the held ones, so pressing another button while left
        // is down does not count as a control click.
        if (e.isLeftButton(true) && e.isControl()) on_ctrl_left_click(e);
    });

    textView->setFont(XTools::getMonoFont(16));
    textView->set_standard_selection_behaviour(70);

    // Line numbers may need more or fewer digits after a reset, so the ruler width is checked
    // again.
    textView->listenerReset = [this](viewText::XTextView*) { ruler->checkWidth(); };
    // The line count is known only once the (possibly background) load is done.
    textView->listenerLoaded = [this](viewText::XTextView*) { on_loaded(); };
    viewListenerIds.push_back(textView->listenerFontChanged += [this]() {
        // A new font changes the width of the numbers, and the surrounding panel must be laid out
        // again to make room.
        ruler->checkWidth();
        panelRuler->re_Layout(true);
    });
    textView->listenerContextMenu = [this]() { on_context_menu(); };

    place_top_right();
    labelLineInfo->show();
}

// Produces the ruler text for one row of the view. Rows and stored line numbers count from zero,
// and the label adds one. If the line with number 4 wraps into three rows, the first is labelled 5
// and the next two stay blank.
QVariant PreviewAscii::Impl::rowLabel(int row) const {
    const viewText::XTextViewModel* model = textView->getTextViewModel();
    // The ruler may ask before a model is set.
    if (model == nullptr) return QStringLiteral("0");
    // Generated texts have no line index: every row is a line.
    if (model->lineInfos().empty()) return format1000(row + 1);
    const XLineInfo& info = model->lineInfoAt(static_cast<unsigned int>(row));
    // Only the first row of a wrapped line carries its number.
    if (info.wrapIndex <= 0) return format1000(static_cast<qint64>(info.lineNumber) + 1);
    return QString();
}

void PreviewAscii::Impl::on_loaded() {
    ruler->checkWidth();
    // The count is taken now and passed by value, so the posted function does not have to touch
    // the view.
    const int n = textView->count_real_lines();
    // The posted function may run after the preview is gone. It therefore captures a guarded label
    // pointer and plain values, but not this.
    QPointer<XButton> label(labelLineInfo);
    // Someone who switched the label off keeps it off when a new file finishes loading.
    const bool shown = linePos != LINE_INFO_OFF;
    qt::run_in_Gui_Thread(
        [label, n, shown]() {
            if (!label) return;
            label->set_string(format1000(n));
            label->setVisible(shown);
        },
        0);
}

bool PreviewAscii::Impl::load(const QString& file) {
    // The path is stored before loading, so after a failure refresh() tries the same file again
    // and file_info() names it.
    path = file;
    if (!view().loadFile(path, autoWrap)) {
        logErrorF("PreviewAscii::Impl::open_file, problems loading <<<$>>>", path);
        // The file before would stand under this one's name.
        close_preview();
        // An empty page would pass for an empty file.
        const QString why = Preview::unreadable_message(path);
        // This has to follow close_preview(), which closes the file in the view and would take the
        // message with it. When no reason is found, the view stays empty.
        if (!why.isEmpty() && textView != nullptr) textView->setText(why, true);
        return false;
    }
    // A large file is indexed in the background: no count until it is ready.
    if (textView->isLoading()) labelLineInfo->set_string(QStringLiteral("000"));
    return true;
}

void PreviewAscii::Impl::refresh() {
    logDebugF("PreviewAscii::Impl::refresh '$'", path);
    // Reads the current path again from the start; the result is not passed on, since a failure is
    // already logged and shown by load().
    load(path);
}

void PreviewAscii::Impl::close_preview() {
    logDebugF("PreviewAscii::Impl::close_preview '$'", path);
    // Can be called before ini(), when there is nothing to close.
    if (textView == nullptr) return;
    // A running load is cancelled before the file is closed, so that it does not go on working on
    // a file being closed.
    textView->cancelLoading();
    textView->close_file();
    // The ruler keeps its own row count, so it is emptied and repainted separately from the view.
    ruler->setRowCount(0);
    ruler->update();
    ruler->viewport()->update();
    // No file, no line count: the last file's would stand beside an empty view.
    if (labelLineInfo != nullptr) labelLineInfo->hide();
}

void PreviewAscii::Impl::place_top_right() {
    stacked->set_alignment(labelLineInfo, Qt::AlignRight | Qt::AlignTop);
    stacked->set_offset(labelLineInfo, QPoint(-25, 5));
}

void PreviewAscii::Impl::set_line_info_pos(LINE_INFO_POS pos) {
    // The choice is stored even when there is no label yet; on_loaded() and get_line_info_pos()
    // read it later.
    linePos = pos;
    if (labelLineInfo == nullptr) return;
    if (pos == LINE_INFO_TOP_RIGHT) {
        place_top_right();
        labelLineInfo->show();
    } else if (pos == LINE_INFO_BOTTOM_RIGHT) {
        logDebugF("private_PreviewAsc::set_line_info_pos_bottomRight");
        stacked->set_offset(labelLineInfo, QPoint(-25, -25));
        stacked->set_alignment(labelLineInfo, Qt::AlignRight | Qt::AlignBottom);
        labelLineInfo->show();
    } else if (pos == LINE_INFO_OFF) {
        labelLineInfo->hide();
    }
}

void PreviewAscii::Impl::on_key_press(const XVekKeyEvent& e) {
    if (textView == nullptr) nullPointerHandling(kSource, 233, QStringLiteral("textView == NULL"));
    // Other keys return without being consumed, so the view can still handle them.
    if (!e.isKeyLeft() && !e.isKeyRight()) return;
    const bool back = e.isKeyLeft();
    // Left steps back through the hits of the current layer and right steps forward. The step
    // comes first, then the repaint, then the scroll to the new hit, so listeners to
    // listenerActiveMark are told about a mark that is already in view.
    if (layerHits != nullptr) {
        layerHits->move_active_mark_index(back);
        textView->viewport()->update();
        const find::XRam* active = layerHits->active_mark();
        // A layer may have no active mark even after the step; then there is nothing to scroll to
        // or to announce.
        if (active != nullptr) {
            textView->scrollToRam(*active);
            viewText::XActiveMark mark;
            mark.layer = static_cast<int>(layerHits->id_layer());
            mark.index = layerHits->active_mark_index();
            textView->listenerActiveMark.fire(mark);
        }
    }
    // Also without hits: the list must not move its cursor.
    e.setConsumed(true);
}

void PreviewAscii::Impl::on_ctrl_left_click(const XMouseEvent& e) {
    QChar ch;
    const int p = textView->ram_pos_from_mouse(e, ch);
    logDebugF("WinTextView::on_ctrl_left_click, ramPos:$, ch => '$'", p, QString(ch));
    // -1 means that the click did not land on a character of the text.
    if (p == -1) return;
    std::vector<find::XRamLayer>& layers = textView->renderer.layersSearch.layers();
    for (find::XRamLayer& layer : layers) {
        // The layers are searched in order and the first one with a mark at this position wins; a
        // negative index means no mark there.
        const int index = layer.index_mark_from_position(p);
        if (index < 0) continue;
        logDebugF("WinTextView::on_ctrl_left_click, index active:$", index);
        // Marks are cleared in all layers, including this one, before the new one is set, so at
        // most one hit is active across the layers.
        for (find::XRamLayer& other : layers) other.clear_active_mark();
        // From here on the arrow keys step through this layer. The pointer refers to an element of
        // the view's vector and is valid only as long as that element stays in place.
        layerHits = &layer;
        layer.set_active_mark_index(index);
        textView->viewport()->update();
        // The id travels through listLayer to the public listenerLayer, which the PreviewAscii
        // constructor connects.
        listLayer.fire(static_cast<int>(layer.id_layer()));
        return;
    }
}

void PreviewAscii::Impl::on_context_menu() {
    logDebugF("private_PreviewAsc::on_context_menu");
    // The selection is read once, before the menu opens, and copied into the action, so a later
    // change of selection does not alter what is copied.
    const QString s = textView->getSelectedText(0);
    XMenu menu(textView);
    if (!s.isEmpty()) {
        *menu.createAction(xt(QStringLiteral("Copy Selection")), false, false, true, 200) +=
            [s]() { XClipboard::setText(s); };
    }
    // The view could be deleted while the menu is open, so the actions hold a guarded pointer and
    // check it.
    QPointer<viewText::XTextView> view(textView);
    *menu.createActionTT(xt(QStringLiteral("Copy all")), false, false, true, QString(), 200) +=
        [view]() {
            if (view) XClipboard::setText(view->getText(10000000));
        };
    menu.addSeparator();
    *menu.createAction(xt(QStringLiteral("Wrap Lines")), true, textView->isWrap(), true, 200) +=
        [view]() {
            if (!view) return;
            // The wrap mode is flipped first, so that reset_model() already works with the new
            // setting.
            view->setWrap(!view->isWrap());
            view->reset_model();
        };
    XMenu* sub = menu.createSubMenu(xt(QStringLiteral("Line Info")));
    *sub->createAction(xt(QStringLiteral("Top Right")), false, false, true, 200) +=
        [this]() { set_line_info_pos(LINE_INFO_TOP_RIGHT); };
    *sub->createAction(xt(QStringLiteral("Bottom Right")), false, false, true, 200) +=
        [this]() { set_line_info_pos(LINE_INFO_BOTTOM_RIGHT); };
    *sub->createAction(xt(QStringLiteral("Off")), false, false, true, 200) +=
        [this]() { set_line_info_pos(LINE_INFO_OFF); };
    menu.addSeparator();
    // Both callbacks are optional and can add their own entries. They get the selected text, which
    // is empty when nothing is selected, and the web search entries come before the extra ones.
    if (webSearchContextMenu) webSearchContextMenu(menu, s);
    if (extraContextMenu) extraContextMenu(menu, s);
    menu.exec_at_mouse_Pos();
}

// ---- PreviewAscii ----

PreviewAscii::PreviewAscii() : impl(new Impl(*this)) {
    fileExtensions = get_text_file_extensions();
    // Impl does not know the public listeners, so this hook passes the id of a newly chosen layer
    // on to them.
    impl->listLayer = [this](int id) { listenerLayer.fire(id); };
}

PreviewAscii::~PreviewAscii() {
    if (debug.load()) logDebugF("PreviewAscii::~PreviewAscii");
    // The destructor of Impl decides whether the widgets are deleted with it or left to their
    // parent.
    delete impl;
}

bool PreviewAscii::open_file(const QFileInfo& file) {
    if (debug.load()) logDebugF("PreviewAscii::open_file, <<<$>>>", file.absoluteFilePath());
    // Counted before loading, so a failed open counts too. load() cleans up through
    // Impl::close_preview(), which leaves the counter alone; a caller that pairs each open_file()
    // with close_preview() therefore keeps it balanced.
    count_open();
    return impl->load(file.absoluteFilePath());
}

QString PreviewAscii::name() { return QStringLiteral("Text"); }

void PreviewAscii::from_node(XNode* node) {
    Preview::from_node(node);
    // Only the pointer is kept, so the node has to outlive its use here.
    impl->node = node;
}

// Null until ini() has run; Preview::current_size() and is_visible() allow for that.
QWidget* PreviewAscii::widget_preview() { return impl->panel; }

unsigned int PreviewAscii::get_category() const { return CATEGORY_HEX | CATEGORY_TEXT; }

void PreviewAscii::ini() {
    if (impl->panel != nullptr) {
        impl->ini();  // logs the second call
        return;
    }
    impl->ini();
    // Added after the four listeners of Impl::ini(), so its id sits at index 4. The destructor
    // removes it only if it is there.
    impl->viewListenerIds.push_back(impl->view().listenerMouseDoubleClick +=
                                    [this](const XMouseEvent&) {
                                        logDebugF("PreviewAscii::ini - double click");
                                        listenerPreview.fire(static_cast<const Preview*>(this));
                                    });
}

void PreviewAscii::set_font(const QFont& font) { get_XTextView().setFont(font); }

QFont PreviewAscii::get_font() { return get_XTextView().font(); }

QFileInfo PreviewAscii::file_info() { return QFileInfo(impl->path); }

bool PreviewAscii::set_mem_file(const XMemFile& memory) {
    if (impl->textView == nullptr) {
        nullPointerHandling(kSource, 226, QStringLiteral("textView == NULL"));
    }
    // Replaces the shown text but not the stored path, so file_info() and refresh() still refer to
    // the file opened last.
    impl->textView->setText(memory.asString(), true);
    return true;
}

QString PreviewAscii::type() { return QStringLiteral("PreviewAscii"); }

QString PreviewAscii::author() { return QStringLiteral("Trovex developers"); }

QString PreviewAscii::toString() {
    // Both values go into one arg() call, so a percent sign in the first is not taken for a
    // placeholder of the second.
    return QStringLiteral("%1: can handle '%2' ").arg(name(), file_extentions_as_string());
}

void PreviewAscii::refresh() {
    logDebugF("PreviewAscii::refresh");
    impl->refresh();
}

void PreviewAscii::close_preview() {
    // The shared counter goes down here and not in Impl, because Impl also closes the view on its
    // own when a load fails.
    count_close();
    impl->close_preview();
}

void PreviewAscii::cancel_loading() {
    // Stops a background load without closing the file; before ini() it does nothing.
    if (impl->textView != nullptr) impl->textView->cancelLoading();
}

viewText::XTextView& PreviewAscii::get_XTextView() { return impl->view(); }

void PreviewAscii::set_XRamLayer(find::XRamLayer* layer) {
    if (layer == nullptr) nullPointerHandling(kHeader, 69, QStringLiteral("pLayer == NULL"));
    // The layer is borrowed, not owned: it must stay alive while the arrow keys can step through
    // it.
    impl->layerHits = layer;
}

void PreviewAscii::set_ruler(bool on) {
    // Visibility is asked relative to the panel, because isVisible() would be false whenever the
    // panel itself is not on screen. An unchanged state returns early, so listenerRuler fires only
    // on a real change.
    if (impl->panelRuler == nullptr || impl->panelRuler->isVisibleTo(impl->panel) == on) return;
    impl->panelRuler->setVisible(on);
    listenerRuler.fire(on);
}

bool PreviewAscii::is_ruler() const {
    return impl->panelRuler != nullptr && impl->panelRuler->isVisibleTo(impl->panel);
}

void PreviewAscii::set_wrap(bool on) { get_XTextView().setWrap(on); }

bool PreviewAscii::is_wrap() const { return impl->view().isWrap(); }

// Takes effect with the next load(), which passes it to the view; the text already shown is not
// changed.
void PreviewAscii::set_auto_wrap(bool on) { impl->autoWrap = on; }

bool PreviewAscii::is_auto_wrap() const { return impl->autoWrap; }

void PreviewAscii::set_line_info_pos(LINE_INFO_POS pos) { impl->set_line_info_pos(pos); }

PreviewAscii::LINE_INFO_POS PreviewAscii::get_line_info_pos() const { return impl->linePos; }

void PreviewAscii::set_selection_color(QColor color) { get_XTextView().set_selection_color(color); }

BaseGuiString& PreviewAscii::lineInfo() {
    if (impl->labelLineInfo == nullptr) {
        nullPointerHandling(kHeader, 76, QStringLiteral("labelLineInfo == NULL"));
    }
    return *impl->labelLineInfo;
}

void PreviewAscii::add_extra_context_menu(ContextMenuCallback callback) {
    // One callback is held at a time, so a second call replaces the first, and an empty one
    // switches the extra entries off.
    impl->extraContextMenu = std::move(callback);
}

void PreviewAscii::add_extra_context_menu_web_search(ContextMenuCallback callback) {
    impl->webSearchContextMenu = std::move(callback);
}

std::unordered_set<QString, QHashString> PreviewAscii::get_text_file_extensions() {
    // The entries are lower case and have no dot, because can_handle_file() compares them with the
    // lowered suffix.
    static const char* const kExtensions[] = {
        "txt",     "c",        "cc",      "cs",         "hxx",
        "h",       "cpp",      "hpp",     "css",        "html",
        "htm",     "xml",      "eml",     "qml",        "cmake",
        "doxygen", "cbp",      "filters", "md",         "xhtml",
        "cfg",     "ini",      "bat",     "cmd",        "sh",
        "ses",     "mes",      "dyn",     "sln",        "eww",
        "ewp",     "vcproj",   "vcxproj", "json",       "user",
        "vssscc",  "vsmdi",    "vspscc",  "int",        "testrunconfig",
        "xslt",    "manifest", "pkgdef",  "rst",        "dotsettings",
        "conf",    "yaml",     "list",    "depend",     "java",
        "kt",      "py",       "pro",     "properties", "pl",
        "jam",     "v2",       "idx",     "qbk",        "docbook",
        "gold",    "stl",      "bdf",     "nas",        "pc",
        "gradle",  "iml",      "js",      "bas",        "vb",
        "def",     "ts",       "log"};
    // A new set is built for each call, so a caller may change its copy without affecting other
    // previews.
    std::unordered_set<QString, QHashString> set;
    for (const char* e : kExtensions) set.insert(QString::fromLatin1(e));
    return set;
}

}  // namespace vek
