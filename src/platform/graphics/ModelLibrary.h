#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/graphics/Model.h"

namespace rl {

// Models addressed like other content, by resource path without extension: "models/jeep" is
// <contentRoot>/models/jeep.glb. Each file is read once per content root and shared; failures are not kept, so a
// fixed file loads on the next try. Main thread only.
class ModelLibrary {
public:
    struct Loaded {
        std::shared_ptr<const Model> model;  // null when the file could not be loaded
        std::string error;                   // why, naming the file
    };

    static ModelLibrary& shared();

    // contentRoot empty: the game's (Resources::shared()).
    Loaded load(std::string_view resourcePath, const std::string& contentRoot = {});
    void clear() { cache_.clear(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const Model>> cache_;  // by root + '\n' + path
};

}  // namespace rl
