#pragma once
// Pool task that turns a burst of key events into one firing of a kernel list: the first
// event starts it, it waits 10 ms, then fires the list once in the GUI thread.
#include "vek/XEventListener.h"
#include "vek/XLightweightThread.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>

namespace vek {

class LWThread_Key_Press : public XLightweightThread {
public:
    using Listener = XEventListener<std::function<void()>>;

    // The list to fire and its owner; a firing after the owner is gone does nothing.
    void attach(Listener* list, QObject* owner);
    void detach();
    // Queues the modifiers and starts the task unless a burst is already pending.
    void push(unsigned int modifiers);
    bool isRunning() const { return running_.load(); }

protected:
    void runCustom() override;

private:
    QMutex mutex_;
    QVector<unsigned int> queue_;
    Listener* list_ = nullptr;
    QPointer<QObject> owner_;
    std::atomic<bool> running_{false};
};

}  // namespace vek
