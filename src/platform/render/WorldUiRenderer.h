#pragma once
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mat4.h"
#include "platform/render/SceneLighting.h"
#include "platform/render/TextLayout.h"
#include "platform/render/UiBatcher.h"

namespace rl {

class AtlasTexture;
class Camera;
class GameObject;
struct UiFrame;

// Images and text labels placed in the world, with no canvas above them (damage numbers, health bars over
// soldiers, countdown gauges). Each element tree is a flat card facing the camera, centred on its object's
// position at the pivot, one reference pixel to a centimetre of world space at scale 1. Children with a rect
// transform are laid out in their parent's rectangle on the same card, as on a canvas; an object without one
// stands on its own at its own position. Cards are drawn after the camera's 3D pass, far to near, depth-tested
// against the scene without hiding each other, fogged like the scene, all in one draw call per camera.
class WorldUiRenderer {
public:
    // World metres per reference pixel at scale 1.
    static constexpr float metresPerPixel = 0.01f;
    // Size in reference pixels of an image with no rect transform; a text label without one is laid out on one
    // line per '\n' around its position, as its alignment says.
    static constexpr float defaultImageSize = 100;

    bool init(AtlasTexture& textures, std::string& error);
    // Finds this frame's cards in the current scene; call once per frame before the cameras draw.
    void collect();
    // Draws the cards the camera's culling mask lets through, over what the camera has drawn so far.
    void draw(const Camera& camera, const Mat4& view, const Mat4& projection, const SceneLighting& lighting);

    int drawCalls() const { return batcher_.drawCalls(); }
    void resetStats() { batcher_.resetStats(); }
    // Cards found by the last collect().
    size_t cardCount() const { return cards_.size(); }

private:
    struct Card {
        const GameObject* object;
        float alpha;  // of the canvas groups above the card
        Vector3 position;
        Vector2 scale;  // world scale of the object's x and y axes
        Vector2 size, pivot;
    };
    struct Placed {
        float depth;
        int card;
        Vector2 at;  // the pivot in view space
    };

    void collectFrom(const GameObject& object, float alpha, bool parentIsElement);
    void addCard(const GameObject& object, float alpha, bool hasRect, bool hasImage);
    void drawTree(const GameObject& object, const UiFrame& frame, float alpha);

    AtlasTexture* textures_ = nullptr;
    UiBatcher batcher_;
    TextLayout layout_;
    std::vector<Card> cards_;
    std::vector<Placed> placed_;
};

}  // namespace rl
