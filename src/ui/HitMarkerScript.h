#pragma once
// A brief mark at the crosshair that a shot landed: a small white one when it damaged a soldier or a prop, a
// larger red one when it killed. It sits on the crosshair and counts real time, so slow motion keeps it brief. The
// player's accessibility options can switch the marks off or hold them steady.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class Image;

class HitMarkerScript : public Component {
    RL_COMPONENT(HitMarkerScript, Component)
public:
    static constexpr float hitSeconds = 0.12f;
    static constexpr float killSeconds = 0.3f;
    // With reduced flashes a mark stays at least this long, so a stream of hits shows one steady mark, not a strobe.
    static constexpr float calmSeconds = 0.5f;

    Ref<Image> hitImage;
    Ref<Image> killImage;

    void awake() override;
    void update() override;

    // A kill outranks a hit shown at the same time.
    void showHit();
    void showKill();
    bool isShowingHit() const { return left_ > 0 && !kill_; }
    bool isShowingKill() const { return left_ > 0 && kill_; }

private:
    void apply();

    float left_ = 0;  // real seconds the shown mark stays
    bool kill_ = false;
};

}  // namespace rl
