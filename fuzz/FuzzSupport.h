#pragma once
// Shared by the fuzz targets: quiet logging and a check that aborts (so libFuzzer keeps the input) when a
// property that must hold does not.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/Log.h"

namespace rl::fuzz {

inline void quietLog() {
    static const bool once = [] {
        Log::setSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)once;
}

inline void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz: property broken: %s\n", what);
    std::abort();
}

}  // namespace rl::fuzz
