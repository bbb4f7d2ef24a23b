#pragma once
// Pool task: runs runCustom() on a pool thread and can tell listeners in the GUI thread that
// it started and finished.
#include "vek/AbstractThread.h"
#include "vek/BaseExport.h"
#include "vek/XEventListener.h"

#include <QRunnable>

#include <functional>
#include <memory>

namespace vek {

class VEK_BASE_EXPORT XLightweightThread : public QRunnable, public AbstractThread {
public:
    XLightweightThread();
    // Takes the listeners over; the new task starts with state 0 and auto-delete on.
    XLightweightThread(XLightweightThread&& other);
    XLightweightThread& operator=(XLightweightThread&& other);
    XLightweightThread(const XLightweightThread&) = delete;
    XLightweightThread& operator=(const XLightweightThread&) = delete;
    ~XLightweightThread() override;

    // Clears FINISHED and RUNNING so that a finished task can be started again.
    virtual void reuse();

    // true: one change callback on the state word posts the started and finished firings to
    // the GUI thread; false: removes that callback.
    void prepareListener(bool on);
    // Only with this on does the state word call its change callbacks.
    void enableListener(bool on);

    QString toString() const override;

    XEventListener<std::function<void()>> listenerStarted;
    XEventListener<std::function<void()>> listenerFinished;

protected:
    virtual void runCustom();

private:
    void run() override;

    struct Guard;
    unsigned int _idListener = 0;
    // Shared with the firings posted to the GUI thread; cleared when the task goes away.
    std::shared_ptr<Guard> _guard;
};

}  // namespace vek
