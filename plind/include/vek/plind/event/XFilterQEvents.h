#pragma once
// The event-debug settings: flags, white or black list and the event types; stored in the
// configuration node "QEventsDebug" as one base64 attribute.
#include "vek/plind/PlindExport.h"

#include <atomic>
#include <unordered_set>

namespace vek {

class XNode;

struct VEK_PLIND_EXPORT XFilterQEvents {
    XFilterQEvents() = default;
    XFilterQEvents(const XFilterQEvents& other);
    XFilterQEvents(XFilterQEvents&& other) noexcept;
    XFilterQEvents& operator=(const XFilterQEvents& other);
    XFilterQEvents& operator=(XFilterQEvents&& other) noexcept;

    // Bit value 2: print events; 4 with 2: with the receiver's hierarchy.
    std::atomic<int> debugOutput{0};
    // True: TypeQEvents is a white list; false: a black list.
    std::atomic<bool> flagWhiteList{true};
    std::unordered_set<int> TypeQEvents;

    bool isEnabled() const { return debugOutput.load() > 0; }
    bool isDebug() const { return (debugOutput.load() & 2) != 0; }
    bool isTreeConsole() const { return (debugOutput.load() & 4) != 0; }

    // A node without "base64", or one whose text does not decode, leaves the record as it is.
    void fromNode(XNode* node);
    void toNode(XNode* node) const;
};

}  // namespace vek
