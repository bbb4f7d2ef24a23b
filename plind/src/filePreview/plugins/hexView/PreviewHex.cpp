/*
 * Shows a file or a memory block as hex rows. A file is mapped read-only and a block is kept in
 * memFile; either way the model gets the address and length, and the component paints from the
 * model. PreviewHex is a thin front that forwards to Impl, where the widgets, the mapping and the
 * font size live. Call ini() once to build the widgets. Before that, most methods that touch them
 * return early or just store their value for ini() to use.
 */
#include "vek/plind/PreviewHex.h"
#include "filePreview/plugins/hexView/impl/private_PreviewHex.h"

#include "vek/FileTools.h"
#include "vek/FormatHelpers.h"
#include "vek/XFileMapper.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XScrollPane.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/event/XResizeEvent.h"
#include "vek/plind/event/XVekKeyEvent.h"
#include "vek/plind/helper/XClipboard.h"
#include "vek/plind/hexViewer/LineComponent.h"
#include "vek/plind/hexViewer/RowPainter.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <climits>

namespace vek {

// ---- Impl ----

PreviewHex::Impl::Impl(PreviewHex& owner) : preview(owner) {}

// A null guard means that the panel was never built or is already deleted, so there is nothing to
// detach. A panel without a parent is still ours and is deleted here. Otherwise it lives on in its
// container, and the component must let go of the model, which dies with this record.
PreviewHex::Impl::~Impl() {
    release_mapping();
    if (panelGuard.isNull()) return;
    if (panelGuard->parent() == nullptr) {
        delete panelGuard.data();
        return;
    }
    // The widgets stay with their parent: none of our callbacks may reach this record.
    component->set_model(nullptr);
    component->onReadFault = nullptr;
    component->listenerMousePressRight = [](const XMouseEvent&) {};
    component->listenerFile = [](const QString&) {};
    // The ids are used by position: 0 is the wheel listener added by Impl::ini(), 1 the
    // double-click listener added afterwards by PreviewHex::ini(). A new listener must not be
    // pushed in front of them.
    panel->listenerWheelForward.removeListener(panelListenerIds.at(0));
    panel->listenerMouseDoubleClick.removeListener(panelListenerIds.at(1));
}

void PreviewHex::Impl::ini() {
    if (initialized) {
        logErrorF("PreviewHex::Impl::ini - already initialized");
        return;
    }
    initialized = true;
    panel = new XPanel(Qt::Vertical);
    panelGuard = panel;
    panel->setObjectName(QStringLiteral("PreviewHex"));
    panel->setMargins(0, 0, 0, 0);

    component = new hexViewer::LineComponent();
    component->listenerMousePressRight = [this](const XMouseEvent&) { on_context_menu(); };
    if (XTools::isVekStyleDark()) colors = HexViewColors::dark();
    component->row_painter().colors = colors;
    component->setFont(XTools::getMonoFont(fontSize));
    // Two pixels more than the font size; apply_font_size() keeps the same relation when the size
    // changes.
    component->row_painter().lineHeight = fontSize + 2;
    component->row_painter().gridLines = gridLines;
    // A model filled before ini() becomes visible through this call, since open_file() can run
    // without widgets.
    component->set_model(&model);
    component->onReadFault = [this]() {
        logErrorF("PreviewHex::Impl, file '$' cannot be read any more (shrunk?), closed", path);
        close_file();
    };

    message = Preview::create_message_label(QStringLiteral("PreviewHexMessage"));
    panel->add(message, false);
    // Created before the resize listener is attached, because update_horizontal_bar() uses
    // scrollPane without a null check.
    scrollPane = new XScrollPane(component);
    panel->add(scrollPane, true);
    scrollPane->showScrollBarHorizontal(false);
    // Rows wider than the view get the horizontal bar, or their characters would be cut off.
    component->listenerResize += [this](const XResizeEvent&) { update_horizontal_bar(); };
    component->listenerKeyPress += [this](const XVekKeyEvent& key) { on_key(key); };

    panelListenerIds.push_back(panel->listenerWheelForward +=
                               [this](bool forward) { on_wheel(forward); });
    component->listenerFile = [this](const QString& dropped) {
        logDebugF("---------------fi:$", dropped);
        open_file(QFileInfo(dropped).absoluteFilePath());
    };
}

void PreviewHex::Impl::show_message(const QString& text) { Preview::show_message(message, text); }

// Can be called again without harm, as file is null afterwards. It leaves mapped and the model
// pointing at the old address, so a caller that goes on showing data must reset both before the
// next paint.
void PreviewHex::Impl::release_mapping() {
    if (file != nullptr) {
        if (file->isMapped()) file->unMap();
        delete file;
        file = nullptr;
    }
    fileMapped = false;
}

void PreviewHex::Impl::show_model() {
    if (component == nullptr) return;
    component->set_model(&model);
    scrollPane->updateScrollDimension();
    update_horizontal_bar();
    component->repaint();
}

// Measures a sample row of 16 bytes. With a monospaced font it stands for every full row: 9 offset
// characters, 2 spaces, 48 for the hex part, 1 space and 16 characters make 76. The real row count
// is passed in because it can widen the offset.
void PreviewHex::Impl::update_horizontal_bar() {
    if (component == nullptr) return;
    const hexViewer::RowPainter& painter = component->row_painter();
    const QString fullRow =
        hexViewer::RowPainter::rowText(QByteArray(16, '\0'), 0, model.size(), 0);
    const int needed = QFontMetrics(component->font()).horizontalAdvance(fullRow) +
                       painter.marginLeft + painter.marginRight + 2;
    const bool show = !model.isEmpty() && needed > component->width();
    if (show == scrollPane->isScrollBarHorizontalVisible()) return;
    // Scroll back first: without the bar, the user could not reach the characters hidden at the
    // left.
    if (!show) scrollPane->scrollToPosH(0);
    scrollPane->showScrollBarHorizontal(show);
}

// Handles Ctrl+End and Ctrl+Home only; other keys are left unconsumed.
void PreviewHex::Impl::on_key(const XVekKeyEvent& key) {
    if ((key.modifiers() & Qt::ControlModifier) == 0 || scrollPane == nullptr) return;
    if (key.isKeyEnd()) {
        scrollPane->scrollToPos(SCROLL_BOTTOM);
        key.setConsumed(true);
    } else if (key.isKeyHome()) {
        scrollPane->scrollToPos(SCROLL_TOP);
        key.setConsumed(true);
    }
}

// Drops the old content before any check, so each early return leaves an empty view instead of the
// previous file. Returns true only once the new mapping is in the model. Until then the mapper
// belongs to this function, and each failure path deletes it.
bool PreviewHex::Impl::open_file(const QString& file_path) {
    if (fileMapped) release_mapping();
    mapped = nullptr;
    model.clear();
    show_message(QString());
    // Whatever follows, a failure shows the empty state.
    if (component != nullptr) {
        scrollPane->updateScrollDimension();
        component->update();
    }
    if (dirExists(file_path)) {
        logDebugF("PreviewHex::Impl::open_file, directory ! [$]", file_path);
        return false;
    }
    if (getFileLength(file_path) == 0) {
        logErrorF("PreviewHex::Impl, file '$' sz == 0", file_path);
        return false;
    }
    // Set before mapping is tried, so file_info() names this file even if the mapping fails.
    path = file_path;
    // Regular files only: a FIFO or device must not block the GUI thread.
    auto* mapper = new XFileMapper(file_path);
    if (!mapper->mapReadOnly()) {
        logErrorF("PreviewHex::Impl, cannot read file '$' ", file_path);
        delete mapper;
        // An empty page would pass for an empty file.
        show_message(Preview::unreadable_message(file_path));
        return false;
    }
    // Taken again from the mapper, because the file can change after getFileLength() looked at it.
    qint64 size = qint64(mapper->length());
    if (size == 0) {
        logErrorF("PreviewHex::Impl, after open, file '$' sz == 0", file_path);
        delete mapper;
        return false;
    }
    // A larger file is still shown, but the model sees only its first maxBytes bytes.
    if (size > PreviewHex::maxBytes) {
        logWarningF(
            "private_PreviewHex::open_file, actuall HexViewer Limit is 2 GB - we cannot show:$",
            formatBytes(double(size)));
        size = PreviewHex::maxBytes;
    }
    const char* bytes = mapper->mem();
    if (bytes == nullptr) {
        delete mapper;
        logErrorF("PreviewHex::Impl, cannot map file '$' ", file_path);
        return false;
    }
    // From here on file owns the mapper, and release_mapping() deletes it.
    file = mapper;
    fileMapped = true;
    mapped = bytes;
    model.set(mapped, quint64(size));
    if (component != nullptr) {
        component->set_model(&model);
        scrollPane->updateScrollDimension();
        // One thirtieth of the size, but at least 20: 3,000 bytes give 100, while 300 bytes would
        // give 10 and get 20.
        scrollPane->set_scroll_page_step_v(
            int(std::min<qint64>(std::max<qint64>(20, size / 30), INT_MAX)));
        // The position left from the previous file may lie beyond the end of this one.
        scrollPane->scrollToPosV(0);
        update_horizontal_bar();
        component->repaint();
    }
    return true;
}

// A null mapped means that nothing is shown. The path is kept, so file_info() still names the last
// file after closing.
void PreviewHex::Impl::close_file() {
    logDebugF("PreviewHex::Impl::close_file");
    if (mapped == nullptr) {
        logDebugF("PreviewHex::Impl::close_file, already closed");
        return;
    }
    // A memory block is never unmapped: only a file mapping is released.
    release_mapping();
    memFile = XMemFile();
    mapped = memFile.mem();
    model.set(mapped, memFile.length());
    show_model();
}

// The address is read from the stored memFile and not from the argument, so it belongs to the
// object this record keeps.
void PreviewHex::Impl::set_mem_file(const XMemFile& block) {
    release_mapping();
    memFile = block;
    mapped = memFile.mem();
    model.set(mapped, memFile.length());
    show_model();
}

// The line height must change before the scroll range is updated, because getRows() divides the
// view height by it.
void PreviewHex::Impl::apply_font_size() {
    if (component == nullptr) return;
    XTools::setFontSize(component, fontSize, false);
    component->row_painter().lineHeight = fontSize + 2;
    scrollPane->updateScrollDimension();
    update_horizontal_bar();
    component->repaint();
}

// Accepts 8 to 64 and ignores other values. Before ini() the size is just stored, and ini() builds
// the font from it.
void PreviewHex::Impl::set_font_size(int size) {
    if (size < 8 || size > 64) {
        logErrorF("private_PreviewHex::set_font_size, szFont:$", size);
        return;
    }
    fontSize = size;
    apply_font_size();
}

// Steps by one and stops at 48 going up, lower than the 64 set_font_size() allows. A size of 60
// can therefore be zoomed out but not in. Returns false when the limit blocks the step.
bool PreviewHex::Impl::zoom(bool in) {
    if (in ? fontSize >= 48 : fontSize <= 8) return false;
    fontSize += in ? 1 : -1;
    apply_font_size();
    return true;
}

// With Ctrl held the wheel zooms; otherwise forward moves one step towards the top.
void PreviewHex::Impl::on_wheel(bool forward) {
    if (XTools::is_modifier_control()) {
        zoom(forward);
        return;
    }
    if (scrollPane != nullptr) scrollPane->scrollRelative(forward ? -1 : 1);
}

void PreviewHex::Impl::on_context_menu() {
    logDebugF("private_PreviewHex::on_context_menu");
    XMenu menu(component);
    *menu.createAction(xt(QStringLiteral("Zoom+")), false, false, true, 200) +=
        [this]() { zoom(true); };
    *menu.createAction(xt(QStringLiteral("Zoom-")), false, false, true, 200) +=
        [this]() { zoom(false); };
    menu.addSeparator();
    *menu.createAction(xt(QStringLiteral("Copy Line")), false, false, true, 200) +=
        [this]() { on_copy_line(); };
    menu.exec_at_mouse_Pos();
}

// Copies the row last painted under the mouse, as it was drawn: scrolled 10 characters to the
// right, the text lacks its first 10. If no row was hovered yet, the clipboard receives an empty
// string.
void PreviewHex::Impl::on_copy_line() {
    const QString line = component != nullptr ? component->row_painter().hoverLine : QString();
    logDebugF("private_PreviewHex::on_copy_line <$>", line);
    XClipboard::setText(line);
}

// ---- PreviewHex ----

PreviewHex::PreviewHex() : impl(new Impl(*this)) { fileExtensions.insert(QStringLiteral("*")); }

PreviewHex::~PreviewHex() {
    if (debug.load()) logDebugF("PreviewHex::~PreviewHex");
    delete impl;
}

// A repeated call returns before the double-click listener is added, so one double click does not
// fire twice.
void PreviewHex::ini() {
    if (impl->initialized) {
        impl->ini();  // logs the second call
        return;
    }
    impl->ini();
    impl->panelListenerIds.push_back(
        impl->panel->listenerMouseDoubleClick +=
        [this](const XMouseEvent&) { listenerPreview.fire(static_cast<const Preview*>(this)); });
}

// The open is counted before the result is known, so failed attempts count too.
bool PreviewHex::open_file(const QFileInfo& file) {
    if (debug.load()) logDebugF("PreviewHex::open_file, <<<$>>>", file.absoluteFilePath());
    count_open();
    return impl->open_file(file.absoluteFilePath());
}

void PreviewHex::close_preview() {
    impl->close_file();
    count_close();
}

bool PreviewHex::set_mem_file(const XMemFile& memory) {
    impl->set_mem_file(memory);
    return true;
}

QWidget* PreviewHex::widget_preview() { return impl->panel; }

QFileInfo PreviewHex::file_info() { return QFileInfo(impl->path); }

QString PreviewHex::name() { return QStringLiteral("Hex"); }

QString PreviewHex::type() { return QStringLiteral("PreviewHex"); }

QString PreviewHex::author() { return QStringLiteral("Trovex developers"); }

QString PreviewHex::toString() { return name() + QStringLiteral(": can handle *"); }

unsigned int PreviewHex::get_category() const { return CATEGORY_HEX; }

// Accepts even a directory, which open_file() then refuses.
bool PreviewHex::can_handle_file(const QFileInfo&) { return true; }

// Once the component exists its row painter holds the colours in use; before that, the stored set
// waits for ini().
HexViewColors PreviewHex::colors() const {
    return impl->component != nullptr ? impl->component->row_painter().colors : impl->colors;
}

void PreviewHex::set_colors(const HexViewColors& colors) {
    impl->colors = colors;
    if (impl->component == nullptr) return;
    impl->component->row_painter().colors = colors;
    impl->component->update();
}

int PreviewHex::font_size() const { return impl->fontSize; }

void PreviewHex::set_font_size(int size) {
    logDebugF("PreviewHex::set_font_size, szFont:$", size);
    impl->set_font_size(size);
}

// The path is not remembered, so a call before ini() has no later effect.
void PreviewHex::set_svg_default_image(const QString& path) {
    if (impl->component == nullptr) {
        logErrorF("LineComponent::set_svg_default_image, cannot load <<<$>>>", path);
        return;
    }
    impl->component->set_svg_default_image(path);
}

}  // namespace vek
