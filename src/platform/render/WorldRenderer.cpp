/*
 * Turns the scene model into GL draws, one pass per camera. A frame starts in draw, which sets the
 * viewport and gathers the world-placed UI once. Each camera then gets its lighting, perhaps a
 * shadow map, a clear, and its renderers and particles queued into two batchers that are flushed
 * opaque first, then sky, then transparent. The shadow map goes through the same two batchers, so
 * it has to be finished before the camera's own begin calls. The viewport and pixelsPerUnit_ are
 * kept in members for the steps that follow, and init must have succeeded before draw.
 */
#include "platform/render/WorldRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ModelRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/RenderModel.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/AtlasTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/DisplayComfort.h"

namespace rl {

namespace {

PrimitiveShape shapeOf(MeshKind kind) {
    switch (kind) {
        case MeshKind::Cube:
            return PrimitiveShape::Cube;
        case MeshKind::Sphere:
            return PrimitiveShape::Sphere;
        case MeshKind::Cylinder:
            return PrimitiveShape::Cylinder;
        case MeshKind::Capsule:
            return PrimitiveShape::Capsule;
        case MeshKind::Cone:
            return PrimitiveShape::Cone;
        case MeshKind::Plane:
            return PrimitiveShape::Plane;
        case MeshKind::Quad:
            return PrimitiveShape::Quad;
    }
    // Reached for a value outside the enumerators: it draws as a cube.
    return PrimitiveShape::Cube;
}

// Elements are copied in order without transposing, so the camera's arrays must be laid out as
// Mat4::m is.
Mat4 fromArray(const std::array<float, 16>& a) {
    Mat4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = a[i];
    return m;
}

void setColor(MeshInstance& inst, const Color& c) {
    inst.color[0] = c.r;
    inst.color[1] = c.g;
    inst.color[2] = c.b;
    inst.color[3] = c.a;
}

// Fills the texture fields; false when the material draws untextured.
bool setTexture(MeshInstance& inst, AtlasTexture& textures, const Material& m) {
    if (m.mainTexture.empty()) return false;
    const SpriteAtlas::Sprite* s = textures.sprite(m.mainTexture);
    // A name the atlas doesn't hold counts as untextured too, and inst is left as it was.
    if (!s) return false;
    // Corner and size, not two corners: a sprite from u 0.25 to 0.75 is stored as 0.25 and 0.5.
    inst.uvRect[0] = s->u0;
    inst.uvRect[1] = s->v0;
    inst.uvRect[2] = s->u1 - s->u0;
    inst.uvRect[3] = s->v1 - s->v0;
    inst.uvTransform[0] = m.mainTextureOffset.x;
    inst.uvTransform[1] = m.mainTextureOffset.y;
    inst.uvTransform[2] = m.mainTextureScale.x;
    inst.uvTransform[3] = m.mainTextureScale.y;
    return true;
}

// The z row of the view transform alone, which is all that sorting and size tests need. It grows
// away from the camera: with the camera at z = -10 looking along +z, a point at z = 5 has depth
// 15.
float viewDepth(const Mat4& view, const Vector3& p) {
    return view.at(2, 0) * p.x + view.at(2, 1) * p.y + view.at(2, 2) * p.z + view.at(2, 3);
}

}  // namespace

bool WorldRenderer::init(AtlasTexture& textures, std::string& error) {
    // Kept as a plain pointer and used by each draw, so the atlas must outlive this renderer.
    textures_ = &textures;
    // The chain stops at the first failure, leaving the later passes uninitialised.
    if (!batcher_.init(error) || !models_.init(error) || !sky_.init(error)) return false;
    // Without a depth-texture framebuffer the game still draws, only without shadows.
    shadowReady_ = shadow_.init();
    ground_.init();
    batcher_.setAtlasTexture(textures.texture());
    return worldUi_.init(textures, error);
}

// Walks up from the transform to its root, then multiplies back down, so each local matrix applies
// before its parent's. A child at x = 2 under a parent at x = 10 with scale 3 lands at 10 + 3 * 2
// = 16.
Mat4 WorldRenderer::localToWorld(const Transform& t) {
    constexpr int kMaxDepth = 256;
    const Transform* chain[kMaxDepth];
    int n = 0;
    // The chain lives on the stack; past 256 levels the ancestors nearest the root are left out.
    for (const Transform* p = &t; p && n < kMaxDepth; p = p->parent())
        chain[n++] = p;
    Mat4 m;
    for (int i = n - 1; i >= 0; --i) {
        const Transform& c = *chain[i];
        m = m * Mat4::trs(c.localPosition(), c.localRotation(), c.localScale());
    }
    return m;
}

void WorldRenderer::draw(const Letterbox& letterbox) {
    const Letterbox::Rect& vp = letterbox.viewport();
    glViewport(vp.x, vp.y, vp.width, vp.height);
    // glClear ignores the viewport but obeys the scissor box, so this keeps the cameras' clears
    // off the letterbox bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    viewportHeight_ = vp.height;
    // drawShadowMap changes the viewport and puts it back from these.
    viewport_[0] = vp.x, viewport_[1] = vp.y, viewport_[2] = vp.width, viewport_[3] = vp.height;
    // Asked for again each frame, so a texture replaced since init is picked up.
    batcher_.setAtlasTexture(textures_->texture());
    // Gathered once, before the loop: the cameras share the same cards and each picks its own by
    // culling mask.
    worldUi_.collect();
    for (const Camera* camera : Camera::allCameras())
        drawCamera(*camera);
    glDisable(GL_SCISSOR_TEST);
}

SceneLighting WorldRenderer::sceneLighting() const {
    SceneLighting lighting;
    // Black stands for "no sun": drawCamera skips shadows on it and drawSky the glow.
    lighting.lightColor = Color{0, 0, 0, 1};
    for (const Light* light : RenderModel::lights()) {
        // The first active directional light wins; further ones and other light types add nothing
        // here.
        if (light->type != LightType::Directional || !light->isActiveAndEnabled()) continue;
        lighting.lightDirection = light->transform().forward();
        // Intensity is folded into the colour, so a sun of intensity 0 counts as no sun.
        lighting.lightColor = Color{light->color.r * light->intensity, light->color.g * light->intensity,
                                    light->color.b * light->intensity, 1};
        break;
    }
    // Without a gradient both ambient colours are the same, which makes the ambient light flat.
    lighting.ambientColor = RenderSettings::ambientGradient ? RenderSettings::ambientSky : RenderSettings::ambientLight;
    lighting.ambientGroundColor =
        RenderSettings::ambientGradient ? RenderSettings::ambientGround : RenderSettings::ambientLight;
    if (RenderSettings::fog) {
        switch (RenderSettings::fogMode) {
            case FogMode::Linear:
                lighting.fog = SceneLighting::Fog::Linear;
                break;
            case FogMode::Exponential:
                lighting.fog = SceneLighting::Fog::Exponential;
                break;
            case FogMode::ExponentialSquared:
                lighting.fog = SceneLighting::Fog::ExponentialSquared;
                break;
        }
    }
    // Distances are multiplied and density divided, so all fog modes stretch alike: at scale 2 a
    // start of 20 becomes 40 and a density of 0.02 becomes 0.01. The scale must not be zero.
    const float scale = RenderSettings::fogDistanceScale;
    lighting.fogStart = RenderSettings::fogStartDistance * scale;
    lighting.fogEnd = RenderSettings::fogEndDistance * scale;
    lighting.fogDensity = RenderSettings::fogDensity / scale;
    lighting.fogColor = RenderSettings::fogColor;
    lighting.detailTexture = ground_.texture();
    return lighting;
}

void WorldRenderer::drawCamera(const Camera& camera) {
    SceneLighting lighting = sceneLighting();
    const Mat4 view = fromArray(camera.worldToCameraMatrix());
    const bool sunlit = lighting.lightColor.r + lighting.lightColor.g + lighting.lightColor.b > 0;
    if (shadows() && sunlit) {
        // At half rate the map is redrawn every other frame (software GL pays dearly for it); in between the last
        // one is used with the matrices it was drawn with, so shadows trail moving things by one frame at most.
        const bool fresh = shadowHalfRate_ && camera.id() == shadowCamera_ && ++shadowAge_ < 2;
        // After a redraw the age is 0; the next frame makes it 1 and reuses the map, the one after
        // makes it 2 and redraws. Two shadowed cameras taking turns don't match the stored id, so
        // both redraw each frame.
        if (!fresh) {
            drawShadowMap(camera, lighting);
            shadowCamera_ = camera.id();
            shadowAge_ = 0;
        }
        lighting.shadowTexture = shadow_.texture();
        // Built from the current view even when the map is reused, as the camera may have moved
        // since the map was drawn.
        lighting.shadowMatrix = shadow_.shadowMatrix(view);
    }

    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            // The skybox clears to a flat colour as well; that is the whole sky when no gradient
            // is drawn later.
            const Color c =
                camera.clearFlags == CameraClearFlags::Skybox ? RenderSettings::skyColor : camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1);
            // glClear leaves the depth buffer alone while depth writes are masked off, and an
            // earlier pass may have left them so.
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Keeps the colours already drawn and resets depth, so this camera's picture lies over the
        // earlier ones.
        case CameraClearFlags::Depth:
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    // Half the height over the tangent of half the vertical field of view, in degrees: 1080 pixels
    // at 60 degrees give 540 / 0.577, about 935 pixels per metre at depth 1. Must be set before
    // addRenderers, which sizes meshes with it.
    pixelsPerUnit_ =
        static_cast<float>(viewportHeight_) * 0.5f / std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const Mat4 projection = fromArray(camera.projectionMatrix());
    batcher_.begin(view, projection, lighting);
    models_.begin(view, projection, lighting);
    addRenderers(camera, view);
    addParticles(camera, view);
    // Models are opaque: drawn with the shapes' opaque ones; the sky fills what they leave, and the transparent
    // surfaces blend over all of it.
    models_.flush();
    batcher_.flushOpaque();
    if (camera.clearFlags == CameraClearFlags::Skybox && RenderSettings::skyGradient) drawSky(camera, lighting);
    batcher_.flushTransparent();
    worldUi_.draw(camera, view, projection, lighting);
}

