#pragma once
#include <string>

#include "platform/input/InputState.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"

namespace rl::test {

// A scene with its own input and event system, and builders for canvases and elements.
struct UiTestScene {
    Scene scene;
    InputState input;
    UiEventSystem ui{scene, input};

    UiTestScene() { scene.makeCurrent(); }

    GameObject* canvas(const std::string& name, int sortingOrder = 0) {
        GameObject* o = scene.createObject(name);
        o->addComponent<Canvas>()->sortingOrder = sortingOrder;
        return o;
    }
    // A centre-anchored element with an image, its pivot at `center` from the parent's centre.
    GameObject* image(GameObject* parent, const std::string& name, Vector2 center, Vector2 size) {
        GameObject* o = scene.createObject(name, &parent->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->anchoredPosition = center;
        rt->sizeDelta = size;
        o->addComponent<Image>();
        return o;
    }
    Button* button(GameObject* parent, const std::string& name, Vector2 center, Vector2 size) {
        return image(parent, name, center, size)->addComponent<Button>();
    }
    // One frame: input, then the UI.
    void frame() {
        input.beginFrame();
        ui.step();
    }
    // A finger down and up at a screen point, spread over the frames it needs.
    void tap(Vector2 p, int finger = 0) {
        input.touchDown(finger, p);
        input.touchUp(finger, p);
        frame();
        frame();
    }
};

}  // namespace rl::test
