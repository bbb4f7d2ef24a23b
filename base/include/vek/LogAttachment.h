/*
 * Holds one XMemFile by value, so the block lives exactly as long as the attachment, and copying,
 * moving and destruction follow that type's own rules.
 */
#pragma once
// A memory block shown with a log message.
#include "vek/BaseExport.h"
#include "vek/XMemFile.h"

#include <cstdint>

namespace vek {

class VEK_BASE_EXPORT LogAttachment {
public:
    LogAttachment() = default;
    explicit LogAttachment(const XMemFile& memory) : memory_(memory) {}
    explicit LogAttachment(XMemFile&& memory) : memory_(std::move(memory)) {}
    LogAttachment(const LogAttachment&) = default;
    LogAttachment(LogAttachment&&) = default;
    LogAttachment& operator=(const LogAttachment&) = default;
    LogAttachment& operator=(LogAttachment&&) = default;
    ~LogAttachment() = default;

    std::uint64_t getSize() const { return memory_.size(); }
    const XMemFile& memory() const { return memory_; }
    // Refers to the held block itself, so a resize through it shows in the next getSize.
    XMemFile& memory() { return memory_; }

private:
    XMemFile memory_;
};

}  // namespace vek
