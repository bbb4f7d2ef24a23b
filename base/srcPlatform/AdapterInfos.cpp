/*
 * Collects the machine's IPv4 addresses as text and logs them. enumAdapters rebuilds the list from
 * the system's interfaces and returns its size; show prints whatever the last call left.
 */
#include "vek/AdapterInfos.h"

#include "vek/inline/Logger_inline.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>

namespace vek {

int AdapterInfos::enumAdapters() {
    addresses.clear();
    ifaddrs* list = nullptr;
    // The list was cleared first, so a failure leaves it empty, without even the loopback entry.
    if (::getifaddrs(&list) != 0) return -1;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so that is tested before the
        // family.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof(text)) == nullptr) continue;
        const QString address = QString::fromLatin1(text);
        if (address == QLatin1String("0.0.0.0")) continue;
        addresses.push_back(address);
    }
    ::freeifaddrs(list);
    const QString loopback = QStringLiteral("127.0.0.1");
    if (std::find(addresses.begin(), addresses.end(), loopback) == addresses.end()) {
        addresses.push_back(loopback);
    }
    return int(addresses.size());
}

void AdapterInfos::show(unsigned int indent) const {
    logDebugF(indent, "adapters:$", addresses.size());
    for (const QString& address : addresses) logDebugF(indent + 4, "adapter $", address);
}

}  // namespace vek
