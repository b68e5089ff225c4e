#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AdFill.h"

namespace rl {

// The outside services' configuration: content/config.json, then the player's own config file over it.
//
//   {
//     "web": {"termsUrl": "https://...", "privacyUrl": "https://...", "supportUrl": "https://..."},
//     "ads": {"sdkKey": "...", "rewardedUnitId": "...", "fill": "always" | "never" | "flaky"}
//   }
//
// Every field is optional; a file sets what it names. A missing, unreadable or malformed file, a field of the
// wrong kind, an address that is not http(s) or an unknown field is reported in one line naming the file and
// the field, and the value from before is kept, so the built-in defaults below are what remains at worst.
// The SDK key and the unit id are secrets of the build: they never appear in a message or in redacted().
struct GameConfig {
    std::string termsUrl = "https://rotorline.example/terms";
    std::string privacyUrl = "https://rotorline.example/privacy";
    std::string supportUrl = "https://rotorline.example/support";
    std::string adSdkKey = "local-simulated-sdk-key";  // never logged
    std::string rewardedAdUnitId = "rewarded-main";    // never logged
    AdFill adFill = AdFill::Always;                    // --ads overrides it

    // What loading found wrong, one line each; every line was also logged as a warning.
    std::vector<std::string> problems;

    // The content file must exist; a missing user file is normal. An empty user path skips it.
    static GameConfig load(const std::filesystem::path& contentConfig, const std::filesystem::path& userConfig);
    // contentDir/config.json under userConfigPath().
    static GameConfig loadFor(const std::filesystem::path& contentDir);
    // $XDG_CONFIG_HOME/rotorline/config.json (an absolute XDG_CONFIG_HOME only), else
    // $HOME/.config/rotorline/config.json; empty when neither is set.
    static std::filesystem::path userConfigPath();
    static std::filesystem::path userConfigPath(const char* xdgConfigHome, const char* home);

    // Applies one file's text; fileLabel names it in messages. False when the text as a whole was refused.
    bool overlay(std::string_view text, std::string_view fileLabel);

    // One line for the log, secrets shown only as set or empty.
    std::string redacted() const;
    static std::string redact(std::string_view secret);

private:
    void problem(std::string_view fileLabel, std::string_view what);
    bool overlayFile(const std::filesystem::path& file, bool required);
};

}  // namespace rl
