#include "platform/graphics/ModelLibrary.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/graphics/GltfModelLoader.h"
#include "platform/json/Json.h"

namespace rl {

namespace {
// Far above any model the game ships; keeps a stray huge file from being read into memory whole.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
}  // namespace

ModelLibrary& ModelLibrary::shared() {
    static ModelLibrary library;
    return library;
}

ModelLibrary::Loaded ModelLibrary::load(std::string_view resourcePath, const std::string& contentRoot) {
    if (std::string problem = Resources::checkPath(resourcePath); !problem.empty()) return {nullptr, problem};
    const std::string root = contentRoot.empty() ? Resources::shared().contentRoot() : contentRoot;
    const std::string key = root + '\n' + std::string(resourcePath);
    if (auto it = cache_.find(key); it != cache_.end()) return {it->second, {}};

    const std::string shown = Json(std::string(resourcePath) + ".glb").dump();
    const std::string file = root + "/" + std::string(resourcePath) + ".glb";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {nullptr, "no model file " + shown};
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) return {nullptr, "model file " + shown + " is too large or unreadable"};
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return {nullptr, "cannot read model file " + shown};
    std::string error;
    std::shared_ptr<Model> model = GltfModelLoader::load(bytes, error);
    if (!model) return {nullptr, "model file " + shown + ": " + error};
    cache_.emplace(key, model);
    return {std::move(model), {}};
}

}  // namespace rl
