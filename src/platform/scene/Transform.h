#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace rl {

class GameObject;

enum class Space { World, Self };

// Position, rotation and scale of a scene object, relative to its parent. Each scene object has exactly one;
// the transform also owns the object's children, in order.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Local pose.
    const Vector3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p) {
        localPosition_ = p;
        invalidateWorld();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q) {
        localRotation_ = q.normalized();
        invalidateWorld();
    }
    // For a rotation built unit moments ago (Quaternion::euler): skips the re-normalisation, which would only move
    // its last bits.
    void setLocalRotationUnit(const Quaternion& unit) {
        localRotation_ = unit;
        invalidateWorld();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& e) {
        localRotation_ = Quaternion::euler(e);
        invalidateWorld();
    }
    const Vector3& localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s) {
        localScale_ = s;
        invalidateWorld();
    }

    // World pose, computed once per change of this transform or one above it.
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale{1, 1, 1};                            // lossy: the product of the local scales
        Vector3 axes[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // local x, y and z mapped to the world, scaled
        Vector3 apply(const Vector3& p) const { return position + axes[0] * p.x + axes[1] * p.y + axes[2] * p.z; }
    };
    const WorldPose& worldPose() const {
        if (worldDirty_) updateWorld();
        return world_;
    }
    // Changes whenever the world pose is recomputed (after a change at or above this transform): an unchanged
    // number means an unchanged pose. Brings the pose up to date first.
    uint32_t worldVersion() const {
        if (worldDirty_) updateWorld();
        return worldVersion_;
    }
    Vector3 position() const { return worldPose().position; }
    void setPosition(const Vector3& p);
    Quaternion rotation() const { return worldPose().rotation; }
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::euler(e)); }
    Vector3 lossyScale() const { return worldPose().scale; }
    void setPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    void setForward(const Vector3& f) { setRotation(Quaternion::lookRotation(f)); }

    Vector3 transformPoint(const Vector3& local) const { return worldPose().apply(local); }
    Vector3 inverseTransformPoint(const Vector3& world) const;
    Vector3 transformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(const Vector3& world) const { return rotation().inverse() * world; }
    Vector3 transformVector(const Vector3& local) const;

    void translate(const Vector3& delta, Space space = Space::Self);
    void rotate(const Vector3& euler, Space space = Space::Self);
    void rotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void lookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void lookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) { lookAt(target.position(), worldUp); }

    // Hierarchy.
    Transform* parent() const;
    Transform& root();
    // Keeps the world pose unless worldPositionStays is false (then the local values are kept).
    void setParent(Transform* newParent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform& getChild(size_t i) const;
    // A child by name, or a '/'-separated path of names ("Stages/Stage1"); nullptr when absent.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(static_cast<int>(childCount()) - 1); }
    void setAsFirstSibling() { setSiblingIndex(0); }

private:
    friend class GameObject;
    friend class Scene;
    // Marks this transform and everything below it for recomputation. A dirty transform's subtree is dirty
    // already, so the walk stops there.
    void invalidateWorld() {
        if (!worldDirty_) invalidateSubtree();
    }
    void invalidateSubtree();
    void updateWorld() const;

    GameObject* owner_;
    GameObject* parentObject_ = nullptr;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    std::vector<std::unique_ptr<GameObject>> children_;
    mutable WorldPose world_;
    mutable bool worldDirty_ = true;
    mutable uint32_t worldVersion_ = 0;
};

}  // namespace rl
