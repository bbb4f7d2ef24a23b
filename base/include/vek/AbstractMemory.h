#pragma once
// One contiguous run of bytes, whoever owns them, with an error word.
#include "vek/BaseExport.h"
#include "vek/XAtomic.h"
#include "vek/XError.h"

#include <cstdint>

namespace vek {

class VEK_BASE_EXPORT AbstractMemory : public XError {
public:
    AbstractMemory() = default;
    AbstractMemory(const AbstractMemory& other) = default;
    AbstractMemory& operator=(const AbstractMemory& other) = default;
    ~AbstractMemory() override;

    virtual const char* mem() const = 0;
    virtual char* mem() = 0;
    virtual std::uint64_t length() const = 0;

    bool isValid() const { return mem() != nullptr; }

    // Debug switch of the memory classes: their trace lines are written only while it is on.
    static XAtomic<bool> atomicFlagDebug;
    static bool isDebug() { return atomicFlagDebug.get(); }
    static void setDebug(bool on) { atomicFlagDebug.set(on); }
};

}  // namespace vek
