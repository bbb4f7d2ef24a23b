#pragma once
// A byte source that hands out its bytes in chunks: files and connected sockets.
#include "vek/BaseExport.h"

namespace vek {

class VEK_BASE_EXPORT AbstractReceiver {
public:
    AbstractReceiver() = default;
    AbstractReceiver(const AbstractReceiver&) {}
    AbstractReceiver(AbstractReceiver&&) noexcept {}
    AbstractReceiver& operator=(const AbstractReceiver&) { return *this; }
    AbstractReceiver& operator=(AbstractReceiver&&) noexcept { return *this; }
    // Sources are owned and deleted through this interface too.
    virtual ~AbstractReceiver();

    // At most length bytes into buffer; the count, or 0 or less when nothing could be read.
    virtual int receive(void* buffer, int length, int option) = 0;
    virtual int closeReceiver() = 0;
};

}  // namespace vek
