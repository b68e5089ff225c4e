#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <vector>

#include "platform/services/NetworkReachability.h"

using namespace rl;

namespace {

enum class Address { None, Inet, Inet6, Packet };

struct Interface {
    const char* name;
    unsigned flags;
    Address address;
};

// Builds a getifaddrs-style list whose nodes live as long as this object.
class InterfaceList {
public:
    explicit InterfaceList(const std::vector<Interface>& interfaces) : nodes_(interfaces.size()) {
        for (size_t i = 0; i < interfaces.size(); ++i) {
            ifaddrs& node = nodes_[i];
            node = ifaddrs{};
            node.ifa_name = const_cast<char*>(interfaces[i].name);
            node.ifa_flags = interfaces[i].flags;
            node.ifa_next = i + 1 < interfaces.size() ? &nodes_[i + 1] : nullptr;
            switch (interfaces[i].address) {
                case Address::None:
                    node.ifa_addr = nullptr;
                    break;
                case Address::Inet:
                    node.ifa_addr = reinterpret_cast<sockaddr*>(&inet_);
                    break;
                case Address::Inet6:
                    node.ifa_addr = reinterpret_cast<sockaddr*>(&inet6_);
                    break;
                case Address::Packet:
                    node.ifa_addr = &packet_;
                    break;
            }
        }
        inet_.sin_family = AF_INET;
        inet6_.sin6_family = AF_INET6;
        packet_.sa_family = AF_PACKET;
    }
    const ifaddrs* head() const { return nodes_.empty() ? nullptr : &nodes_[0]; }

private:
    std::vector<ifaddrs> nodes_;
    sockaddr_in inet_{};
    sockaddr_in6 inet6_{};
    sockaddr packet_{};
};

}  // namespace

TEST(NetworkReachability, OnlyAnUpNonLoopbackInterfaceWithAnIpAddressCounts) {
    struct Case {
        const char* name;
        std::vector<Interface> interfaces;
        bool reachable;
    };
    const unsigned up = IFF_UP;
    const unsigned loopback = IFF_UP | IFF_LOOPBACK;
    const std::vector<Case> cases = {
        {"no interfaces", {}, false},
        {"loopback only", {{"lo", loopback, Address::Inet}, {"lo", loopback, Address::Inet6}}, false},
        {"ethernet down", {{"lo", loopback, Address::Inet}, {"eth0", 0, Address::Inet}}, false},
        {"up without an address", {{"eth0", up, Address::None}}, false},
        {"up with a link-layer entry only", {{"eth0", up, Address::Packet}}, false},
        {"up with IPv4", {{"lo", loopback, Address::Inet}, {"eth0", up, Address::Inet}}, true},
        {"up with IPv6 after a down one", {{"eth0", 0, Address::Inet}, {"wlan0", up, Address::Inet6}}, true},
    };
    for (const Case& c : cases) {
        InterfaceList list(c.interfaces);
        EXPECT_EQ(NetworkReachability::anyUsableInterface(list.head()), c.reachable) << c.name;
    }
}
