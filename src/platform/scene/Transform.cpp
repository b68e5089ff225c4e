#include "platform/scene/Transform.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace rl {
namespace {
float safeDivide(float a, float b) {
    return b != 0 ? a / b : 0.0f;
}
}  // namespace

Transform* Transform::parent() const {
    return parentObject_ ? &parentObject_->transform() : nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent())
        t = t->parent();
    return *t;
}

void Transform::invalidateSubtree() {
    worldDirty_ = true;
    for (const auto& child : children_)
        child->transform_.invalidateWorld();
}

void Transform::updateWorld() const {
    const Vector3& ls = localScale_;
    const Vector3 local[3] = {localRotation_ * Vector3{ls.x, 0, 0}, localRotation_ * Vector3{0, ls.y, 0},
                              localRotation_ * Vector3{0, 0, ls.z}};
    if (parentObject_) {
        const WorldPose& p = parentObject_->transform_.worldPose();
        world_.position = p.apply(localPosition_);
        for (int k = 0; k < 3; ++k)
            world_.axes[k] = p.axes[0] * local[k].x + p.axes[1] * local[k].y + p.axes[2] * local[k].z;
        world_.rotation = p.rotation * localRotation_;
        world_.scale = Vector3::scale(p.scale, ls);
    } else {
        world_.position = localPosition_;
        for (int k = 0; k < 3; ++k)
            world_.axes[k] = local[k];
        world_.rotation = localRotation_;
        world_.scale = ls;
    }
    worldDirty_ = false;
    ++worldVersion_;
}

Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
    Vector3 p = parentObject_ ? parentObject_->transform().inverseTransformPoint(world) : world;
    Vector3 r = localRotation_.inverse() * (p - localPosition_);
    return {safeDivide(r.x, localScale_.x), safeDivide(r.y, localScale_.y), safeDivide(r.z, localScale_.z)};
}

Vector3 Transform::transformVector(const Vector3& local) const {
    return transformPoint(local) - transformPoint({});
}

void Transform::setPosition(const Vector3& p) {
    localPosition_ = parentObject_ ? parentObject_->transform().inverseTransformPoint(p) : p;
    invalidateWorld();
}

void Transform::setRotation(const Quaternion& q) {
    localRotation_ = (parentObject_ ? parentObject_->transform().rotation().inverse() * q : q).normalized();
    invalidateWorld();
}

void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::translate(const Vector3& delta, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const Vector3& euler, Space space) {
    if (space == Space::Self)
        setLocalRotation(localRotation_ * Quaternion::euler(euler));
    else
        setRotation(Quaternion::euler(euler) * rotation());
}

void Transform::rotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vector3& target, const Vector3& worldUp) {
    setRotation(Quaternion::lookRotation(target - position(), worldUp));
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent()) return;
    assert((!newParent || (newParent != this && !newParent->isChildOf(*this))) && "a transform cannot parent itself");
    Scene& scene = owner_->scene();
    bool wasActive = owner_->activeInHierarchy();
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    std::unique_ptr<GameObject> self = scene.detach(*owner_);
    parentObject_ = newParent ? newParent->owner_ : nullptr;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        scene.roots_.push_back(std::move(self));
    invalidateWorld();

    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
        localScale_ = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                       safeDivide(worldScale.z, parentScale.z)};
        invalidateWorld();
    }
    scene.notifyActiveChanged(*owner_, wasActive);
}

Transform& Transform::getChild(size_t i) const {
    assert(i < children_.size());
    return children_[i]->transform();
}

Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name() == part) {
                next = &child->transform();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

int Transform::siblingIndex() const {
    const auto& list = parentObject_ ? parentObject_->transform().children_ : owner_->scene().roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner_) return static_cast<int>(i);
    return -1;
}

void Transform::setSiblingIndex(int index) {
    auto& list = parentObject_ ? parentObject_->transform().children_ : owner_->scene().roots_;
    int from = siblingIndex();
    if (from < 0 || list.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto item = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(item));
}

}  // namespace rl
