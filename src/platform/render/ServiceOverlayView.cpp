#include "platform/render/ServiceOverlayView.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/render/AtlasTexture.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiBatcher.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/InGameReviewDialog.h"

namespace rl {

namespace {

const Affine2 kIdentity{};

void fill(UiBatcher& b, AtlasTexture& t, const Rect& r, const char* sprite, Color c) {
    const SpriteAtlas::Sprite* s = t.sprite(sprite);
    b.sliced(kIdentity, r, s ? *s : t.white(), c);
}

void label(UiBatcher& b, AtlasTexture& t, TextLayout& layout, const Rect& r, std::string_view text, float size,
           TextAlignment align, Color c) {
    b.text(kIdentity, layout.layout(t.font(), text, size, r, align), c);
}

}  // namespace

ServiceOverlayView::AdLayout ServiceOverlayView::adLayout(Vector2 screen) {
    AdLayout l;
    const float w = screen.x * 0.86f, h = std::min(screen.y * 0.62f, w * 1.45f);
    l.video = Rect{(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
    const float button = screen.x * 0.11f;
    l.closeButton = Rect{screen.x - button * 1.3f, screen.y - button * 1.3f, button, button};
    l.progressBar = Rect{l.video.x, l.video.y - screen.x * 0.04f, w, screen.x * 0.018f};
    return l;
}

ServiceOverlayView::ReviewLayout ServiceOverlayView::reviewLayout(Vector2 screen) {
    ReviewLayout l;
    const float w = screen.x * 0.84f, h = w * 0.78f;
    l.panel = Rect{(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
    const float star = w * 0.13f, gap = w * 0.025f;
    const float rowWidth = star * 5 + gap * 4;
    for (int i = 0; i < 5; ++i)
        l.stars[i] = Rect{l.panel.x + (w - rowWidth) * 0.5f + static_cast<float>(i) * (star + gap),
                          l.panel.y + h * 0.36f, star, star};
    const float bw = w * 0.4f, bh = h * 0.16f, margin = w * 0.06f;
    l.dismissButton = Rect{l.panel.x + margin, l.panel.y + margin, bw, bh};
    l.submitButton = Rect{l.panel.xMax() - margin - bw, l.panel.y + margin, bw, bh};
    return l;
}

bool ServiceOverlayView::active() const {
    return (ad_ && ad_->visible()) || (review_ && review_->visible());
}

bool ServiceOverlayView::press(Vector2 p, Vector2 screen) {
    if (ad_ && ad_->visible()) {
        // The ad is drawn over the dialog, so it takes the press first.
        const AdLayout l = adLayout(screen);
        if (l.closeButton.contains(p))
            ad_->closeEarly();
        else if (l.video.contains(p))
            ad_->tap();
        return true;
    }
    if (review_ && review_->visible()) {
        const ReviewLayout l = reviewLayout(screen);
        for (int i = 0; i < 5; ++i)
            if (l.stars[i].contains(p)) review_->setStars(i + 1);
        if (l.submitButton.contains(p)) review_->submit();  // refused while no star is chosen
        if (l.dismissButton.contains(p)) review_->dismiss();
        return true;
    }
    return false;
}

void ServiceOverlayView::draw(UiBatcher& b, AtlasTexture& t, TextLayout& layout, Vector2 screen,
                              double realTime) const {
    const Rect whole{0, 0, screen.x, screen.y};
    if (review_ && review_->visible()) {
        const ReviewLayout l = reviewLayout(screen);
        b.sprite(kIdentity, whole, t.white(), Color{0, 0, 0, 0.6f});
        fill(b, t, l.panel, "rounded_rect", Color{0.97f, 0.97f, 0.98f, 1});
        const float h = l.panel.height;
        label(b, t, layout, Rect{l.panel.x, l.panel.yMax() - h * 0.25f, l.panel.width, h * 0.18f}, review_->title(),
              screen.x * 0.05f, TextAlignment::MiddleCenter, Color{0.1f, 0.1f, 0.12f, 1});
        label(b, t, layout, Rect{l.panel.x, l.panel.yMax() - h * 0.4f, l.panel.width, h * 0.14f}, review_->message(),
              screen.x * 0.035f, TextAlignment::MiddleCenter, Color{0.3f, 0.3f, 0.34f, 1});
        for (int i = 0; i < 5; ++i) {
            const bool lit = i < review_->stars();
            fill(b, t, l.stars[i], "star", lit ? Color{1.0f, 0.76f, 0.1f, 1} : Color{0.78f, 0.78f, 0.8f, 1});
        }
        fill(b, t, l.dismissButton, "rounded_rect", Color{0.82f, 0.82f, 0.85f, 1});
        label(b, t, layout, l.dismissButton, "Not now", screen.x * 0.04f, TextAlignment::MiddleCenter,
              Color{0.15f, 0.15f, 0.18f, 1});
        const bool canSubmit = review_->stars() > 0;
        fill(b, t, l.submitButton, "rounded_rect",
             canSubmit ? Color{0.1f, 0.45f, 0.95f, 1} : Color{0.55f, 0.68f, 0.9f, 1});
        label(b, t, layout, l.submitButton, "Submit", screen.x * 0.04f, TextAlignment::MiddleCenter, Color::white());
    }
    if (ad_ && ad_->visible()) {
        const AdLayout l = adLayout(screen);
        b.sprite(kIdentity, whole, t.white(), Color{0.02f, 0.02f, 0.03f, 0.94f});
        // The "video": a sky with a copter crossing it, moving with real time.
        b.sprite(kIdentity, l.video, t.white(), Color{0.3f, 0.55f, 0.85f, 1});
        b.sprite(kIdentity, Rect{l.video.x, l.video.y, l.video.width, l.video.height * 0.28f}, t.white(),
                 Color{0.35f, 0.55f, 0.25f, 1});
        const float phase = static_cast<float>(std::fmod(0.45 + realTime * 0.3, 1.0));
        const float cw = l.video.width * 0.42f;
        const Rect copter{l.video.x - cw + (l.video.width + cw) * phase,
                          l.video.y + l.video.height * 0.55f + std::sin(static_cast<float>(realTime) * 3) * 12, cw,
                          cw * 0.5f};
        fill(b, t, copter, "copter_0", Color{0.15f, 0.17f, 0.2f, 1});
        label(b, t, layout,
              Rect{l.video.x, l.video.yMax() - l.video.height * 0.14f, l.video.width, l.video.height * 0.1f},
              "Sponsored video", screen.x * 0.05f, TextAlignment::MiddleCenter, Color::white());
        label(b, t, layout, Rect{l.video.x, l.video.y + l.video.height * 0.05f, l.video.width, l.video.height * 0.1f},
              "Tap to learn more", screen.x * 0.04f, TextAlignment::MiddleCenter, Color{1, 1, 1, 0.9f});
        b.sprite(kIdentity, l.progressBar, t.white(), Color{1, 1, 1, 0.25f});
        b.filled(kIdentity, l.progressBar, t.white(), Color{1.0f, 0.8f, 0.2f, 1}, ImageFillMethod::Horizontal, 0, true,
                 static_cast<float>(ad_->progress()));
        char left[48];
        std::snprintf(left, sizeof left, "Reward in %d s", static_cast<int>(std::ceil(ad_->secondsLeft())));
        label(b, t, layout, Rect{l.video.x, l.progressBar.y - screen.x * 0.08f, l.video.width, screen.x * 0.06f}, left,
              screen.x * 0.04f, TextAlignment::MiddleCenter, Color{1, 1, 1, 0.85f});
        fill(b, t, l.closeButton, "circle", Color{1, 1, 1, 0.9f});
        const float inset = l.closeButton.width * 0.25f;
        fill(b, t,
             Rect{l.closeButton.x + inset, l.closeButton.y + inset, l.closeButton.width - 2 * inset,
                  l.closeButton.height - 2 * inset},
             "close", Color{0.1f, 0.1f, 0.1f, 1});
    }
}

}  // namespace rl
