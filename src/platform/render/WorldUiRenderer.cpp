#include "platform/render/WorldUiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/content/TypeInfo.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/AtlasTexture.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/WorldRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace rl {

namespace {

// What the renderer needs to know of an object's components, in one pass over them. Types are told apart by
// their registered type rather than by dynamic_cast, which costs more on every object of the scene.
struct Kinds {
    bool canvas = false, rect = false, image = false, text = false;
    float groupAlpha = 1;
};

Kinds kindsOf(const GameObject& object) {
    static const TypeInfo& canvasType = Canvas::staticType();
    static const TypeInfo& rectType = RectTransform::staticType();
    static const TypeInfo& imageType = Image::staticType();
    static const TypeInfo& textType = Text::staticType();
    static const TypeInfo& groupType = CanvasGroup::staticType();
    Kinds k;
    for (const auto& c : object.components()) {
        if (c->isBeingDestroyed()) continue;
        const TypeInfo& type = c->typeInfo();
        if (type.isA(imageType)) {
            k.image = true;
        } else if (type.isA(textType)) {
            k.text = true;
        } else if (type.isA(rectType)) {
            k.rect = true;
        } else if (type.isA(canvasType)) {
            k.canvas = true;
        } else if (type.isA(groupType)) {
            const auto& group = static_cast<const CanvasGroup&>(*c);
            if (group.enabled()) k.groupAlpha *= group.alpha;
        }
    }
    return k;
}

bool takesPart(const GameObject& object) {
    return object.activeSelf() && !object.isBeingDestroyed();
}

float length(float x, float y, float z) {
    return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

bool WorldUiRenderer::init(AtlasTexture& textures, std::string& error) {
    textures_ = &textures;
    if (!batcher_.init(error)) return false;
    batcher_.setAtlas(textures.texture(), textures.atlas());
    cards_.reserve(256);
    placed_.reserve(256);
    return true;
}

void WorldUiRenderer::collect() {
    cards_.clear();
    const Scene* scene = Scene::current();
    if (!scene) return;
    for (const auto& root : scene->roots())
        collectFrom(*root, 1, false);
}

void WorldUiRenderer::collectFrom(const GameObject& object, float alpha, bool parentIsElement) {
    if (!takesPart(object)) return;
    // The walk meets every active object of the scene and is bound by memory latency: ask for the components
    // and children together rather than one miss after another.
    const Transform& t = object.transform();
    for (const auto& c : object.components())
        __builtin_prefetch(c.get());
    for (size_t i = 0; i < t.childCount(); ++i)
        __builtin_prefetch(&t.getChild(i));
    const Kinds k = kindsOf(object);
    // A canvas anywhere above puts the tree on the screen (or hides it, when disabled).
    if (k.canvas) return;
    const bool element = k.rect || k.image || k.text;
    // A child with a rect transform belongs to its parent's card; anything else is placed by its transform.
    if (element && !(k.rect && parentIsElement)) addCard(object, alpha, k.rect, k.image);
    alpha *= k.groupAlpha;
    if (alpha <= 0) return;
    for (size_t i = 0; i < t.childCount(); ++i)
        collectFrom(*t.getChild(i).gameObject(), alpha, element);
}

void WorldUiRenderer::addCard(const GameObject& object, float alpha, bool hasRect, bool hasImage) {
    const Mat4 m = WorldRenderer::localToWorld(object.transform());
    Card card;
    card.object = &object;
    card.alpha = alpha;
    card.position = {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
    card.scale = {length(m.at(0, 0), m.at(1, 0), m.at(2, 0)), length(m.at(0, 1), m.at(1, 1), m.at(2, 1))};
    if (const RectTransform* rt = hasRect ? object.getComponent<RectTransform>() : nullptr) {
        card.size = rt->sizeDelta;
        card.pivot = rt->pivot;
    } else {
        card.size = hasImage ? Vector2{defaultImageSize, defaultImageSize} : Vector2{0, 0};
        card.pivot = {0.5f, 0.5f};
    }
    cards_.push_back(card);
}

void WorldUiRenderer::draw(const Camera& camera, const Mat4& view, const Mat4& projection,
                           const SceneLighting& lighting) {
    placed_.clear();
    for (size_t i = 0; i < cards_.size(); ++i) {
        const Card& card = cards_[i];
        if (!(camera.cullingMask & LayerMask::maskOf(card.object->layer()))) continue;
        const Vector3 v = view.transformPoint(card.position);
        // Behind the camera (or at it) a card has no face to show.
        if (v.z <= camera.nearClipPlane) continue;
        placed_.push_back({v.z, static_cast<int>(i), {v.x, v.y}});
    }
    if (placed_.empty()) return;
    // Far to near so that nearer cards blend over farther ones; ties keep the scene's order.
    std::sort(placed_.begin(), placed_.end(), [](const Placed& a, const Placed& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.card < b.card;
    });

    batcher_.setAtlas(textures_->texture(), textures_->atlas());
    batcher_.beginWorld(projection, lighting);
    for (const Placed& p : placed_) {
        const Card& card = cards_[p.card];
        UiFrame frame;
        // The card's own axes are the camera's: reference pixels scaled into metres, pivot on the object.
        frame.toScreen = Affine2{card.scale.x * metresPerPixel, 0, 0, card.scale.y * metresPerPixel, p.at.x, p.at.y};
        frame.localRect = Rect({-card.pivot.x * card.size.x, -card.pivot.y * card.size.y}, card.size);
        batcher_.setPlaneDepth(p.depth);
        drawTree(*card.object, frame, card.alpha);
    }
    batcher_.flush();
}

void WorldUiRenderer::drawTree(const GameObject& object, const UiFrame& frame, float alpha) {
    const CanvasGroup* group = object.getComponent<CanvasGroup>();
    if (group && group->enabled()) alpha *= group->alpha;
    if (alpha <= 0) return;
    UiRenderer::drawGraphics(batcher_, *textures_, layout_, object, frame, alpha);
    const Transform& t = object.transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        const GameObject& child = *t.getChild(i).gameObject();
        if (!takesPart(child) || child.getComponent<Canvas>()) continue;
        // Children without a rect transform are cards of their own.
        if (const RectTransform* rt = child.getComponent<RectTransform>())
            drawTree(child, UiLayout::childFrame(frame, *rt), alpha);
    }
}

}  // namespace rl
