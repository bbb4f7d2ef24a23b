#pragma once
// Events that carry work into the GUI thread: 9000 carries data, 9100 a function.
#include "vek/BaseExport.h"

#include <QEvent>

#include <atomic>
#include <functional>

namespace vek {

struct VEK_BASE_EXPORT KernelEvents : public QEvent {
    static constexpr int EV_TYPE_GENERIC = 9000;
    static constexpr int EV_TYPE_LAMBDA = 9100;

    explicit KernelEvents(QEvent::Type type);
    KernelEvents(const KernelEvents& other);
    KernelEvents& operator=(const KernelEvents& other);
    ~KernelEvents() override;

    virtual void runMethod() = 0;

    // Runs runMethod the first time only: an event may pass both the kernel's event hook
    // and the receiver that delivers it.
    void deliver();

    static bool is_kernel_event(const QEvent* event);
    static bool is_event_Generic(const QEvent* event);
    static bool is_event_lambda(const QEvent* event);
    static void setDebug(bool on);
    static bool isDebug();

    static std::atomic<bool> atomicFlagDebug;

protected:
    // First step of every event's destructor. An event posted and never delivered is deleted by
    // the toolkit in the GUI thread, past the mark a delivery makes: this marks the hand-over.
    void received() const;

private:
    bool delivered_ = false;
};

struct VEK_BASE_EXPORT XLambda_GUI_Event : public KernelEvents {
    explicit XLambda_GUI_Event(std::function<void()> function);
    XLambda_GUI_Event(const XLambda_GUI_Event& other);
    XLambda_GUI_Event& operator=(const XLambda_GUI_Event& other);
    ~XLambda_GUI_Event() override;

    void runMethod() override;

    std::function<void()> functionGUI;
    unsigned long long msWait = 0;
};

// Carries a payload, moved in, to a function that receives it in the GUI thread.
template <typename T>
struct VekKernelEvent : public KernelEvents {
    VekKernelEvent(T&& payload, std::function<void(T&&)> function);
    ~VekKernelEvent() override;

    void runMethod() override;

    T data;
    std::function<void(T&&)> fuData;
};

}  // namespace vek

#include "vek/inline/KernelEvents_inline.h"
