#pragma once
// The banner shown while the tutorial level is played: the text image and the sign slide up into place, and slide
// away when the tutorial is done.
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class TutorialCanvasScript : public Component {
    RL_COMPONENT(TutorialCanvasScript, Component)
public:
    static constexpr float slideDistance = 500;  // pixels below the text image
    static constexpr float textInSeconds = 2.7f;
    static constexpr float signInSeconds = 2.5f;
    static constexpr float outSeconds = 1.5f;

    Ref<GameObject> fingerObject;  // not driven by the banner
    Ref<GameObject> signObject;
    Ref<GameObject> textImageobject;

    void awake() override;

    void activate();
    // Slides out; the banner object is hidden once the sign is down.
    void deactivate();

private:
    void rememberPlaces();
    bool placesKnown_ = false;
    Vector2 textPlace_;  // anchored positions as authored
    Vector2 signPlace_;
};

}  // namespace rl
