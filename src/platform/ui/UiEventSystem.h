#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/InputState.h"
#include "platform/input/TouchPhase.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Rect.h"

namespace rl {

class Canvas;
class GameObject;
class PointerHandler;
class Scene;

// Turns this frame's touches (or, when no finger is down, the mouse as pointer -1) into UI pointer events for
// one scene's canvases. Stepped once per frame, after the input's frame start.
//
// What a pointer hits: the canvases from the highest sortingOrder down (equal orders: the later one in the
// hierarchy first); in a canvas the last drawn graphic under the point that is a raycast target, active and
// enabled, under no canvas group that lets pointers through. The press goes to the first object, from that
// graphic upwards, with an active and enabled pointer handler. A graphic without one still takes the pointer.
class UiEventSystem {
public:
    explicit UiEventSystem(Scene& scene, const InputState& input);
    // Reads the shared Input state.
    explicit UiEventSystem(Scene& scene);
    ~UiEventSystem();
    UiEventSystem(const UiEventSystem&) = delete;
    UiEventSystem& operator=(const UiEventSystem&) = delete;

    // The event system of the running game (the first one made, unless another is made current).
    static UiEventSystem* current();
    void makeCurrent();

    void step();
    // Forgets every press without sending events (the scene is being replaced).
    void reset();

    // The topmost graphic under a screen point that takes pointers, or null.
    GameObject* raycast(Vector2 screenPoint) const;
    // The object whose handlers a press at this point would reach, or null.
    GameObject* handlerObjectAt(Vector2 screenPoint) const;
    bool isPointerOverUi(Vector2 screenPoint) const { return raycast(screenPoint) != nullptr; }

    // Where an element is drawn: the axis-aligned screen rectangle around it.
    static Rect screenRectOf(const GameObject& element);
    // A screen point where a press would reach the element's handlers (its centre, else the first of a grid of
    // points inside it that is not covered); false when none is. For players that tap what they see.
    bool clickPointOf(const GameObject& element, Vector2& out) const;

private:
    struct Pointer {
        int id;
        Ref<GameObject> pressed;  // the object whose handlers got down; none when the press hit no handler
        Vector2 pressPosition;
        Vector2 position;
        int seenStep;
    };

    void handle(int pointerId, Vector2 position, TouchPhase phase);
    void press(int pointerId, Vector2 position);
    void drag(Pointer& p, Vector2 position);
    void release(size_t index, Vector2 position, bool click);
    Pointer* find(int pointerId);
    void sortedCanvases() const;

    Scene& scene_;
    const InputState& input_;
    std::vector<Pointer> pointers_;
    mutable std::vector<const Canvas*> canvases_;  // scratch for raycasts, reserved up front
    int step_ = 0;
};

}  // namespace rl
