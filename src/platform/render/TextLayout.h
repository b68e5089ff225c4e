#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/Font.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAlignment.h"

namespace rl {

// Places a label's glyphs in its rectangle: lines break at '\n' and wrap at spaces (or inside a word too long
// for the line), then the block is aligned. Text that does not fit vertically overflows rather than vanishing.
// Keeps its buffers between calls.
class TextLayout {
public:
    struct PlacedGlyph {
        float x0, y0, x1, y1;  // in the rectangle's space, y up
        float u0, v0, u1, v1;
    };

    // Returns the glyphs; bounds receives the box around the inked text (zero size when nothing is drawn).
    const std::vector<PlacedGlyph>& layout(const Font& font, std::string_view utf8, float fontSize, const Rect& rect,
                                           TextAlignment alignment, Rect* bounds = nullptr);

    // The size a label is drawn at when screen text is scaled up: authored x scale, stepped back down towards the
    // authored size while it would take more lines than the authored size, break a word the authored size kept
    // whole, or come closer to its rectangle's edges than a small margin (or than the authored size already did).
    // Never below the authored size.
    float fittedSize(const Font& font, std::string_view utf8, float authored, float scale, const Rect& rect);

    // Decodes one code point and advances i; malformed bytes give U+FFFD.
    static uint32_t nextCodepoint(std::string_view s, size_t& i);

private:
    struct Line {
        size_t first, count;  // into codepoints_
        float width;
    };
    void breakLines(const Font& font, float scale, float maxWidth);
    void decode(std::string_view utf8);
    struct Extent {
        float height, width;
        size_t lines;
        int brokenWords;
    };
    Extent measure(const Font& font, float fontSize, float maxWidth);

    std::vector<uint32_t> codepoints_;
    std::vector<Line> lines_;
    std::vector<PlacedGlyph> glyphs_;
};

}  // namespace rl
