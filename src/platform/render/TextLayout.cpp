#include "platform/render/TextLayout.h"

#include <algorithm>

namespace rl {

uint32_t TextLayout::nextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

void TextLayout::breakLines(const Font& font, float scale, float maxWidth) {
    lines_.clear();
    size_t lineStart = 0;
    float width = 0;
    size_t lastSpace = SIZE_MAX;  // index of the last space on the line
    float widthAtSpace = 0;
    const size_t n = codepoints_.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t cp = codepoints_[i];
        if (cp == '\n') {
            lines_.push_back({lineStart, i - lineStart, width});
            lineStart = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        float advance = font.glyph(cp).advance * scale;
        if (i > lineStart) advance += font.kerning(codepoints_[i - 1], cp) * scale;
        if (cp == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        if (maxWidth > 0 && width + advance > maxWidth && i > lineStart && cp != ' ') {
            if (lastSpace != SIZE_MAX && lastSpace > lineStart) {
                lines_.push_back({lineStart, lastSpace - lineStart, widthAtSpace});
                lineStart = lastSpace + 1;
            } else {
                lines_.push_back({lineStart, i - lineStart, width});
                lineStart = i;
            }
            lastSpace = SIZE_MAX;
            // Re-measure what moved to the new line.
            width = 0;
            for (size_t k = lineStart; k < i; ++k) {
                width += font.glyph(codepoints_[k]).advance * scale;
                if (k > lineStart) width += font.kerning(codepoints_[k - 1], codepoints_[k]) * scale;
            }
            advance = font.glyph(cp).advance * scale;
            if (i > lineStart) advance += font.kerning(codepoints_[i - 1], cp) * scale;
        }
        width += advance;
    }
    lines_.push_back({lineStart, n - lineStart, width});
    // Trailing spaces do not count for alignment.
    for (Line& l : lines_) {
        while (l.count > 0 && codepoints_[l.first + l.count - 1] == ' ') {
            l.width -= font.glyph(' ').advance * scale;
            --l.count;
        }
    }
}

void TextLayout::decode(std::string_view utf8) {
    codepoints_.clear();
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = nextCodepoint(utf8, i);
        if (cp == '\r') continue;
        if (cp == '\t') cp = ' ';
        codepoints_.push_back(cp);
    }
}

TextLayout::Extent TextLayout::measure(const Font& font, float fontSize, float maxWidth) {
    const float scale = fontSize / Font::bakeSize;
    breakLines(font, scale, maxWidth);
    Extent e{font.lineHeight() * scale * static_cast<float>(lines_.size()), 0, lines_.size(), 0};
    for (const Line& l : lines_) {
        e.width = std::max(e.width, l.width);
        // A line that does not start after a space or a line break starts inside a word.
        if (l.first > 0 && codepoints_[l.first - 1] != ' ' && codepoints_[l.first - 1] != '\n') ++e.brokenWords;
    }
    return e;
}

float TextLayout::fittedSize(const Font& font, std::string_view utf8, float authored, float scale, const Rect& rect) {
    const float wanted = authored * scale;
    if (scale <= 1 || authored <= 0 || !font.loaded()) return wanted;
    decode(utf8);
    if (codepoints_.empty()) return wanted;
    constexpr float margin = 0.92f;  // of the rectangle a grown label may fill
    const Extent base = measure(font, authored, rect.width);
    const float roomHeight = std::max(rect.height, base.height);
    const float roomWidth = std::max(rect.width * margin, base.width);
    constexpr float step = 0.04f;  // of the authored size
    for (float size = wanted; size > authored; size -= authored * step) {
        const Extent e = measure(font, size, rect.width);
        if (e.lines <= base.lines && e.brokenWords <= base.brokenWords && e.height <= roomHeight + 0.5f &&
            e.width <= roomWidth + 0.5f)
            return size;
    }
    return authored;
}

const std::vector<TextLayout::PlacedGlyph>& TextLayout::layout(const Font& font, std::string_view utf8, float fontSize,
                                                               const Rect& rect, TextAlignment alignment,
                                                               Rect* bounds) {
    glyphs_.clear();
    decode(utf8);
    if (bounds) *bounds = Rect{rect.x, rect.y, 0, 0};
    if (codepoints_.empty() || fontSize <= 0 || !font.loaded()) return glyphs_;
    const float scale = fontSize / Font::bakeSize;
    breakLines(font, scale, rect.width);

    const float lineHeight = font.lineHeight() * scale;
    const float blockHeight = lineHeight * static_cast<float>(lines_.size());
    const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment) / 3;     // 0 upper, 1 middle, 2 lower
    float top = rect.yMax();
    if (row == 1) top = rect.y + (rect.height + blockHeight) * 0.5f;
    if (row == 2) top = rect.y + blockHeight;

    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (size_t li = 0; li < lines_.size(); ++li) {
        const Line& line = lines_[li];
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - line.width) * 0.5f;
        if (column == 2) x = rect.xMax() - line.width;
        const float baseline = top - lineHeight * static_cast<float>(li) - font.ascent() * scale;
        for (size_t k = 0; k < line.count; ++k) {
            uint32_t cp = codepoints_[line.first + k];
            if (k > 0) x += font.kerning(codepoints_[line.first + k - 1], cp) * scale;
            const Font::Glyph& g = font.glyph(cp);
            if (g.visible) {
                PlacedGlyph p{x + g.x0 * scale,
                              baseline + g.y0 * scale,
                              x + g.x1 * scale,
                              baseline + g.y1 * scale,
                              g.u0,
                              g.v0,
                              g.u1,
                              g.v1};
                glyphs_.push_back(p);
                // The distance-field padding is not ink.
                const float pad = static_cast<float>(Font::sdfPadding) * scale;
                minX = std::min(minX, p.x0 + pad);
                minY = std::min(minY, p.y0 + pad);
                maxX = std::max(maxX, p.x1 - pad);
                maxY = std::max(maxY, p.y1 - pad);
            }
            x += g.advance * scale;
        }
    }
    if (bounds && !glyphs_.empty()) *bounds = Rect::minMax({minX, minY}, {maxX, maxY});
    return glyphs_;
}

}  // namespace rl
