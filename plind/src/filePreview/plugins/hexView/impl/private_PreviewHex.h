#pragma once
// The hex preview's widgets and state.
#include "vek/XMemFile.h"
#include "vek/plind/PreviewHex.h"
#include "vek/plind/hexViewer/MemMapModel.h"

#include <QLabel>
#include <QPointer>
#include <QString>

#include <vector>

namespace vek {

class XFileMapper;
class XPanel;
class XScrollPane;
class XVekKeyEvent;

namespace hexViewer {
class LineComponent;
}

class PreviewHex::Impl {
public:
    explicit Impl(PreviewHex& owner);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void ini();
    // Whether something is shown.
    bool open_file(const QString& file);
    void close_file();
    void set_mem_file(const XMemFile& block);
    void set_font_size(int size);
    // One step; false when the size is at its limit (48 up, 8 down).
    bool zoom(bool in);
    void on_wheel(bool forward);
    void on_context_menu();
    void on_copy_line();
    bool is_file_mapped() const { return fileMapped; }

    PreviewHex& preview;
    XPanel* panel = nullptr;
    const char* mapped = nullptr;
    XFileMapper* file = nullptr;
    // A file is mapped (a memory block never is).
    bool fileMapped = false;
    bool initialized = false;
    QString path;
    int fontSize = 16;
    bool gridLines = true;
    hexViewer::LineComponent* component = nullptr;
    XScrollPane* scrollPane = nullptr;
    // Says why a file is not shown (it cannot be read); hidden otherwise.
    QLabel* message = nullptr;
    hexViewer::MemMapModel model;
    XMemFile memFile;
    HexViewColors colors;  // until the component exists
    // The panel outlives the preview when a container took it over.
    QPointer<XPanel> panelGuard;
    std::vector<unsigned int> panelListenerIds;

private:
    void release_mapping();
    void show_message(const QString& text);
    void show_model();
    void apply_font_size();
    void update_horizontal_bar();
    void on_key(const XVekKeyEvent& key);
};

}  // namespace vek
