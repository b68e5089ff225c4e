#include "platform/physics/LayerMask.h"

#include <array>

namespace rl {
namespace {
std::array<std::string, LayerMask::layerCount>& names() {
    static std::array<std::string, LayerMask::layerCount> n = [] {
        std::array<std::string, LayerMask::layerCount> a{};
        a[LayerMask::Default] = "Default";
        a[LayerMask::TransparentFX] = "TransparentFX";
        a[LayerMask::IgnoreRaycast] = "Ignore Raycast";
        a[LayerMask::Water] = "Water";
        a[LayerMask::UI] = "UI";
        return a;
    }();
    return n;
}

bool isBuiltIn(int layer) {
    return layer == LayerMask::Default || layer == LayerMask::TransparentFX || layer == LayerMask::IgnoreRaycast ||
           layer == LayerMask::Water || layer == LayerMask::UI;
}
}  // namespace

int LayerMask::nameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& n = names();
    for (int i = 0; i < layerCount; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::layerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= layerCount) return none;
    return names()[static_cast<size_t>(layer)];
}

int LayerMask::getMask(std::initializer_list<std::string_view> list) {
    int mask = 0;
    for (std::string_view name : list)
        mask |= maskOf(nameToLayer(name));
    return mask;
}

bool LayerMask::setLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= layerCount || isBuiltIn(layer)) return false;
    int existing = nameToLayer(name);
    if (existing >= 0 && existing != layer) return false;
    names()[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

}  // namespace rl
