#include "platform/render/Font.h"

#include <fontconfig/fontconfig.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

namespace rl {

struct Font::Info {
    stbtt_fontinfo font;
};

namespace {

// The code points baked at start: printable ASCII and Latin-1, Cyrillic, and the punctuation the UI uses.
std::vector<uint32_t> glyphSet() {
    std::vector<uint32_t> set;
    for (uint32_t c = 32; c < 127; ++c)
        set.push_back(c);
    for (uint32_t c = 160; c < 256; ++c)
        set.push_back(c);
    for (uint32_t c = 0x400; c < 0x460; ++c)
        set.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u,
                       0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2713u, 0x00D7u})
        set.push_back(c);
    return set;
}

}  // namespace

Font::Font() = default;
Font::~Font() = default;

std::string Font::findFontFile(const std::string& family) {
    std::string path;
    if (!FcInit()) return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return path;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

bool Font::open(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font file \"" + path + "\"";
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto info = std::make_unique<Info>();
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (data.empty() || offset < 0 || !stbtt_InitFont(&info->font, data.data(), offset)) {
        error = "\"" + path + "\" is not a TrueType font";
        return false;
    }
    fontData_ = std::move(data);
    info_ = std::move(info);
    // stbtt keeps a pointer into the buffer: re-initialise on the moved bytes.
    stbtt_InitFont(&info_->font, fontData_.data(), offset);
    return true;
}

Font::Baked Font::baked() const {
    Baked b{scale_, ascent_, descent_, lineGap_, {}, fallback_};
    b.glyphs.assign(glyphs_.begin(), glyphs_.end());
    return b;
}

bool Font::loadBaked(const std::string& path, const Baked& baked, std::string& error) {
    if (!open(path, error)) return false;
    scale_ = baked.scale;
    ascent_ = baked.ascent;
    descent_ = baked.descent;
    lineGap_ = baked.lineGap;
    glyphs_.clear();
    for (const auto& [cp, g] : baked.glyphs)
        glyphs_[cp] = g;
    fallback_ = baked.fallback;
    return true;
}

bool Font::load(const std::string& path, SpriteAtlas& atlas, std::string& error) {
    if (!open(path, error)) return false;

    // A label's font size is its em size, as UI text sizes usually are.
    scale_ = stbtt_ScaleForMappingEmToPixels(&info_->font, bakeSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &lineGap);
    ascent_ = static_cast<float>(ascent) * scale_;
    descent_ = static_cast<float>(descent) * scale_;
    lineGap_ = static_cast<float>(lineGap) * scale_;

    const float inv = 1.0f / static_cast<float>(atlas.size());
    const unsigned char onEdge = 128;
    const float distanceScale = static_cast<float>(onEdge) / static_cast<float>(sdfPadding);
    int missing = 0;
    for (uint32_t cp : glyphSet()) {
        int glyphIndex = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp));
        if (glyphIndex == 0 && cp != 32) {
            ++missing;
            continue;
        }
        Glyph g;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info_->font, glyphIndex, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale_;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&info_->font, scale_, glyphIndex, sdfPadding, onEdge, distanceScale, &w,
                                               &h, &xoff, &yoff);
        if (sdf && w > 0 && h > 0) {
            SpriteAtlas::Region r = atlas.allocate(w, h);
            if (r.width == 0) {
                stbtt_FreeSDF(sdf, nullptr);
                error = "the sprite atlas has no room left for the font";
                return false;
            }
            // stb rows run top-down; the atlas stores bottom-up.
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col) {
                    uint8_t* px = atlas.pixel(r.x + col, r.y + (h - 1 - row));
                    px[0] = px[1] = px[2] = 255;
                    px[3] = sdf[row * w + col];
                }
            g.visible = true;
            g.x0 = static_cast<float>(xoff);
            g.x1 = static_cast<float>(xoff + w);
            g.y1 = static_cast<float>(-yoff);
            g.y0 = static_cast<float>(-yoff - h);
            g.u0 = static_cast<float>(r.x) * inv;
            g.u1 = static_cast<float>(r.x + w) * inv;
            g.v0 = static_cast<float>(r.y) * inv;
            g.v1 = static_cast<float>(r.y + h) * inv;
        }
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        glyphs_[cp] = g;
    }
    if (missing > 0) Log::debug("font: " + std::to_string(missing) + " code points have no glyph in " + path);
    fallback_ = glyphs_.count('?') ? glyphs_['?'] : Glyph{};
    return true;
}

const Font::Glyph& Font::glyph(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? fallback_ : it->second;
}

float Font::kerning(uint32_t left, uint32_t right) const {
    if (!info_) return 0;
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left), static_cast<int>(right))) *
           scale_;
}

}  // namespace rl
