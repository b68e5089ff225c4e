#pragma once
#include <string>

#include "platform/content/FieldCodec.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace rl {

// How a surface is drawn. A plain value: each renderer owns its materials, so tinting one never changes
// another (assigning a shared catalogue material copies it).
struct Material {
    Color color = Color::white();
    std::string mainTexture;  // texture name under content/textures, empty for none
    Vector2 mainTextureOffset;
    Vector2 mainTextureScale{1, 1};
    bool transparent = false;  // blended (alpha from color and texture), drawn after opaque surfaces

    bool operator==(const Material&) const = default;

    static void describeFields(FieldList<Material>& f) {
        f.add("color", &Material::color)
            .add("mainTexture", &Material::mainTexture)
            .add("mainTextureOffset", &Material::mainTextureOffset)
            .add("mainTextureScale", &Material::mainTextureScale)
            .add("transparent", &Material::transparent);
    }
};

}  // namespace rl
