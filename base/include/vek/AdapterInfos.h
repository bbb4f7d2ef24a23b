#pragma once
// The machine's IPv4 addresses.
#include "vek/BaseExport.h"

#include <QString>

#include <vector>

namespace vek {

class VEK_BASE_EXPORT AdapterInfos {
public:
    // Fills addresses (emptied first) in the order found, without "0.0.0.0"; "127.0.0.1" is
    // always among them. Returns the number of addresses, or -1 when the system cannot be
    // asked (then addresses stays empty).
    int enumAdapters();
    void show(unsigned int indent) const;

    std::vector<QString> addresses;
};

}  // namespace vek
