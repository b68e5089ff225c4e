#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"

namespace rl {

// Owns the root objects and drives the components' hooks. One scene is current at a time; the static helpers
// of GameObject and the engine act on it.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* current();
    void makeCurrent();

    // A new, empty, active object (a root unless a parent is given).
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // A deep copy of a live object (components, fields, children); references inside the copied tree point into
    // the copy. Hooks run as for a newly created tree.
    GameObject* clone(const GameObject& original, Transform* parent = nullptr);
    GameObject* clone(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                      Transform* parent = nullptr);

    // Deferred to the end of the frame; a delay in scaled seconds postpones it further.
    void destroy(GameObject* object, float delaySeconds = 0);
    void destroy(Component* component);
    // Removes everything at once (used when the scene closes).
    void clear();

    // Awake for every component of the tree, then onEnable for those active and enabled, depth first.
    void runCreationHooks(GameObject& root);

    // Ticks, called by the engine's main loop in its order.
    void runStarts();
    void fixedUpdate();
    void update();
    void lateUpdate();
    void flushDestroys(float deltaTime);
    void applicationQuit();

    GameObject* find(std::string_view nameOrPath) const;
    std::vector<GameObject*> findWithTag(std::string_view tag) const;
    // Every live object in creation order (debug listing, tools).
    std::vector<GameObject*> allObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    size_t componentCount() const;

    // Debug switch: frame ticks slower than this many milliseconds are logged with the component's name.
    void setSlowTickThresholdMs(double ms) { slowTickMs_ = ms; }

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    void registerObject(GameObject& object);
    void registerComponent(Component& component);
    void unregisterComponent(Component& component);
    void notifyActiveChanged(GameObject& object, bool wasActive);
    void updateEnabledState(Component& component);
    void setEnabledStateTree(GameObject& object);
    void markDestroyed(GameObject& object);
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    std::unique_ptr<GameObject> detach(GameObject& object);
    GameObject* cloneTree(const GameObject& original, Transform* parent);
    using CloneMap = std::vector<std::pair<const Object*, Object*>>;
    using ClonePairs = std::vector<std::pair<const Component*, Component*>>;
    GameObject* copyTree(const GameObject& src, Transform* parent, CloneMap& map, ClonePairs& pairs);
    template <class Hook>
    void tick(int list, Hook hook);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> ticking_;  // creation order; null where destroyed until compacted
    size_t nullTicking_ = 0;
    // Per hook (update, late, fixed): the components whose class overrides it, in creation order.
    struct HookList {
        std::vector<Component*> items;
        // Per item: started and enabled, so it ticks. Kept apart so a tick skips the many idle components (pools,
        // hidden screens, levels not played) without touching them.
        std::vector<uint8_t> live;
        size_t nulls = 0;
    };
    // Call whenever a component's started or enabled-notified state changes.
    void refreshLive(Component& c);
    HookList hooks_[3];
    std::vector<Ref<Component>> pendingStarts_;  // enabled since the last start pass and not started yet
    void compact(HookList& list, int hook);
    std::vector<Ref<GameObject>> objects_;  // creation order, for find-by-tag
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        float delay;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    // Kept between clones (shots clone their effects during play); a clone inside a clone gets empty ones.
    CloneMap cloneMap_;
    ClonePairs clonePairs_;
    std::vector<Ref<Component>> createdScratch_;  // runCreationHooks' list, kept between calls
    uint64_t nextCreationOrder_ = 1;
    double slowTickMs_ = 0;
};

}  // namespace rl
