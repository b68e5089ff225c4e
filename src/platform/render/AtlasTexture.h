#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/SpriteAtlas.h"

namespace rl {

// The one texture of the client: the painted sprites, the font's glyphs and any picture a material or image
// names from content/textures (PNG, loaded into free atlas space on first use). Needs a current GL context.
class AtlasTexture {
public:
    AtlasTexture();
    ~AtlasTexture();
    AtlasTexture(const AtlasTexture&) = delete;
    AtlasTexture& operator=(const AtlasTexture&) = delete;

    // contentDir may be empty (no picture files then). With a cacheDir the painted sprites and baked font are
    // read from there when an earlier run left them, and written there otherwise. False with a reason when the
    // font is unusable.
    bool init(const std::string& contentDir, std::string& error, const std::string& cacheDir = {});

    // A sprite by name: painted ones first, then content/textures/<name>.png. Nullptr (logged once per name)
    // when neither exists or the name could leave the textures folder.
    const SpriteAtlas::Sprite* sprite(std::string_view name);
    const SpriteAtlas::Sprite& white() const { return atlas_.white(); }
    const SpriteAtlas& atlas() const { return atlas_; }
    const Font& font() const { return font_; }
    unsigned int texture() const { return texture_; }

    // The content's own path rules: nothing that could leave the textures folder.
    static bool isSafeName(std::string_view name);
    // One mipmap level from the one above it (size x size RGBA texels, size even): each texel the rounded mean of
    // the four it covers.
    static void halve(const std::vector<uint8_t>& src, int size, std::vector<uint8_t>& dst);

private:
    const SpriteAtlas::Sprite* loadFile(std::string_view name);
    void upload();

    static constexpr int kMipLevels = 3;
    std::vector<uint8_t> mips_[kMipLevels];

    SpriteAtlas atlas_;
    Font font_;
    std::string contentDir_;
    unsigned int texture_ = 0;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> missing_;
};

}  // namespace rl
