#include "platform/content/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace rl {

namespace fs = std::filesystem;

Resources::Resources(std::string contentRoot) : root_(std::move(contentRoot)) {}

Resources& Resources::shared() {
    static Resources resources;
    return resources;
}

std::string Resources::defaultContentRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path dir = exe.parent_path();
        for (const fs::path& candidate :
             {dir / "content", dir.parent_path() / "content", dir.parent_path() / "share" / "rotorline" / "content"})
            if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
    }
#ifdef ROTORLINE_SOURCE_DIR
    return std::string(ROTORLINE_SOURCE_DIR) + "/content";
#else
    return "content";
#endif
}

void Resources::setContentRoot(std::string dir) {
    root_ = std::move(dir);
    clearCache();
}

std::string Resources::checkPath(std::string_view path) {
    const std::string quoted = Json(path).dump();  // escaped, so odd bytes never reach a log line raw
    if (path.empty()) return "empty resource path";
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return "bad resource path " + quoted + ": control characters are not allowed";
        if (c == '\\') return "bad resource path " + quoted + ": parts are separated by '/', not '\\'";
    }
    if (path.front() == '/') return "bad resource path " + quoted + ": must be relative to the content root";
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty()) return "bad resource path " + quoted + ": empty part";
        if (part == "." || part == "..")
            return "bad resource path " + quoted + ": \"" + std::string(part) + "\" parts are not allowed";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

std::string Resources::filePath(std::string_view resourcePath) const {
    return root_ + "/" + std::string(resourcePath) + ".json";
}

Resources::Loaded Resources::load(std::string_view resourcePath) {
    if (std::string problem = checkPath(resourcePath); !problem.empty()) return {nullptr, problem};
    std::string key(resourcePath);
    if (auto it = cache_.find(key); it != cache_.end()) return {it->second, {}};

    const std::string file = filePath(resourcePath);
    const std::string shown = key + ".json";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        std::string hint = key.ends_with(".json") ? " (resource paths leave out \".json\")" : "";
        return {nullptr, "no content file " + Json(shown).dump() + hint};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return {nullptr, "cannot read content file " + Json(shown).dump()};
    std::ostringstream text;
    text << in.rdbuf();

    std::string error;
    std::optional<Json> parsed = Json::parse(text.str(), &error);
    if (!parsed) return {nullptr, error, true};
    auto json = std::make_shared<const Json>(std::move(*parsed));
    cache_.emplace(std::move(key), json);
    return {json, {}};
}

void Resources::clearCache() {
    cache_.clear();
    ++generation_;
}

}  // namespace rl
