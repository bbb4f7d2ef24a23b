#include "vek/XMem.h"

#include "vek/inline/Logger_inline.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace vek {

namespace {
std::atomic<unsigned int> blockCounter{0};
}  // namespace

XAtomic<bool> AbstractMemory::atomicFlagDebug(false);

AbstractMemory::~AbstractMemory() = default;

unsigned int XMem::drawNumber() { return blockCounter.fetch_add(1); }

XMem::XMem() : number_(drawNumber()) {
    if (isDebug()) logDebugF("XMem::XMem");
}

XMem::XMem(std::uint64_t size, int fill) {
    resize(size);
    if (size != 0) std::memset(data_, fill >= 0 ? (fill & 0xFF) : 0, size);
    if (isDebug()) logDebugF("XMem::XMem ( sz:$ )", size);
    number_ = drawNumber();
}

XMem::XMem(const XMem& other) : AbstractMemory(), number_(drawNumber()) {
    if (isDebug()) logDebugF("XMem::XMem ( const XMem & mem )");
    resize(other.length_);
    if (other.length_ != 0) std::memcpy(data_, other.data_, other.length_);
}

XMem::XMem(XMem&& other) noexcept
    : AbstractMemory(),
      data_(std::exchange(other.data_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      number_(other.number_) {
    bitFlags() = other.bitFlags().flags();
    other.clearError();
    if (isDebug()) logDebugF("XMem::XMem( MOVE )");
}

XMem& XMem::operator=(const XMem& other) {
    if (isDebug()) logDebugF("XMem::operator= ( const XMem & mem )");
    if (&other == this) return *this;
    number_ = drawNumber();
    resize(other.length_);
    if (other.length_ != 0) std::memcpy(data_, other.data_, other.length_);
    return *this;
}

XMem& XMem::operator=(XMem&& other) noexcept {
    if (isDebug()) logDebugF("XMem::opertor = ( MOVE )");
    if (&other == this) return *this;
    delete[] data_;
    data_ = std::exchange(other.data_, nullptr);
    length_ = std::exchange(other.length_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    number_ = other.number_;
    bitFlags() = other.bitFlags().flags();
    other.clearError();
    return *this;
}

XMem::~XMem() { delete[] data_; }

void XMem::clear() {
    clearError();
    length_ = 0;
}

void XMem::_assign(const XMem& other) {
    if (&other != this) {
        resize(other.length_);
        if (other.length_ != 0) std::memcpy(data_, other.data_, other.length_);
    }
    bitFlags() = other.bitFlags().flags();
    number_ = other.number_;
}

void XMem::resize(std::uint64_t size) {
    if (size > capacity_) {
        char* grown = new char[size];
        if (length_ != 0) std::memcpy(grown, data_, length_);
        std::memset(grown + length_, 0, size - length_);
        delete[] data_;
        data_ = grown;
        capacity_ = size;
    } else if (size > length_) {
        std::memset(data_ + length_, 0, size - length_);
    }
    length_ = size;
}

}  // namespace vek
