// "preview.ascii", "preview.hex" and "preview.stats": the text, hex and statistics previews
// alone in a test window.
#include "PreviewContexts.h"

#include "gui/panPreview/Stats.h"

#include "vek/FileTools.h"
#include "vek/XMemFile.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/PreviewHex.h"
#include "vek/plind/TestGuiContext.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XMainPanel.h"

#include <QFileInfo>

#include <cstdint>
#include <utility>

namespace testTrovex {

namespace {

// Shows one file preview alone in a test window, for three contexts that can be started by name.
// Each builder checks the command line and the file first, then creates the window, the preview
// and a button row, and hands them back together in a PreviewWindow. A failure travels the same
// way, as a result code with an empty window pointer. The runner shows the window and enters the
// event loop, or passes the code on, and the objects at the end tie each context name to such a
// run.
const QString kFile = QStringLiteral("file");
const QString kFileExample = QStringLiteral("--file /tmp/bla.txt");

// Keys checked and the file there: the path; else the result in code.
QString checkedFile(vek::KernelGUI& kernel, const QString& keys, const QString& example,
                    int& code) {
    kernel.addMustHaveKeys(keys);
    if (!kernel.checkKeys()) {
        // The callers test code and not the returned path, so the empty string only fills the
        // return value.
        code = kernel.showExample(example, QString());
        return QString();
    }
    const QString path = kernel.getStringExt(kFile, QString());
    if (!vek::fileExists(path)) {
        vek::logErrorF("file '$' does not exist", path);
        code = 4;
        return QString();
    }
    code = 0;
    return path;
}

// Adds the preview's widget, growable, and below it the row that ends with "&end".
vek::XPanel* addPreviewAndRow(PreviewWindow& built) {
    // Needs both pointers in built to be set already, and the preview to have had its ini call, as
    // each builder here does.
    vek::XMainPanel* content = built.window->createContentPanel(true);
    content->add(built.preview->widget_preview(), true);
    return content->createPanelHorizontal(false);
}

void endRow(vek::XPanel* row, vek::XTestWindow* window) {
    row->createSpacer();
    // The raw pointer stays good when the PreviewWindow is moved on to its caller: moving a
    // unique_ptr leaves the window at its address.
    row->createButton(QStringLiteral("&end"), QString())->listenerClicked = [window]() {
        window->close();
    };
    window->setBounds(50, 50, 600, 400);
}

}  // namespace

PreviewWindow buildPreviewAscii(vek::KernelGUI& kernel) {
    PreviewWindow built;
    const QString path = checkedFile(kernel, kFile, kFileExample, built.code);
    if (built.code != 0) return built;
    built.window = std::make_unique<vek::XTestWindow>(kernel);
    // The typed pointer is kept beside the owning one because set_ruler is called on PreviewAscii,
    // while built.preview is only a pointer to the base type.
    auto* ascii = new vek::PreviewAscii();
    built.preview.reset(ascii);
    ascii->ini();
    ascii->open_file(QFileInfo(path));
    vek::XPanel* row = addPreviewAndRow(built);
    row->createCheckBox(QStringLiteral("Ruler"), false, QString())->listenerChecked =
        [ascii](bool on) { ascii->set_ruler(on); };
    endRow(row, built.window.get());
    return built;
}

PreviewWindow buildPreviewHex(vek::KernelGUI& kernel) {
    PreviewWindow built;
    const QString path =
        checkedFile(kernel, QStringLiteral("file,flagMemory"),
                    QStringLiteral("--file /tmp/bla.txt --flagMemory TRUE"), built.code);
    if (built.code != 0) return built;
    const bool fromMemory = kernel.isBool(QStringLiteral("flagMemory"), false);
    // The whole file is read before any window exists, so a failed read ends without one.
    std::unique_ptr<vek::XMemFile> memory;
    // Stays null for a direct load, so the later test of this pointer repeats the choice made by
    // flagMemory.
    if (fromMemory) {
        vek::logTestF("load indirectly via XMem");
        memory = std::make_unique<vek::XMemFile>(std::uint64_t{0});
        const bool loaded = memory->loadFromFile(path, 0);
        // A load that reports success but leaves nothing in memory counts as failed too: code 1
        // and no window. The direct way below has no such test.
        if (!loaded || memory->isEmpty() || !memory->isOK()) {
            vek::logErrorF("cannot load mem '$'", path);
            built.code = 1;
            return built;
        }
    }
    built.window = std::make_unique<vek::XTestWindow>(nullptr, Qt::WindowFlags());
    built.window->setTestingStandard(kernel, true, QString(), true, QString());
    auto* hex = new vek::PreviewHex();
    built.preview.reset(hex);
    hex->ini();
    if (memory) {
        vek::logTestF("mem:$", 1);
        hex->set_mem_file(*memory);
        memory.reset();
    } else {
        vek::logTestF("load directly via file");
        hex->open_file(QFileInfo(path));
    }
    endRow(addPreviewAndRow(built), built.window.get());
    return built;
}

PreviewWindow buildPreviewStats(vek::KernelGUI& kernel) {
    PreviewWindow built;
    const QString path = checkedFile(kernel, kFile, kFileExample, built.code);
    if (built.code != 0) return built;
    built.window = std::make_unique<vek::XTestWindow>(kernel);
    // Only calls of the base interface follow, so no typed pointer is needed here.
    built.preview = std::make_unique<trovex::Stats>();
    built.preview->ini();
    built.preview->open_file(QFileInfo(path));
    endRow(addPreviewAndRow(built), built.window.get());
    return built;
}

// Taking built by value keeps window and preview alive until execute has returned, which the
// handlers with their raw pointers depend on.
int runPreviewWindow(vek::KernelGUI& kernel, PreviewWindow built) {
    if (!built.window) return built.code;
    built.window->show();
    return kernel.execute();
}

namespace {

int previewAscii(vek::KernelGUI& kernel) {
    return runPreviewWindow(kernel, buildPreviewAscii(kernel));
}
int previewHex(vek::KernelGUI& kernel) { return runPreviewWindow(kernel, buildPreviewHex(kernel)); }
int previewStats(vek::KernelGUI& kernel) {
    return runPreviewWindow(kernel, buildPreviewStats(kernel));
}

// Constructing these namespace-scope objects does the registering, so nothing calls the three
// functions above by name.
vek::TestGuiContextAdder registerAscii(&previewAscii, QStringLiteral("preview.ascii"), QString());
vek::TestGuiContextAdder registerHex(&previewHex, QStringLiteral("preview.hex"), QString());
vek::TestGuiContextAdder registerStats(&previewStats, QStringLiteral("preview.stats"), QString());

}  // namespace

}  // namespace testTrovex
