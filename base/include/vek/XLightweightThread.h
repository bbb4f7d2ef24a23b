#pragma once
// Pool task: runs runCustom() on a pool thread and can tell listeners in the GUI thread that
// it started and finished.
#include "vek/AbstractThread.h"
#include "vek/BaseExport.h"
#include "vek/XEventListener.h"

#include <QRunnable>

#include <atomic>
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

    // FINISHED is set inside the run, before its listeners: the pool thread still uses the task
    // after it. Only once every run handed to a pool by XThreadPool has left the task may it be
    // freed or started again. Waits up to ms milliseconds (-1: for ever); true when none is in.
    bool wait_left(int ms) const;
    bool is_left() const { return _pendingRuns.load() == 0; }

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
    friend class XThreadPool;
    void run() override;

    struct Guard;
    unsigned int _idListener = 0;
    // Shared with the firings posted to the GUI thread; cleared when the task goes away.
    std::shared_ptr<Guard> _guard;
    // Runs handed to a pool and not yet left; a run started by a direct call counts nothing.
    std::atomic<int> _pendingRuns{0};
};

}  // namespace vek
