#pragma once
#include <string>

#include "platform/core/ObjectId.h"
#include "platform/render/GroundDetail.h"
#include "platform/render/Letterbox.h"
#include "platform/render/MeshBatcher.h"
#include "platform/render/ModelBatcher.h"
#include "platform/render/ShadowPass.h"
#include "platform/render/SkyPass.h"
#include "platform/render/WorldUiRenderer.h"

namespace rl {

class AtlasTexture;
class Camera;
class Frustum;
class GameObject;
class ModelRenderer;
class Transform;

// Draws the scene model: every enabled camera by depth (clearing as it asks), the mesh renderers it sees with
// their first material, lit by the first directional light and fogged by RenderSettings, then the particles as
// camera-facing quads. Transparent surfaces and particles follow the opaque ones, far to near; images and text
// labels placed in the world (see WorldUiRenderer) come last.
class WorldRenderer {
public:
    bool init(AtlasTexture& textures, std::string& error);
    // Draws into the letterboxed viewport of the window.
    void draw(const Letterbox& letterbox);

    int drawCalls() const { return batcher_.drawCalls() + models_.drawCalls() + worldUi_.drawCalls(); }
    int instancesDrawn() const { return batcher_.instancesDrawn() + models_.instancesDrawn(); }
    void resetStats() {
        batcher_.resetStats();
        models_.resetStats();
        worldUi_.resetStats();
    }

    // The sun's shadows (on by default where the GPU can make the map; the quality governor may turn them off).
    void setShadows(bool on) { shadowsOn_ = on; }
    // Redraw the map every other frame only (the last map is reused in between, with its own matrices).
    void setShadowHalfRate(bool on) { shadowHalfRate_ = on; }
    bool shadows() const { return shadowsOn_ && shadowReady_; }

    // Local to world of a transform, rotation and scale of every parent included.
    static Mat4 localToWorld(const Transform& t);

private:
    void drawCamera(const Camera& camera);
    void addRenderers(const Camera& camera, const Mat4& view);
    void addModel(const ModelRenderer& renderer, const Frustum& frustum, const Mat4& view);
    // Draws the opaque shapes and models the light's box reaches, and whose shadows the camera may see, into the
    // shadow map.
    void drawShadowMap(const Camera& camera, const SceneLighting& lighting);
    // Whether a caster's shadow (its world box swept along the light to below the ground) meets the view.
    static bool shadowMayBeSeen(const Frustum& view, const Vector3& center, const Vector3& extents,
                                const Vector3& lightDirection);
    // No ground lies lower than this (metres): shadows are followed down to it.
    static constexpr float shadowFloor = -5;
    SceneLighting sceneLighting() const;
    void drawSky(const Camera& camera, const SceneLighting& lighting);
    void addGroundDetail(MeshInstance& inst, const GameObject& object, const Mat4& model) const;
    void addParticles(const Camera& camera, const Mat4& view);

    AtlasTexture* textures_ = nullptr;
    MeshBatcher batcher_;
    ModelBatcher models_;
    WorldUiRenderer worldUi_;
    ShadowPass shadow_;
    SkyPass sky_;
    GroundDetail ground_;
    bool shadowReady_ = false, shadowsOn_ = true, shadowHalfRate_ = false;
    ObjectId shadowCamera_;  // the camera the map was last drawn for (generation-checked: a new camera redraws)
    int shadowAge_ = 0;      // frames since then
    int viewport_[4] = {0, 0, 1, 1};
    int viewportHeight_ = 1;
    float pixelsPerUnit_ = 1;  // on screen, one metre away from the current camera
};

}  // namespace rl
