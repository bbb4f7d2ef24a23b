#include "vek/GuiThread.h"

#include "vek/ExitHandling.h"
#include "vek/KernelEvents.h"

#include <QCoreApplication>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QTimer>

namespace vek {
namespace qt {

namespace {

// Lives in the GUI thread and runs the kernel events posted to it, so hand-overs work under
// any application object.
class KernelEventReceiver : public QObject {
public:
    bool event(QEvent* event) override {
        if (KernelEvents::is_kernel_event(event)) {
            static_cast<KernelEvents*>(event)->deliver();
            return true;
        }
        return QObject::event(event);
    }
};

QObject* receiverIn(QThread* guiThread) {
    // Built once, by whichever thread posts first; never destroyed, so late events at exit
    // find it.
    static QObject* const receiver = [guiThread] {
        auto* r = new KernelEventReceiver;
        r->moveToThread(guiThread);
        return r;
    }();
    return receiver;
}

QMutex& mutexRunner() {
    static QMutex mutex;
    return mutex;
}

}  // namespace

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
    if (!is_Gui_Thread()) {
        post_to_Gui_Thread(new XLambda_GUI_Event(fn));
        return;
    }
    if (delayMs != 0) {
        QTimer::singleShot(int(delayMs), [fn]() { fn(); });
        return;
    }
    fn();
}

void post_to_Gui_Thread(KernelEvents* event) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        // No event loop will ever deliver it: without an application object every caller
        // counts as the GUI thread, so it runs here.
        event->deliver();
        delete event;
        return;
    }
    QMutexLocker lock(&mutexRunner());
    QCoreApplication::postEvent(receiverIn(app->thread()), event, Qt::NormalEventPriority);
}

}  // namespace qt
}  // namespace vek
