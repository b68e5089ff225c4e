#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace rl {

// The 32 object layers and their names. The built-in ones are fixed (0 Default, 1 TransparentFX,
// 2 Ignore Raycast, 4 Water, 5 UI); the others may be named by the game's configuration.
class LayerMask {
public:
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int layerCount = 32;

    // -1 for an unknown name.
    static int nameToLayer(std::string_view name);
    // Empty for an unnamed layer or one out of range.
    static const std::string& layerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int getMask(std::initializer_list<std::string_view> names);
    // Names a user layer (6..31 and 3); the built-in names cannot be changed. Answers false when refused.
    static bool setLayerName(int layer, std::string_view name);

    static constexpr int maskOf(int layer) {
        return layer >= 0 && layer < layerCount ? static_cast<int>(1u << static_cast<unsigned>(layer)) : 0;
    }
};

}  // namespace rl
