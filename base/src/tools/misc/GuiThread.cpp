#include "vek/GuiThread.h"

#include "vek/ExitHandling.h"
#include "vek/Kernel.h"

#include <QCoreApplication>
#include <QThread>

namespace vek {
namespace qt {

bool is_Gui_Thread() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return true;
    QThread* thMain = app->thread();
    if (thMain == nullptr) nullPointerHandling("tools/misc", 67, QStringLiteral("thMain == NULL"));
    QThread* thCurrent = QThread::currentThread();
    if (thCurrent == nullptr) {
        nullPointerHandling("tools/misc", 70, QStringLiteral("thCurrent == NULL"));
    }
    return thMain == thCurrent;
}

void run_in_Gui_Thread(std::function<void()> fn, unsigned int delayMs) {
    Kernel::runInGui(std::move(fn), delayMs);
}

}  // namespace qt
}  // namespace vek
