#include "vek/plind/AppenderGui.h"

#include "vek/ExitHandling.h"
#include "vek/LogMessage.h"

#include <QString>

#include <memory>
#include <vector>

namespace vek {

XAtomic<bool> AppenderGui::atomicFlagReady{false};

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
        nullPointerHandling("plind/src/tools/log/AppenderGui", 47, QStringLiteral("logMsg == NULL"));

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
    // A new row is shown: the row view's repaint is asked for here once the log window
    // provides it.
}

Appender* createAppenderGui() {
    static AppenderGui* appender = new AppenderGui();
    return appender;
}

}  // namespace vek
