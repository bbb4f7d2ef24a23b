#include "vek/plind/AppenderGui.h"

#include "vek/ExitHandling.h"
#include "vek/GuiThread.h"
#include "vek/LogMessage.h"
#include "vek/plind/RendererModelLogMessages.h"

#include <QString>

#include <memory>
#include <vector>

namespace vek {

XAtomic<bool> AppenderGui::atomicFlagReady{false};

namespace {
std::atomic<unsigned long long> handOvers{0};
}

unsigned long long AppenderGui::handOversPosted() { return handOvers.load(); }

namespace {

// Messages that arrived before any log window; touched only on the logger's thread. They
// are copies, so they never depend on the logger keeping its own messages alive.
std::vector<std::unique_ptr<LogMessage>>& preViewBuffer() {
    static std::vector<std::unique_ptr<LogMessage>> buffer;
    return buffer;
}

}  // namespace

AppenderGui::AppenderGui() : Appender(QStringLiteral("gui")) {}

void AppenderGui::append(LogMessage* message) {
    if (message == nullptr)
        nullPointerHandling("plind/src/tools/log/AppenderGui", 47,
                            QStringLiteral("logMsg == NULL"));

    auto& buffer = preViewBuffer();
    if (gui.getView() == nullptr) {
        if (int(buffer.size()) < PRE_VIEW_CAPACITY) buffer.emplace_back(message->createCopy());
        return;
    }
    if (!buffer.empty()) {
        for (auto& early : buffer) gui.append(early.release());
        buffer.clear();
    }
    const int before = gui.countFiltered();
    gui.append(message->createCopy());
    if (!atomicFlagReady || gui.isPaused()) return;
    if (gui.countFiltered() == before) return;
    // One repaint at a time: a flood posts the next only after the last one ran. The view is
    // looked up when the repaint runs, in the GUI thread, where a destroyed view has already
    // cleared it.
    if (repaintPending.exchange(true)) return;
    ++handOvers;
    qt::run_in_Gui_Thread(
        [this]() {
            repaintPending = false;
            if (RendererModelLogMessages* view = gui.getView()) view->repaintView();
        },
        0);
}

Appender* createAppenderGui() {
    static AppenderGui* appender = new AppenderGui();
    return appender;
}

}  // namespace vek
