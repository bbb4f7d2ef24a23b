#pragma once
// Scope lock of the listener lists. It locks in every thread, the GUI thread included; the
// lists use recursive mutexes so a callback may add, remove or fire on the same thread.
#include "vek/BaseExport.h"

class QMutex;

namespace vek {

class VEK_BASE_EXPORT XMutexLocker {
public:
    explicit XMutexLocker(QMutex* mutex);  // null locks nothing
    ~XMutexLocker();
    XMutexLocker(const XMutexLocker&) = delete;
    XMutexLocker& operator=(const XMutexLocker&) = delete;

private:
    QMutex* mutex_;
};

}  // namespace vek
