#include "platform/render/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/AtlasTexture.h"
#include "platform/render/ServiceOverlayView.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DisplayComfort.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFocusNavigator.h"
#include "platform/ui/UiLayout.h"

namespace rl {

bool UiRenderer::init(AtlasTexture& textures, std::string& error) {
    textures_ = &textures;
    if (!batcher_.init(error)) return false;
    batcher_.setAtlas(textures.texture(), textures.atlas());
    roots_.reserve(64);
    return true;
}

void UiRenderer::draw(const Letterbox& letterbox, const ServiceOverlayView* overlays, double realTime) {
    const Letterbox::Rect& vp = letterbox.viewport();
    glViewport(vp.x, vp.y, vp.width, vp.height);
    const Vector2 screen = Canvas::screenSize();
    batcher_.setAtlas(textures_->texture(), textures_->atlas());
    batcher_.begin(screen.x, screen.y);

    roots_.clear();
    for (const Canvas* c : Canvas::enabledCanvases())
        if (c->isRootCanvas() && c->isActiveAndEnabled()) roots_.push_back(c);
    // Insertion sort: stable (ties keep the enabling order) and free of allocations; there are few canvases.
    for (size_t i = 1; i < roots_.size(); ++i)
        for (size_t j = i; j > 0 && roots_[j - 1]->sortingOrder > roots_[j]->sortingOrder; --j)
            std::swap(roots_[j - 1], roots_[j]);
    for (const Canvas* c : roots_)
        drawCanvas(*c);
    drawFocus();
    drawPrompts();
    if (overlays && overlays->active()) overlays->draw(batcher_, *textures_, layout_, screen, realTime);
    batcher_.flush();
}

void UiRenderer::drawFocus() {
    // The pad's focus: a bright frame just outside the focused button.
    Rect r;
    const UiFocusNavigator* focus = UiFocusNavigator::current();
    if (!focus || !focus->focusRect(r)) return;
    constexpr float kGap = 6, kThickness = 10;
    const Color colour{1.0f, 0.85f, 0.1f, 1.0f};
    const float x0 = r.xMin() - kGap - kThickness, x1 = r.xMax() + kGap + kThickness;
    const float y0 = r.yMin() - kGap - kThickness, y1 = r.yMax() + kGap + kThickness;
    const Affine2 screen;
    const SpriteAtlas::Sprite& white = textures_->white();
    batcher_.sprite(screen, Rect::minMax({x0, y0}, {x1, y0 + kThickness}), white, colour);
    batcher_.sprite(screen, Rect::minMax({x0, y1 - kThickness}, {x1, y1}), white, colour);
    batcher_.sprite(screen, Rect::minMax({x0, y0 + kThickness}, {x0 + kThickness, y1 - kThickness}), white, colour);
    batcher_.sprite(screen, Rect::minMax({x1 - kThickness, y0 + kThickness}, {x1, y1 - kThickness}), white, colour);
}

void UiRenderer::drawPrompts() {
    const UiFocusNavigator* focus = UiFocusNavigator::current();
    if (!focus || focus->prompts().empty()) return;
    constexpr float kHeight = 58, kPadding = 16, kFontSize = 36;
    const Vector2 screen = Canvas::screenSize();
    const Affine2 identity;
    const SpriteAtlas::Sprite* pill = textures_->sprite("rounded_rect");
    const SpriteAtlas::Sprite& back = pill ? *pill : textures_->white();
    for (const UiFocusNavigator::Prompt& p : focus->prompts()) {
        Rect ink;
        // Measured first, so a long glyph (START) gets a wider badge.
        layout_.layout(textures_->font(), p.glyph, kFontSize, Rect{0, 0, 0, 0}, TextAlignment::MiddleCenter, &ink);
        const float width = std::max(kHeight, ink.width + 2 * kPadding);
        // Over the button's top-right corner, kept on the screen.
        const float x = std::clamp(p.rect.xMax() - width * 0.6f, 0.0f, screen.x - width);
        const float y = std::clamp(p.rect.yMax() - kHeight * 0.6f, 0.0f, screen.y - kHeight);
        const Rect badge{x, y, width, kHeight};
        batcher_.sprite(identity, Rect{x - 3, y - 3, width + 6, kHeight + 6}, back, Color{1, 1, 1, 0.9f});
        batcher_.sprite(identity, badge, back, promptColour(p.glyph));
        batcher_.text(identity,
                      layout_.layout(textures_->font(), p.glyph, kFontSize, badge, TextAlignment::MiddleCenter),
                      Color{1, 1, 1, 1});
    }
}

Color UiRenderer::promptColour(std::string_view glyph) {
    // The face buttons' usual colours; everything else a dark grey.
    if (glyph == "A") return {0.18f, 0.6f, 0.22f, 1};
    if (glyph == "B") return {0.75f, 0.16f, 0.14f, 1};
    if (glyph == "Y") return {0.85f, 0.62f, 0.05f, 1};
    if (glyph == "X") return {0.15f, 0.38f, 0.8f, 1};
    return {0.16f, 0.17f, 0.2f, 1};
}

void UiRenderer::drawCanvas(const Canvas& canvas) {
    UiLayout::walk(canvas, [this](const UiNode& node) {
        if (node.alpha <= 0) return false;  // nothing below can show
        drawGraphics(batcher_, *textures_, layout_, *node.object, node.frame, node.alpha);
        return true;
    });
}

void UiRenderer::drawGraphics(UiBatcher& batcher, AtlasTexture& textures, TextLayout& layout, const GameObject& object,
                              const UiFrame& frame, float alpha) {
    for (const auto& component : object.components()) {
        if (!component->isActiveAndEnabled()) continue;
        if (const auto* image = componentCast<Image>(component.get())) {
            Color c = image->color;
            c.a *= alpha;
            const SpriteAtlas::Sprite* sprite = image->sprite.empty() ? nullptr : textures.sprite(image->sprite);
            const SpriteAtlas::Sprite& s = sprite ? *sprite : textures.white();
            batcher.filled(frame.toScreen, frame.localRect, s, c, image->fillMethod, image->fillOrigin,
                           image->fillClockwise, image->fillAmount());
        } else if (const auto* text = componentCast<Text>(component.get())) {
            if (text->text.empty()) continue;
            Color c = text->color;
            c.a *= alpha;
            float size = static_cast<float>(text->fontSize);
            if (DisplayComfort::textScale != 1)
                size = layout.fittedSize(textures.font(), text->text, size, DisplayComfort::textScale, frame.localRect);
            const auto& glyphs = layout.layout(textures.font(), text->text, size, frame.localRect, text->alignment);
            batcher.text(frame.toScreen, glyphs, c);
        }
    }
}

}  // namespace rl
