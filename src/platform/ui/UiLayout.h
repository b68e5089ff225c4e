#pragma once
#include <cstddef>

#include "platform/scene/GameObject.h"
#include "platform/ui/UiFrame.h"

namespace rl {

class Canvas;
class RectTransform;

// One element met while walking a canvas: where it lies and what the canvas groups above it (and on it) allow.
struct UiNode {
    GameObject* object = nullptr;
    UiFrame frame;
    float alpha = 1;             // product of the enabled canvas groups' alphas
    bool interactable = true;    // no enabled canvas group says otherwise
    bool blocksRaycasts = true;  // ditto; false lets pointers through to what lies behind
};

// Layout of the UI trees: frames of elements from their rect transforms, and a walk in drawing order.
class UiLayout {
public:
    // The logical screen as a frame (origin bottom-left).
    static UiFrame screenFrame();
    // The frame of any object: a root canvas covers the screen, an element with a rect transform is placed in its
    // parent's frame, an object without one passes its parent's frame on to its children.
    static UiFrame frameOf(const GameObject& object);
    // An element's frame inside its parent's.
    static UiFrame childFrame(const UiFrame& parent, const RectTransform& rect);
    // Where the element's pivot sits in its parent's space (origin at the parent's pivot).
    static Vector2 pivotInParent(const Rect& parentRect, const RectTransform& rect);

    // Visits the canvas's active tree in drawing order (parents before children, earlier siblings first, so a
    // later node draws over an earlier one). Inactive objects and the trees under disabled nested canvases are
    // skipped. visit(const UiNode&) returns false to skip the node's children. Allocates nothing.
    template <class Visit>
    static void walk(const Canvas& canvas, Visit&& visit);

private:
    static bool rootNode(const Canvas& canvas, UiNode& out);
    // False when the child takes no part in the UI (inactive, being destroyed, or a disabled nested canvas).
    static bool childNode(const UiNode& parent, GameObject& child, UiNode& out);
    template <class Visit>
    static void walkFrom(const UiNode& node, Visit& visit);
};

template <class Visit>
void UiLayout::walk(const Canvas& canvas, Visit&& visit) {
    UiNode root;
    if (rootNode(canvas, root)) walkFrom(root, visit);
}

template <class Visit>
void UiLayout::walkFrom(const UiNode& node, Visit& visit) {
    if (!visit(node)) return;
    const Transform& t = node.object->transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        UiNode child;
        if (childNode(node, *t.getChild(i).gameObject(), child)) walkFrom(child, visit);
    }
}

}  // namespace rl
