#include "platform/ui/UiLayout.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace rl {
namespace {
Vector2 mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The element's own turn: local scale (x, y) and rotation about Z, about its pivot.
Affine2 ownTurn(const Transform& t, Vector2 at) {
    const Vector3& s = t.localScale();
    return Affine2::trs(at, t.localEulerAngles().z, {s.x, s.y});
}

UiFrame rootCanvasFrame(const GameObject& object) {
    Vector2 size = Canvas::screenSize();
    return {ownTurn(object.transform(), size * 0.5f), Rect(size * -0.5f, size)};
}

// Top-down from the scene root; inCanvas tells whether a canvas was met above.
UiFrame frameOfImpl(const GameObject& object, bool& inCanvas) {
    const Transform* parent = object.transform().parent();
    UiFrame f = parent ? frameOfImpl(*parent->gameObject(), inCanvas) : UiLayout::screenFrame();
    if (!inCanvas && object.getComponent<Canvas>()) {
        inCanvas = true;
        return rootCanvasFrame(object);
    }
    if (const RectTransform* rt = object.getComponent<RectTransform>()) return UiLayout::childFrame(f, *rt);
    return f;
}

void applyGroup(const GameObject& object, UiNode& node) {
    const CanvasGroup* g = object.getComponent<CanvasGroup>();
    if (!g || !g->enabled()) return;
    node.alpha *= g->alpha;
    node.interactable = node.interactable && g->interactable;
    node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
}
}  // namespace

UiFrame UiLayout::screenFrame() {
    return {Affine2{}, Rect({0, 0}, Canvas::screenSize())};
}

UiFrame UiLayout::frameOf(const GameObject& object) {
    bool inCanvas = false;
    return frameOfImpl(object, inCanvas);
}

Vector2 UiLayout::pivotInParent(const Rect& parentRect, const RectTransform& rt) {
    Vector2 lo = parentRect.min() + mul(parentRect.size(), rt.anchorMin);
    Vector2 hi = parentRect.min() + mul(parentRect.size(), rt.anchorMax);
    return lo + mul(hi - lo, rt.pivot) + rt.anchoredPosition;
}

UiFrame UiLayout::childFrame(const UiFrame& parent, const RectTransform& rt) {
    Vector2 size = mul(rt.anchorMax - rt.anchorMin, parent.localRect.size()) + rt.sizeDelta;
    Vector2 at = pivotInParent(parent.localRect, rt);
    return {parent.toScreen * ownTurn(rt.transform(), at), Rect(mul(rt.pivot, size) * -1.0f, size)};
}

bool UiLayout::rootNode(const Canvas& canvas, UiNode& out) {
    GameObject* object = canvas.gameObject();
    if (!canvas.isActiveAndEnabled() || object->isBeingDestroyed()) return false;
    out.object = object;
    out.frame = frameOf(*object);
    applyGroup(*object, out);
    return true;
}

bool UiLayout::childNode(const UiNode& parent, GameObject& child, UiNode& out) {
    if (!child.activeSelf() || child.isBeingDestroyed()) return false;
    if (const Canvas* nested = child.getComponent<Canvas>(); nested && !nested->enabled()) return false;
    out.object = &child;
    out.alpha = parent.alpha;
    out.interactable = parent.interactable;
    out.blocksRaycasts = parent.blocksRaycasts;
    const RectTransform* rt = child.getComponent<RectTransform>();
    out.frame = rt ? childFrame(parent.frame, *rt) : parent.frame;
    applyGroup(child, out);
    return true;
}

}  // namespace rl
