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
    // The log line depends on the secrets only through whether they are set.
    rl::GameConfig other = config;
    if (!other.adSdkKey.empty()) other.adSdkKey = "other key";
    if (!other.rewardedAdUnitId.empty()) other.rewardedAdUnitId = "other unit";
    rl::fuzz::require(other.redacted() == config.redacted(), "secrets stay out of the log");
    return 0;
}