void WorldRenderer::drawSky(const Camera& camera, const SceneLighting& lighting) {
    // The light's direction is the way its rays travel, so the sun stands the opposite way.
    const Vector3 towardsSun = (-lighting.lightDirection).normalized();
    if (RenderSettings::skyPalette) {
        // No sun in the scene: no glow either.
        const bool sunlit = lighting.lightColor.r + lighting.lightColor.g + lighting.lightColor.b > 0;
        sky_.draw(camera, RenderSettings::skyZenith, RenderSettings::skyHorizon, towardsSun,
                  sunlit ? RenderSettings::skySun : Color{0, 0, 0, 1});
        return;
    }
    // Without a palette the gradient is derived from the one sky colour. With fog the horizon
    // takes the fog colour, so that distant fogged things melt into it; otherwise it goes 45% of
    // the way to white, a channel of 0.4 becoming 0.67.
    const Color& s = RenderSettings::skyColor;
    const Color horizon =
        RenderSettings::fog ? RenderSettings::fogColor : Color::lerpUnclamped(s, Color::white(), 0.45f);
    const Color zenith{s.r * 0.85f, s.g * 0.88f, s.b * 0.95f, 1};
    sky_.draw(camera, zenith, horizon, towardsSun, lighting.lightColor);
}

void WorldRenderer::addRenderers(const Camera& camera, const Mat4& view) {
    const Frustum frustum = camera.frustum();
    for (Renderer* r : RenderModel::renderers()) {
        const GameObject* object = r->gameObject();
        // Tested first, being much cheaper than the matrix and box work below.
        if (!(camera.cullingMask & LayerMask::maskOf(object->layer()))) continue;
        if (const auto* model = dynamic_cast<const ModelRenderer*>(r)) {
            if (r->isActiveAndEnabled()) addModel(*model, frustum, view);
            continue;
        }
        // Only mesh renderers have a shape to draw; the model may hold other kinds.
        const auto* mesh = componentCast<MeshRenderer>(r);
        if (!mesh || !r->isActiveAndEnabled()) continue;
        const Mat4 model = localToWorld(r->transform());
        // World box of the mesh's local box under the full matrix.
        const Bounds local = MeshRenderer::meshBounds(mesh->mesh);
        Bounds world;
        // Absolute values make each local axis add its full reach, so the box encloses the mesh
        // however it is turned. A unit cube turned 45 degrees about y gets half extents of about
        // 0.707 on x and z, up from 0.5.
        world.center = model.transformPoint(local.center);
        for (int axis = 0; axis < 3; ++axis)
            world.extents[axis] = std::fabs(model.at(axis, 0)) * local.extents.x +
                                  std::fabs(model.at(axis, 1)) * local.extents.y +
                                  std::fabs(model.at(axis, 2)) * local.extents.z;
        if (!frustum.intersects(world)) continue;

        const Material defaultMaterial;
        const Material& material = r->materials.empty() ? defaultMaterial : r->materials.front();
        MeshInstance inst;
        const Mat4 modelView = view * model;
        for (int i = 0; i < 16; ++i)
            inst.modelView[i] = modelView.m[i];
        setColor(inst, material.color);
        const bool textured = setTexture(inst, *textures_, material);
        // A plane whose material has a usable texture keeps it; ground detail is for the bare
        // ones.
        if (!textured && mesh->mesh == MeshKind::Plane) addGroundDetail(inst, *object, model);
        const float depth = viewDepth(view, world.center);
        const float radius = world.extents.magnitude();
        // Estimates the size on screen from the sphere around the box: radius 0.5 at depth 50 with
        // 935 pixels per unit is about 19 pixels. Requiring depth > radius keeps the division away
        // from zero and leaves full detail on anything the camera is inside of or close against.
        const bool coarse = depth > radius && 2 * radius / depth * pixelsPerUnit_ < MeshBatcher::coarseBelowPixels;
        batcher_.add(shapeOf(mesh->mesh), inst, material.transparent, textured, depth, coarse);
    }
}

