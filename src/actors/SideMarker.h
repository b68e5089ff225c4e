#pragma once
// The shape over a soldier's head that tells the sides apart without colour, for players who asked for colour-blind
// safe sides: enemies wear a triangle, allies a circle, each on a dark outline. Made the first time the option is
// on, so a player who never turns it on never has one; shown only while the soldier lives and the option stays on.
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"

namespace rl {

class SideMarker {
public:
    SideMarker() = default;
    // A copied soldier finds its own marker (the copy of the original's) under its own model.
    SideMarker(const SideMarker&) {}
    SideMarker& operator=(const SideMarker&) { return *this; }

    static constexpr float height = 2.6f;      // metres above the soldier's root, over the health bar
    static constexpr float outlineSize = 100;  // card pixels (1 px = 1 cm)
    static constexpr float shapeSize = 72;
    static constexpr const char* enemySprite = "triangle";
    static constexpr const char* allySprite = "circle";
    static constexpr Color enemyColor{1.0f, 0.3f, 0.15f, 1};
    static constexpr Color allyColor{0.35f, 0.75f, 1.0f, 1};

    // Once a frame: makes, shows or hides the marker under `parent` (the soldier's living model).
    void update(GameObject* parent, bool ally, bool alive, bool wanted);
    // The marker, or null while none was made.
    GameObject* object() const { return marker_.get(); }

private:
    GameObject* make(GameObject& parent, bool ally);

    Ref<GameObject> marker_;
};

}  // namespace rl
