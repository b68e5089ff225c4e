#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/SpriteAtlas.h"

namespace rl {

// The UI font: a TrueType file (DejaVu Sans, found through fontconfig) whose glyphs are baked once into the
// sprite atlas as signed distance fields, so one bake draws sharp text at every size.
class Font {
public:
    struct Glyph {
        float advance = 0;                     // pixels at the bake size
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad around the pen position on the baseline, y up, bake pixels
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool visible = false;  // has a bitmap (not a space)
    };

    static constexpr float bakeSize = 48;  // pixels per em of the baked glyphs
    static constexpr int sdfPadding = 6;   // texels of distance field around each glyph

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The file fontconfig picks for a family name; empty when fontconfig knows no font at all.
    static std::string findFontFile(const std::string& family);
    // Loads the file and bakes the glyph set into the atlas. False with a reason when the file is unusable.
    bool load(const std::string& path, SpriteAtlas& atlas, std::string& error);
    bool loaded() const { return !fontData_.empty(); }

    // The glyph tables of a bake, for the start-up cache.
    struct Baked {
        float scale = 1, ascent = 0, descent = 0, lineGap = 0;
        std::vector<std::pair<uint32_t, Glyph>> glyphs;
        Glyph fallback;
    };
    Baked baked() const;
    // Loads the file (kerning reads it) and takes glyphs baked before into the atlas in use, instead of baking.
    bool loadBaked(const std::string& path, const Baked& baked, std::string& error);

    // The glyph of a code point; unknown ones draw as '?'.
    const Glyph& glyph(uint32_t codepoint) const;
    // Extra advance between two code points, bake pixels.
    float kerning(uint32_t left, uint32_t right) const;
    float ascent() const { return ascent_; }    // bake pixels above the baseline
    float descent() const { return descent_; }  // negative, below
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

private:
    bool open(const std::string& path, std::string& error);
    struct Info;
    std::vector<unsigned char> fontData_;
    std::unique_ptr<Info> info_;
    float scale_ = 1;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    Glyph fallback_;
};

}  // namespace rl
