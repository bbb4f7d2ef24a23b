/*
 * Holds the progress of one parse and reports it to listeners on the GUI thread. The fields are
 * atomics, so the parsing thread can write them while another thread reads progress or sets
 * cancel. notifyListeners posts a call that reaches the record through a shared Handle, and the
 * destructor clears that Handle under its mutex.
 */
#include "vek/XNode_Parse_Control.h"

#include "vek/FormatHelpers.h"
#include "vek/GuiThread.h"
#include "vek/XStringStream.h"

#include <QMutex>
#include <QMutexLocker>

namespace vek {

// What a posted notification holds: a weak reference to this, so a record destroyed before
// the GUI thread gets to the call is skipped instead of touched.
struct XNode_Parse_Control::Handle {
    explicit Handle(XNode_Parse_Control* r) : record(r) {}
    // Recursive, so a listener that destroys the record inside fire can lock it again on the same
    // thread.
    QMutex mutex{QMutex::Recursive};
    XNode_Parse_Control* record;
};

XNode_Parse_Control::XNode_Parse_Control() : handle_(std::make_shared<Handle>(this)) {}

XNode_Parse_Control::XNode_Parse_Control(XNode_Parse_Control&& other)
    : cancel(other.cancel.load()),
      percent(other.percent.load()),
      startTime(other.startTime.load()),
      lastTime(other.lastTime.load()),
      processed(other.processed.load()),
      total(other.total.load()),
      result(other.result.load()),
      listeners(std::move(other.listeners)),
      handle_(std::make_shared<Handle>(this)) {
    listeners.enable(other.listeners.isEnabled());
}

XNode_Parse_Control& XNode_Parse_Control::operator=(XNode_Parse_Control&& other) {
    if (&other == this) return *this;
    cancel.store(other.cancel.load());
    percent.store(other.percent.load());
    startTime.store(other.startTime.load());
    lastTime.store(other.lastTime.load());
    processed.store(other.processed.load());
    total.store(other.total.load());
    result.store(other.result.load());
    listeners.exchange(other.listeners);
    listeners.enable(other.listeners.isEnabled());
    return *this;
}

XNode_Parse_Control::~XNode_Parse_Control() {
    // Waits for a notification running on another thread, then makes later ones find null.
    QMutexLocker lock(&handle_->mutex);
    handle_->record = nullptr;
}

void XNode_Parse_Control::reset() {
    cancel.store(false);
    percent.store(0);
    startTime.store(0);
    lastTime.store(0);
    result.store(nullptr);
}

// Cancellation is tested first, so a cancelled parse is reported as such even at 100 percent.
QString XNode_Parse_Control::toString() const {
    const QString bytes = formatBytes(double(processed.load()));
    const QString time = formatMicrosecond_as_Sec(time_consumption());
    if (cancel.load()) {
        return xprintF("XNode parsing Cancelled! Bytes proceed:$, at: $ %, time consumption:$",
                       bytes, percent.load(), time);
    }
    if (percent.load() == 100) {
        return xprintF("XNode parsing DONE! bytes:$, time consumption $ sec", bytes, time);
    }
    return xprintF("XNode still parsing...  Bytes proceed:$, at $ % ,time consumption:$", bytes,
                   percent.load(), time);
}

void XNode_Parse_Control::notifyListeners() {
    if (listeners.isEmpty()) return;
    const std::weak_ptr<Handle> weak = handle_;
    qt::run_in_Gui_Thread(
        [weak]() {
            const std::shared_ptr<Handle> handle = weak.lock();
            if (!handle) return;
            QMutexLocker lock(&handle->mutex);
            // The mutex stays locked while the listeners run, which keeps the record alive against
            // a destructor on another thread. They see its values at this moment, not those at
            // posting time.
            if (handle->record != nullptr) handle->record->listeners.fire(*handle->record);
        },
        0);
}

}  // namespace vek
