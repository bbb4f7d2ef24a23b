/*
 * Holds a QMutex from construction to destruction; with a null mutex nothing is locked.
 */
#include "vek/XMutexLocker.h"

#include <QMutex>

namespace vek {

XMutexLocker::XMutexLocker(QMutex* mutex) : mutex_(mutex) {
    if (mutex_ != nullptr) mutex_->lock();
}

XMutexLocker::~XMutexLocker() {
    if (mutex_ != nullptr) mutex_->unlock();
}

}  // namespace vek
