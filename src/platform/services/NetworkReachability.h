#pragma once

struct ifaddrs;

namespace rl {

// Whether the machine has any way out: some interface other than loopback is up and has an IPv4 or IPv6
// address. It says nothing about whether a given server answers (the analytics "internet" flag needs no more).
class NetworkReachability {
public:
    static bool isReachable();
    // The decision on an interface list as getifaddrs gives it (tests build their own lists).
    static bool anyUsableInterface(const ifaddrs* interfaces);
};

}  // namespace rl
