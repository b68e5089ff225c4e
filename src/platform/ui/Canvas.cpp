#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace rl {
namespace {
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> list = [] {
        std::vector<Canvas*> v;
        v.reserve(64);
        return v;
    }();
    return list;
}
Vector2 gScreenSize{1080, 1920};

void unregister(Canvas* c) {
    auto& list = registry();
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

RL_REGISTER_COMPONENT(Canvas)

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("sortingOrder", &Canvas::sortingOrder);
}

Canvas::~Canvas() {
    unregister(this);
}

void Canvas::onEnable() {
    auto& list = registry();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::onDisable() {
    unregister(this);
}

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (p->gameObject()->getComponent<Canvas>()) return false;
    return true;
}

const std::vector<Canvas*>& Canvas::enabledCanvases() {
    return registry();
}

Vector2 Canvas::screenSize() {
    return gScreenSize;
}

void Canvas::setScreenSize(Vector2 size) {
    gScreenSize = size;
}

}  // namespace rl