void WorldRenderer::addGroundDetail(MeshInstance& inst, const GameObject& object, const Mat4& model) const {
    const GroundDetail::Layer layer = GroundDetail::layerFor(object.tag(), object.name());
    if (layer == GroundDetail::None) return;
    inst.params[1] = static_cast<float>(layer);
    // The plane is 10 m across before scaling: tile by metres on the ground, whatever the plane's size. A strip
    // spans its width once and repeats along its length.
    const float sx = std::hypot(model.at(0, 0), model.at(1, 0), model.at(2, 0));
    const float sz = std::hypot(model.at(0, 2), model.at(1, 2), model.at(2, 2));
    const bool strip = GroundDetail::isStrip(layer);
    // A plane scaled by 3 is 30 m wide and so repeats 30 / tileMetres times.
    inst.uvTransform[2] = strip ? 1 : sx * 10 / GroundDetail::tileMetres;
    inst.uvTransform[3] = sz * 10 / (strip ? GroundDetail::stripMetres : GroundDetail::tileMetres);
    if (layer == GroundDetail::Water) {
        // Water drifts slowly.
        const float t = static_cast<float>(std::fmod(Time::unscaledTimeAsDouble(), 1000.0));
        inst.uvTransform[0] = t * 0.035f;
        inst.uvTransform[1] = t * 0.02f;
    }
}

