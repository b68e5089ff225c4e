#include "platform/ui/UiEventSystem.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiLayout.h"

namespace rl {
namespace {
UiEventSystem* gCurrentEventSystem = nullptr;
constexpr int mousePointer = -1;

GameObject* parentOf(const GameObject* o) {
    const Transform* p = o->transform().parent();
    return p ? p->gameObject() : nullptr;
}

bool hasActiveHandler(const GameObject& o) {
    for (const auto& c : o.components())
        if (auto* h = componentCast<PointerHandler>(c.get()); h && h->isActiveAndEnabled()) return true;
    return false;
}

GameObject* handlerObjectFrom(GameObject* o) {
    for (; o; o = parentOf(o))
        if (hasActiveHandler(*o)) return o;
    return nullptr;
}

// Indexes, not iterators: a handler may add components to its own object.
template <class Fn>
void forEachHandler(GameObject& o, bool activeOnly, Fn fn) {
    for (size_t i = 0; i < o.components().size(); ++i) {
        auto* h = componentCast<PointerHandler>(o.components()[i].get());
        if (!h || h->isBeingDestroyed() || (activeOnly && !h->isActiveAndEnabled())) continue;
        fn(*h);
    }
}

bool hitsGraphic(const UiNode& node, Vector2 p) {
    for (const auto& c : node.object->components())
        if (auto* g = componentCast<Graphic>(c.get()); g && g->raycastTarget && g->isActiveAndEnabled())
            return node.frame.contains(p);
    return false;
}

int depthOf(const GameObject* o) {
    int d = 0;
    while ((o = parentOf(o)))
        ++d;
    return d;
}

// True when a comes before b in the hierarchy, parents before their children (so b draws over a).
bool hierarchyBefore(const GameObject& a, const GameObject& b) {
    const GameObject* x = &a;
    const GameObject* y = &b;
    int dx = depthOf(x), dy = depthOf(y);
    for (; dx > dy; --dx)
        x = parentOf(x);
    for (; dy > dx; --dy)
        y = parentOf(y);
    if (x == y) return depthOf(&a) < depthOf(&b);  // one holds the other
    while (parentOf(x) != parentOf(y)) {
        x = parentOf(x);
        y = parentOf(y);
    }
    return x->transform().siblingIndex() < y->transform().siblingIndex();
}

// Topmost first: higher sorting order, then later in the hierarchy.
bool drawnAbove(const Canvas& a, const Canvas& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return hierarchyBefore(*b.gameObject(), *a.gameObject());
}
}  // namespace

UiEventSystem::UiEventSystem(Scene& scene, const InputState& input) : scene_(scene), input_(input) {
    pointers_.reserve(16);
    canvases_.reserve(32);
    if (!gCurrentEventSystem) gCurrentEventSystem = this;
}

UiEventSystem::UiEventSystem(Scene& scene) : UiEventSystem(scene, Input::state()) {}

UiEventSystem::~UiEventSystem() {
    if (gCurrentEventSystem == this) gCurrentEventSystem = nullptr;
}

UiEventSystem* UiEventSystem::current() {
    return gCurrentEventSystem;
}

void UiEventSystem::makeCurrent() {
    gCurrentEventSystem = this;
}

void UiEventSystem::reset() {
    pointers_.clear();
}

void UiEventSystem::step() {
    ++step_;
    const int touches = input_.touchCount();
    if (touches > 0) {
        for (int i = 0; i < touches; ++i) {
            Touch t = input_.getTouch(i);
            handle(t.fingerId, t.position, t.phase);
        }
    } else {
        // The mouse counts only while no finger is down, so one press is never seen twice.
        Vector2 m = input_.mousePosition();
        if (input_.getMouseButtonDown(0))
            handle(mousePointer, m, TouchPhase::Began);
        else if (input_.getMouseButton(0))
            handle(mousePointer, m, TouchPhase::Moved);
        if (input_.getMouseButtonUp(0)) handle(mousePointer, m, TouchPhase::Ended);
        // Released while fingers were down: the release was not seen over anything.
        for (size_t i = 0; i < pointers_.size(); ++i)
            if (pointers_[i].id == mousePointer && !input_.getMouseButton(0)) {
                release(i, m, false);
                break;
            }
    }
    // Fingers that vanished without an end still get their up.
    for (size_t i = 0; i < pointers_.size();) {
        if (pointers_[i].id != mousePointer && pointers_[i].seenStep != step_)
            release(i, pointers_[i].position, false);
        else
            ++i;
    }
}

void UiEventSystem::handle(int pointerId, Vector2 position, TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            for (size_t i = 0; i < pointers_.size(); ++i)
                if (pointers_[i].id == pointerId) {
                    release(i, pointers_[i].position, false);
                    break;
                }
            press(pointerId, position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (Pointer* p = find(pointerId)) {
                p->seenStep = step_;
                if (!(p->position == position)) drag(*p, position);
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            for (size_t i = 0; i < pointers_.size(); ++i)
                if (pointers_[i].id == pointerId) {
                    release(i, position, phase == TouchPhase::Ended);
                    break;
                }
            break;
    }
}

UiEventSystem::Pointer* UiEventSystem::find(int pointerId) {
    for (Pointer& p : pointers_)
        if (p.id == pointerId) return &p;
    return nullptr;
}

void UiEventSystem::press(int pointerId, Vector2 position) {
    GameObject* target = handlerObjectAt(position);
    pointers_.push_back({pointerId, Ref<GameObject>(target), position, position, step_});
    if (!target) return;
    const PointerEventData e{pointerId, position, position, {}};
    forEachHandler(*target, true, [&](PointerHandler& h) { h.onPointerDown(e); });
}

void UiEventSystem::drag(Pointer& p, Vector2 position) {
    const PointerEventData e{p.id, position, p.pressPosition, position - p.position};
    p.position = position;
    // p may move while handlers run; only the copies are used from here on.
    if (GameObject* target = p.pressed.get())
        forEachHandler(*target, true, [&](PointerHandler& h) { h.onPointerDrag(e); });
}

void UiEventSystem::release(size_t index, Vector2 position, bool click) {
    const Pointer p = pointers_[index];
    pointers_.erase(pointers_.begin() + static_cast<long>(index));
    GameObject* target = p.pressed.get();
    if (!target) return;
    GameObject* over = click ? handlerObjectAt(position) : nullptr;
    const PointerEventData e{p.id, position, p.pressPosition, position - p.position};
    forEachHandler(*target, false, [&](PointerHandler& h) { h.onPointerUp(e); });
    if (click && over == target) forEachHandler(*target, true, [&](PointerHandler& h) { h.onPointerClick(e); });
}

void UiEventSystem::sortedCanvases() const {
    canvases_.clear();
    for (const Canvas* c : Canvas::enabledCanvases())
        if (&c->gameObject()->scene() == &scene_ && c->isActiveAndEnabled() && c->isRootCanvas())
            canvases_.push_back(c);
    // Insertion sort: a handful of canvases, and std::stable_sort may allocate.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && drawnAbove(*canvases_[j], *canvases_[j - 1]); --j)
            std::swap(canvases_[j], canvases_[j - 1]);
}

GameObject* UiEventSystem::raycast(Vector2 screenPoint) const {
    sortedCanvases();
    for (const Canvas* c : canvases_) {
        GameObject* hit = nullptr;
        UiLayout::walk(*c, [&](const UiNode& node) {
            if (!node.blocksRaycasts) return false;                 // nor anything below it
            if (hitsGraphic(node, screenPoint)) hit = node.object;  // later nodes draw over earlier ones
            return true;
        });
        if (hit) return hit;
    }
    return nullptr;
}

GameObject* UiEventSystem::handlerObjectAt(Vector2 screenPoint) const {
    return handlerObjectFrom(raycast(screenPoint));
}

Rect UiEventSystem::screenRectOf(const GameObject& element) {
    return UiLayout::frameOf(element).screenBounds();
}

bool UiEventSystem::clickPointOf(const GameObject& element, Vector2& out) const {
    GameObject* target = handlerObjectFrom(const_cast<GameObject*>(&element));
    if (!target) return false;
    const UiFrame f = UiLayout::frameOf(element);
    const Rect r = f.localRect;
    const Rect screen({0, 0}, Canvas::screenSize());
    static constexpr float fractions[] = {0.5f, 0.25f, 0.75f, 0.1f, 0.9f};
    for (float fy : fractions)
        for (float fx : fractions) {
            Vector2 p = f.toScreen.apply({r.x + r.width * fx, r.y + r.height * fy});
            if (screen.contains(p) && handlerObjectAt(p) == target) {
                out = p;
                return true;
            }
        }
    return false;
}

}  // namespace rl
