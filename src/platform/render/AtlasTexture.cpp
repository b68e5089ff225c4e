/*
 * Builds the atlas in main memory, from the cache file or by painting, and copies it to one OpenGL
 * texture with its smaller levels. init must succeed before sprite is used, because upload fills
 * the texture that init creates. sprite looks in the atlas, then among the names that failed
 * before, and then tries a PNG file. A new picture is copied into the atlas and the whole texture
 * is uploaded again under the same id.
 */
#include "platform/render/AtlasTexture.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/render/AtlasCache.h"
#include "platform/render/SpriteLibrary.h"

namespace rl {

AtlasTexture::AtlasTexture() = default;

AtlasTexture::~AtlasTexture() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool AtlasTexture::init(const std::string& contentDir, std::string& error, const std::string& cacheDir) {
    contentDir_ = contentDir;
    const std::string fontFile = Font::findFontFile("DejaVu Sans");
    if (fontFile.empty()) {
        error = "fontconfig finds no font for \"DejaVu Sans\" (install fonts-dejavu-core)";
        return false;
    }
    const std::string key = cacheDir.empty() ? std::string() : AtlasCache::key(fontFile, atlas_.size());
    const std::string cacheFile = cacheDir.empty() ? std::string() : AtlasCache::fileFor(cacheDir, key);
    // load brings back sprites and font together; when it fails, both are made afresh. The save
    // comes before init returns and sprite can add picture files, so the cache holds what its key
    // describes. A failed save costs the next start time but does not fail this one.
    if (cacheFile.empty() || !AtlasCache::load(cacheFile, key, fontFile, atlas_, font_)) {
        SpriteLibrary::paintAll(atlas_);
        if (!font_.load(fontFile, atlas_, error)) return false;
        if (!cacheFile.empty() && !AtlasCache::save(cacheFile, key, atlas_, font_))
            Log::debug("atlas: cannot write the cache file " + cacheFile);
    }
    // Comes after the last failure exit, so a first init that fails leaves texture_ at 0 and the
    // destructor deletes nothing.
    glGenTextures(1, &texture_);
    upload();
    return true;
}

// Leaves texture_ bound to GL_TEXTURE_2D, so code that draws with another texture must bind its
// own again.
void AtlasTexture::upload() {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas_.size(), atlas_.size(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlas_.pixels().data());
    // Mipmaps keep small icons and far textured surfaces from shimmering; the gaps between regions keep the
    // lower levels from mixing neighbours. Averaged here: glGenerateMipmap took 140 ms of start-up on llvmpipe.
    const std::vector<uint8_t>* above = &atlas_.pixels();
    int size = atlas_.size();
    // Each pass halves the level made just before it: a 2048 atlas gives 1024, 512 and 256.
    for (int level = 1; level <= kMipLevels && size > 1; ++level) {
        std::vector<uint8_t>& mip = mips_[static_cast<size_t>(level - 1)];
        halve(*above, size, mip);
        size /= 2;
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, mip.data());
        above = &mip;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The chain ends at this level; without the limit OpenGL would expect levels down to 1x1 and
    // treat the texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMipLevels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void AtlasTexture::halve(const std::vector<uint8_t>& src, int size, std::vector<uint8_t>& dst) {
    const int half = size / 2;
    dst.resize(static_cast<size_t>(half) * half * 4);
    const size_t row = static_cast<size_t>(size) * 4;
    for (int y = 0; y < half; ++y) {
        const uint8_t* a = src.data() + static_cast<size_t>(2 * y) * row;
        const uint8_t* b = a + row;
        uint8_t* out = dst.data() + static_cast<size_t>(y) * half * 4;
        // Adding 2 before dividing by 4 rounds to the nearest value: 1, 2, 2, 2 sum to 7, and 9 /
        // 4 gives 2 where 7 / 4 would give 1. The sum is an int, so four values of 255 do not
        // overflow.
        for (int x = 0; x < half; ++x, a += 8, b += 8, out += 4)
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<uint8_t>((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) / 4);
    }
}

bool AtlasTexture::isSafeName(std::string_view name) {
    return Resources::checkPath(name).empty();
}

const SpriteAtlas::Sprite* AtlasTexture::sprite(std::string_view name) {
    if (const SpriteAtlas::Sprite* s = atlas_.find(name)) return s;
    // A name that failed is not tried again while this object lives, even if its file appears
    // later, so repeated requests do not go back to the disk.
    if (missing_.find(name) != missing_.end()) return nullptr;
    const SpriteAtlas::Sprite* loaded = loadFile(name);
    if (!loaded) missing_.emplace(name);
    return loaded;
}

const SpriteAtlas::Sprite* AtlasTexture::loadFile(std::string_view name) {
    if (!isSafeName(name)) {
        Log::warning("textures: \"" + std::string(name) + "\" is not a usable texture name");
        return nullptr;
    }
    if (contentDir_.empty()) {
        Log::warning("textures: no sprite or texture named \"" + std::string(name) + "\"");
        return nullptr;
    }
    const std::string path = contentDir_ + "/textures/" + std::string(name) + ".png";
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::warning("textures: no sprite named \"" + std::string(name) + "\" and no readable " + path);
        return nullptr;
    }
    SpriteAtlas::Region r = atlas_.allocate(w, h);
    if (r.width == 0) {
        stbi_image_free(data);
        Log::warning("textures: " + path + " (" + std::to_string(w) + "x" + std::to_string(h) +
                     ") does not fit in the atlas");
        return nullptr;
    }
    // Files store the top row first; the atlas stores the bottom row first.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With h = 3, y = 0 takes file row 2 and y = 2 takes file row 0.
            const unsigned char* src = data + (static_cast<size_t>(h - 1 - y) * w + x) * 4;
            uint8_t* dst = atlas_.pixel(r.x + x, r.y + y);
            for (int c = 0; c < 4; ++c)
                dst[c] = src[c];
        }
    stbi_image_free(data);
    const SpriteAtlas::Sprite& s = atlas_.addSprite(std::string(name), r);
    upload();
    return &s;
}

}  // namespace rl