// Same box test as for meshes, but the result goes to the model batcher. Of the material, just the
// first one's colour is used, as a tint; with no material the tint is white.
void WorldRenderer::addModel(const ModelRenderer& r, const Frustum& frustum, const Mat4& view) {
    if (!r.model.model) return;
    const Mat4 model = localToWorld(r.transform());
    const Bounds local = r.localBounds();
    Bounds world;
    world.center = model.transformPoint(local.center);
    for (int axis = 0; axis < 3; ++axis)
        world.extents[axis] = std::fabs(model.at(axis, 0)) * local.extents.x +
                              std::fabs(model.at(axis, 1)) * local.extents.y +
                              std::fabs(model.at(axis, 2)) * local.extents.z;
    if (!frustum.intersects(world)) return;
    const Color tint = r.materials.empty() ? Color::white() : r.materials.front().color;
    models_.add(*r.model.model, r.model.node, view * model, tint);
}

bool WorldRenderer::shadowMayBeSeen(const Frustum& view, const Vector3& center, const Vector3& extents,
                                    const Vector3& lightDirection) {
    // The caster's box swept along the light down to below the lowest ground: its shadow falls inside it. Half
    // the map's circle lies outside a portrait view, so this leaves out about half the casters the map reaches.
    const Vector3 d = lightDirection.normalized();
    // Metres dropped per metre travelled along the light.
    const float down = -d.y;
    float reach = ShadowPass::casterReach;
    // Distance from the box's top to the floor along the light: top at 4, floor at -5 and down 0.5
    // give 9 / 0.5 = 18 m. A light near the horizon would give a huge or infinite distance, so it
    // keeps the fixed reach.
    if (down > 0.05f) reach = std::min(reach, (center.y + extents.y - shadowFloor) / down);
    // A box wholly below the floor would get a negative reach; at 0 it is tested where it stands.
    reach = std::max(reach, 0.0f);
    Bounds swept;
    // Centred halfway along the sweep and grown by half the travel on each axis, the box covers
    // both the caster and the end of its path.
    swept.center = center + d * (reach * 0.5f);
    swept.extents = {extents.x + std::fabs(d.x) * reach * 0.5f, extents.y + std::fabs(d.y) * reach * 0.5f,
                     extents.z + std::fabs(d.z) * reach * 0.5f};
    return view.intersects(swept);
}

