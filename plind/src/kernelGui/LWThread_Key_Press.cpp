/*
 * push() queues a value and starts the pool task only if none is pending; runCustom() sleeps, then
 * hands one firing to the GUI thread and empties the queue, holding the mutex for all but the
 * sleep.
 */
#include "LWThread_Key_Press.h"

#include "vek/VekTime.h"
#include "vek/XThreadPool.h"
#include "vek/plind/XTools.h"

namespace vek {

void LWThread_Key_Press::attach(Listener* list, QObject* owner) {
    QMutexLocker lock(&mutex_);
    list_ = list;
    owner_ = owner;
}

void LWThread_Key_Press::detach() {
    QMutexLocker lock(&mutex_);
    list_ = nullptr;
    owner_.clear();
    queue_.clear();
}

void LWThread_Key_Press::push(unsigned int modifiers) {
    // Queue and start under one lock: a burst that is just ending cannot drop this value.
    QMutexLocker lock(&mutex_);
    queue_.append(modifiers);
    if (running_.exchange(true)) return;
    reuse();
    XThreadPool::start_global(this, false);
}

void LWThread_Key_Press::runCustom() {
    xSleep(10);
    QMutexLocker lock(&mutex_);
    if (!queue_.isEmpty() && list_ != nullptr) {
        Listener* list = list_;
        QPointer<QObject> owner = owner_;
        XTools::run_in_gui_thread(
            [list, owner] {
                if (owner) list->fire();
            },
            0);
    }
    queue_.clear();
    // Cleared under the mutex, so the next push() finds it false and starts a new run.
    running_ = false;
}

}  // namespace vek
