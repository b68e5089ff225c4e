#include "platform/services/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/Log.h"

namespace rl {

bool NetworkReachability::anyUsableInterface(const ifaddrs* interfaces) {
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK) || !i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) return true;
    }
    return false;
}

bool NetworkReachability::isReachable() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        const int error = errno;
        static bool reported = false;
        if (!reported) {
            reported = true;
            Log::warning(std::string("network: cannot list the interfaces: ") + std::strerror(error));
        }
        return false;
    }
    const bool reachable = anyUsableInterface(interfaces);
    freeifaddrs(interfaces);
    return reachable;
}

}  // namespace rl
