// The config reader: any text over the built-in defaults keeps a usable config (web addresses stay http(s)),
// and the log line never shows the secrets.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/services/GameConfig.h"

namespace {

// Schemes are case-insensitive: "HTTPS://" is a web address too.
bool isWebAddress(std::string url) {
    for (char& c : url)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rl::fuzz::quietLog();
    rl::GameConfig config;
    config.overlay(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz/config.json");
    rl::fuzz::require(
        isWebAddress(config.termsUrl) && isWebAddress(config.privacyUrl) && isWebAddress(config.supportUrl),
        "web addresses stay http(s)");
    // A secret may show only where the same text is also an address the line prints in the open.
    const std::string line = config.redacted();
    for (const std::string* secret : {&config.adSdkKey, &config.rewardedAdUnitId}) {
        if (secret->size() < 8) continue;
        const bool alsoAnAddress = config.termsUrl.find(*secret) != std::string::npos ||
                                   config.privacyUrl.find(*secret) != std::string::npos ||
                                   config.supportUrl.find(*secret) != std::string::npos;
        if (!alsoAnAddress) rl::fuzz::require(line.find(*secret) == std::string::npos, "secrets stay out of the log");
    }
    return 0;
}
