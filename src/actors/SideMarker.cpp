#include "actors/SideMarker.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rl {

void SideMarker::update(GameObject* parent, bool ally, bool alive, bool wanted) {
    const bool shown = wanted && alive;
    GameObject* marker = marker_.get();
    if (!marker) {
        if (!shown || !parent) return;
        marker = make(*parent, ally);
    }
    if (marker->activeSelf() != shown) marker->setActive(shown);
}

GameObject* SideMarker::make(GameObject& parent, bool ally) {
    if (Transform* copied = parent.transform().find("SideMarker")) {
        marker_ = copied->gameObject();
        return copied->gameObject();
    }
    Scene& scene = parent.scene();
    GameObject* outline = scene.createObject("SideMarker", &parent.transform());
    outline->transform().setLocalPosition({0, height, 0});
    outline->addComponent<RectTransform>()->sizeDelta = {outlineSize, outlineSize};
    Image* back = outline->addComponent<Image>();
    back->sprite = ally ? allySprite : enemySprite;
    back->color = Color{0.05f, 0.05f, 0.05f, 0.9f};
    back->raycastTarget = false;

    GameObject* shape = scene.createObject("Shape", &outline->transform());
    shape->addComponent<RectTransform>()->sizeDelta = {shapeSize, shapeSize};
    Image* front = shape->addComponent<Image>();
    front->sprite = ally ? allySprite : enemySprite;
    front->color = ally ? allyColor : enemyColor;
    front->raycastTarget = false;
    marker_ = outline;
    return outline;
}

}  // namespace rl