void WorldRenderer::drawShadowMap(const Camera& camera, const SceneLighting& lighting) {
    const Frustum view = camera.frustum();
    shadow_.begin(camera, lighting.lightDirection);
    // A copy, so the camera's own lighting keeps its fog and colour output.
    SceneLighting casters = lighting;
    casters.fog = SceneLighting::Fog::None;
    casters.depthOnly = true;
    const Mat4& lightView = shadow_.lightView();
    batcher_.begin(lightView, shadow_.lightProjection(), casters);
    models_.begin(lightView, shadow_.lightProjection(), casters);
    for (Renderer* r : RenderModel::renderers()) {
        if (!r->isActiveAndEnabled()) continue;
        if (!(camera.cullingMask & LayerMask::maskOf(r->gameObject()->layer()))) continue;
        const auto* model = dynamic_cast<const ModelRenderer*>(r);
        const auto* mesh = model ? nullptr : dynamic_cast<const MeshRenderer*>(r);
        // Ground planes and cards receive shadows but cast none; see-through surfaces cast none either.
        if (mesh && (mesh->mesh == MeshKind::Plane || mesh->mesh == MeshKind::Quad)) continue;
        if (!model && !mesh) continue;
        if (model && !model->model.model) continue;
        // Judged by the first material, the one the camera pass draws with.
        if (!r->materials.empty() && r->materials.front().transparent) continue;
        const Mat4 world = localToWorld(r->transform());
        const Bounds local = r->localBounds();
        Vector3 extents;
        for (int axis = 0; axis < 3; ++axis)
            extents[axis] = std::fabs(world.at(axis, 0)) * local.extents.x +
                            std::fabs(world.at(axis, 1)) * local.extents.y +
                            std::fabs(world.at(axis, 2)) * local.extents.z;
        const Vector3 center = world.transformPoint(local.center);
        // The test against the light's reach takes a bounding sphere and comes first; the swept
        // box is worked out for what remains.
        if (!shadow_.mayCast(center, extents.magnitude())) continue;
        if (!shadowMayBeSeen(view, center, extents, lighting.lightDirection)) continue;
        const Mat4 modelView = lightView * world;
        if (model) {
            models_.add(*model->model.model, model->model.node, modelView, Color::white());
            continue;
        }
        MeshInstance inst;
        for (int i = 0; i < 16; ++i)
            inst.modelView[i] = modelView.m[i];
        setColor(inst, Color::white());
        // Order doesn't matter when only depth is written, so depth is 0, and the coarse shape is
        // used at any distance.
        batcher_.add(shapeOf(mesh->mesh), inst, false, false, 0, true);
    }
    // Both batchers must be emptied before shadow_.end(), while the map is still the target.
    models_.flush();
    batcher_.flush();
    shadow_.end();
    // The camera's clear comes next and relies on the window's viewport and scissor box being
    // back.
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
}

