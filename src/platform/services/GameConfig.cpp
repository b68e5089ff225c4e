#include "platform/services/GameConfig.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/services/WebAddress.h"

namespace rl {

namespace {

// Field names come from the player's file: print them tamed.
std::string shown(std::string_view text) {
    return WebAddress::forLog(text);
}

// The JSON reader quotes the text it stopped in ("last read: ..."), which can be part of a secret: cut it.
std::string withoutQuotedText(std::string message) {
    if (const size_t cut = message.find("; last read"); cut != std::string::npos) message.resize(cut);
    return message;
}

bool readWhole(const std::filesystem::path& file, std::string& text, int& error) {
    std::FILE* f = std::fopen(file.c_str(), "rbe");
    if (!f) {
        error = errno;
        return false;
    }
    char buffer[8192];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    error = failed ? errno : 0;
    std::fclose(f);
    return !failed;
}

}  // namespace

GameConfig GameConfig::load(const std::filesystem::path& contentConfig, const std::filesystem::path& userConfig) {
    GameConfig config;
    config.overlayFile(contentConfig, true);
    if (!userConfig.empty()) config.overlayFile(userConfig, false);
    return config;
}

GameConfig GameConfig::loadFor(const std::filesystem::path& contentDir) {
    return load(contentDir / "config.json", userConfigPath());
}

std::filesystem::path GameConfig::userConfigPath() {
    return userConfigPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::filesystem::path GameConfig::userConfigPath(const char* xdgConfigHome, const char* home) {
    // Relative XDG values are to be ignored, as the base-directory rules say.
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        return std::filesystem::path(xdgConfigHome) / "rotorline" / "config.json";
    if (home && home[0] != '\0') return std::filesystem::path(home) / ".config" / "rotorline" / "config.json";
    return {};
}

bool GameConfig::overlayFile(const std::filesystem::path& file, bool required) {
    std::string text;
    int error = 0;
    if (!readWhole(file, text, error)) {
        if (!required && error == ENOENT) {
            Log::debug("config: no user config at " + file.string());
            return false;
        }
        problem(file.string(), std::string("cannot read: ") + std::strerror(error) + "; keeping the defaults");
        return false;
    }
    return overlay(text, file.string());
}

bool GameConfig::overlay(std::string_view text, std::string_view fileLabel) {
    std::string parseError;
    const std::optional<Json> root = Json::parse(text, &parseError);
    if (!root) {
        problem(fileLabel, "not valid JSON: " + withoutQuotedText(parseError) + "; keeping the defaults");
        return false;
    }
    if (!root->isObject()) {
        problem(fileLabel, std::string("expected an object at the top, found ") + Json::describe(root->kind()) +
                               "; keeping the defaults");
        return false;
    }

    // A text field; false (with a message naming it) when it is there with the wrong kind.
    auto readText = [&](const Json& value, const std::string& field, std::string& out) {
        if (!value.isString()) {
            problem(fileLabel, field + ": expected a text, found " + Json::describe(value.kind()));
            return false;
        }
        out = value.asString();
        return true;
    };
    auto address = [&](const Json& value, const std::string& field, std::string& out) {
        std::string candidate;
        if (!readText(value, field, candidate)) return;
        std::string reason;
        if (!WebAddress::isOpenable(candidate, &reason)) {
            problem(fileLabel, field + ": " + reason);
            return;
        }
        out = std::move(candidate);
    };

    for (const auto& [group, body] : root->members()) {
        if (group != "web" && group != "ads") {
            problem(fileLabel, "unknown field \"" + shown(group) + "\"");
            continue;
        }
        if (!body.isObject()) {
            problem(fileLabel, group + ": expected an object, found " + Json::describe(body.kind()));
            continue;
        }
        for (const auto& [key, value] : body.members()) {
            const std::string field = group + "." + shown(key);
            if (group == "web" && key == "termsUrl")
                address(value, field, termsUrl);
            else if (group == "web" && key == "privacyUrl")
                address(value, field, privacyUrl);
            else if (group == "web" && key == "supportUrl")
                address(value, field, supportUrl);
            else if (group == "ads" && key == "sdkKey")
                readText(value, field, adSdkKey);
            else if (group == "ads" && key == "rewardedUnitId")
                readText(value, field, rewardedAdUnitId);
            else if (group == "ads" && key == "fill") {
                std::string fill;
                if (!readText(value, field, fill)) continue;
                if (const std::optional<AdFill> parsed = parseAdFill(fill))
                    adFill = *parsed;
                else
                    problem(fileLabel,
                            field + ": unknown value \"" + shown(fill) + "\" (expected always, never or flaky)");
            } else {
                problem(fileLabel, "unknown field \"" + field + "\"");
            }
        }
    }
    return true;
}

std::string GameConfig::redact(std::string_view secret) {
    return secret.empty() ? "(empty)" : "(set)";
}

std::string GameConfig::redacted() const {
    return "terms " + WebAddress::forLog(termsUrl) + ", privacy " + WebAddress::forLog(privacyUrl) + ", support " +
           WebAddress::forLog(supportUrl) + ", ad SDK key " + redact(adSdkKey) + ", rewarded unit " +
           redact(rewardedAdUnitId) + ", ad fill " + adFillText(adFill);
}

void GameConfig::problem(std::string_view fileLabel, std::string_view what) {
    std::string line(fileLabel);
    line += ": ";
    line += what;
    Log::warning(line);
    problems.push_back(std::move(line));
}

}  // namespace rl
