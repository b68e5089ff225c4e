// The template loader: any JSON value is either built or refused with problems, never crashes or hangs; a
// template that validates also instantiates.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/json/Json.h"
#include "platform/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rl::fuzz::quietLog();
    static const bool rooted = [] {
        // Templates may instance the shipped prefabs.
        rl::Resources::shared().setContentRoot(ROTORLINE_SOURCE_DIR "/content");
        return true;
    }();
    (void)rooted;
    auto json = rl::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) return 0;
    rl::TemplateLoader loader;
    const bool sound = loader.validateJson(*json, "fuzz").empty();
    rl::Scene scene;
    rl::LoadResult result = loader.instantiateFromJson(scene, *json, "fuzz");
    rl::fuzz::require(result.ok() == sound, "validation and instantiation agree");
    rl::fuzz::require(result.ok() || !result.problems.empty(), "a refused template names a problem");
    return 0;
}