void WorldRenderer::addParticles(const Camera& camera, const Mat4& view) {
    // Giving each quad the camera's own rotation turns it to face the view.
    const Quaternion facing = camera.transform().rotation();
    const SpriteAtlas::Sprite* defaultSprite = textures_->sprite("particle");
    for (const ParticleSystem* system : RenderModel::particleSystems()) {
        if (system->particleCount() == 0) continue;
        if (!(camera.cullingMask & LayerMask::maskOf(system->gameObject()->layer()))) continue;
        const Material& material = system->material;
        // One instance serves the whole system: texture fields are set once, and the loop rewrites
        // just the matrix and colour.
        MeshInstance inst;
        bool textured = setTexture(inst, *textures_, material);
        // The default sprite is for materials that name no texture; a named one missing from the
        // atlas stays untextured.
        if (!textured && material.mainTexture.empty() && defaultSprite) {
            inst.uvRect[0] = defaultSprite->u0;
            inst.uvRect[1] = defaultSprite->v0;
            inst.uvRect[2] = defaultSprite->u1 - defaultSprite->u0;
            inst.uvRect[3] = defaultSprite->v1 - defaultSprite->v0;
            textured = true;
        }
        inst.params[0] = 0;  // particles glow in their own colour
        const float alpha =
            DisplayComfort::reducedFlashes && system->isBrightBurst() ? DisplayComfort::dimmedFlashAlpha : 1.0f;
        // Local particles follow their system's transform; otherwise positions are already in
        // world space and the matrix goes unused.
        const bool local = system->simulationSpace == ParticleSimulationSpace::Local;
        const Mat4 systemMatrix = local ? localToWorld(system->transform()) : Mat4{};
        for (const Particle& p : system->particles()) {
            const Vector3 position = local ? systemMatrix.transformPoint(p.position) : p.position;
            // Size is applied directly in world units, so the system's scale moves local particles
            // apart but doesn't enlarge them.
            const Mat4 m = view * Mat4::trs(position, facing, {p.size, p.size, p.size});
            for (int i = 0; i < 16; ++i)
                inst.modelView[i] = m.m[i];
            setColor(inst, Color{p.color.r * material.color.r, p.color.g * material.color.g,
                                 p.color.b * material.color.b, p.color.a * material.color.a * alpha});
            // Queued as transparent whatever the material says, each with its own depth so that it
            // sorts among the other see-through surfaces.
            batcher_.add(PrimitiveShape::Quad, inst, true, textured, viewDepth(view, position));
        }
    }
}

}  // namespace rl
