/*
 * Moves components through their life: attaching puts them in flat lists, runCreationHooks awakens
 * and enables them, runStarts starts those waiting, the ticks walk the lists, and flushDestroys
 * frees what was queued. A component ticks while started_ and enabledNotified_ are both set, and
 * each change to either is followed by refreshLive so the live bytes stay in step. Removal nulls a
 * list slot and closes the gap later, because hooks can change the lists during a walk. Cloning
 * builds the whole copy, then redirects its references, then runs hooks.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/content/TypeInfo.h"
#include "platform/core/Log.h"

namespace rl {
namespace {
Scene* gCurrentScene = nullptr;

void forEachObject(GameObject& root, const std::function<void(GameObject&)>& fn) {
    fn(root);
    for (size_t i = 0; i < root.transform().childCount(); ++i)
        forEachObject(*root.transform().getChild(i).gameObject(), fn);
}
}  // namespace

Scene::Scene() {
    // The first scene becomes current by itself; a later one needs makeCurrent while another is
    // current.
    if (!gCurrentScene) gCurrentScene = this;
    ticking_.reserve(4096);
    objects_.reserve(4096);
}

Scene::~Scene() {
    // Must run before the members go: dying objects still call unregisterComponent, and their last
    // hooks still find this scene as current.
    clear();
    if (gCurrentScene == this) gCurrentScene = nullptr;
}

Scene* Scene::current() {
    return gCurrentScene;
}
void Scene::makeCurrent() {
    gCurrentScene = this;
}

// Runs no hooks. The returned pointer is not owning: the object belongs to its parent's child list
// or to roots_.
GameObject* Scene::createObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    registerObject(*raw);
    if (parent) {
        raw->transform_.parentObject_ = parent->gameObject();
        raw->transform_.invalidateWorld();
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return raw;
}

void Scene::registerObject(GameObject& object) {
    object.creationOrder_ = nextCreationOrder_++;
    objects_.push_back(Ref<GameObject>(&object));
}

// Stores each list position in the component, so unregisterComponent and refreshLive find its
// slots without a search. Hook lists are numbered 0 for update, 1 for late update and 2 for fixed
// update, and tick relies on the same numbers.
void Scene::registerComponent(Component& component) {
    component.tickIndex_ = static_cast<uint32_t>(ticking_.size());
    ticking_.push_back(&component);
    const TypeInfo::Ticks& t = component.typeInfo().ticks();
    const bool has[3] = {t.update, t.lateUpdate, t.fixedUpdate};
    for (int h = 0; h < 3; ++h)
        if (has[h]) {
            component.hookIndex_[h] = static_cast<uint32_t>(hooks_[h].items.size());
            hooks_[h].items.push_back(&component);
            hooks_[h].live.push_back(component.started_ && component.enabledNotified_);
        }
}

void Scene::unregisterComponent(Component& component) {
    // Comparing the pointer as well as the index makes a second call, or one after the lists were
    // emptied, do nothing. The slot is nulled rather than erased, so other components' stored
    // positions stay right and a running tick loses its place in nothing.
    if (component.tickIndex_ < ticking_.size() && ticking_[component.tickIndex_] == &component) {
        ticking_[component.tickIndex_] = nullptr;
        ++nullTicking_;
    }
    for (int h = 0; h < 3; ++h) {
        uint32_t i = component.hookIndex_[h];
        if (i < hooks_[h].items.size() && hooks_[h].items[i] == &component) {
            hooks_[h].items[i] = nullptr;
            hooks_[h].live[i] = 0;
            ++hooks_[h].nulls;
        }
    }
}

void Scene::compact(HookList& list, int hook) {
    // Compacts when more than 256 slots are null and they are over a quarter of the list. With 300
    // nulls, a list of 1000 is compacted (1200 > 1000) but one of 2000 waits (1200 <= 2000), which
    // spreads the cost of the full pass.
    if (list.nulls <= 256 || list.nulls * 4 <= list.items.size()) return;
    list.items.erase(std::remove(list.items.begin(), list.items.end(), nullptr), list.items.end());
    // The old bytes no longer line up with the moved items, so the loop below rewrites every one
    // along with the stored positions.
    list.live.resize(list.items.size());
    for (size_t i = 0; i < list.items.size(); ++i) {
        Component& c = *list.items[i];
        c.hookIndex_[hook] = static_cast<uint32_t>(i);
        list.live[i] = c.started_ && c.enabledNotified_;
    }
    list.nulls = 0;
}

size_t Scene::componentCount() const {
    return ticking_.size() - nullTicking_;
}

// Compares the wanted state with the last hook called, so repeated calls with no change do
// nothing. Components not yet awoken are left for runCreationHooks or attach to bring here after
// awake.
void Scene::updateEnabledState(Component& c) {
    if (!c.awoken_) return;
    bool want = c.isActiveAndEnabled();
    if (want && !c.enabledNotified_) {
        // Set before onEnable runs, so a hook that leads back here does not trigger a second
        // onEnable. A component switched off and on before its start is queued twice; runStarts
        // skips the second entry because started_ is set by then.
        c.enabledNotified_ = true;
        refreshLive(c);
        if (!c.started_) pendingStarts_.emplace_back(&c);
        c.onEnable();
    } else if (!want && c.enabledNotified_) {
        c.enabledNotified_ = false;
        refreshLive(c);
        c.onDisable();
    }
}

void Scene::setEnabledStateTree(GameObject& object) {
    // Copy the list: a hook may add components to this object.
    for (size_t i = 0; i < object.components_.size(); ++i)
        updateEnabledState(*object.components_[i]);
    // Children that are inactive by their own flag, or disabled components among them, still
    // evaluate to not wanted and get no onEnable.
    for (size_t i = 0; i < object.transform_.childCount(); ++i)
        setEnabledStateTree(*object.transform_.getChild(i).gameObject());
}

void Scene::notifyActiveChanged(GameObject& object, bool wasActive) {
    // Nothing changes below an object whose effective state stayed the same, as when a child is
    // toggled under an inactive parent.
    if (wasActive == object.activeInHierarchy()) return;
    setEnabledStateTree(object);
}

void Scene::runCreationHooks(GameObject& root) {
    // Its capacity is kept for the next object built; hooks that build more objects get an empty list.
    std::vector<Ref<Component>> created = std::move(createdScratch_);
    created.clear();
    // The list is complete before the first hook runs, and it holds Refs because a hook may remove
    // a component that is still waiting its turn.
    forEachObject(root, [&](GameObject& o) {
        for (auto& c : o.components_)
            if (!c->awoken_) created.emplace_back(c.get());
    });
    for (auto& ref : created)
        if (Component* c = ref.get(); c && !c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
    // A separate pass, so an onEnable can count on awake having run for the listed components
    // across the tree.
    for (auto& ref : created)
        if (Component* c = ref.get()) updateEnabledState(*c);
    // A nested call may have left its own buffer here; the larger of the two is kept.
    if (created.capacity() > createdScratch_.capacity()) createdScratch_ = std::move(created);
}

GameObject* Scene::clone(const GameObject& original, Transform* parent) {
    GameObject* root = cloneTree(original, parent);
    runCreationHooks(*root);
    return root;
}

// Copies parent before children and runs no hooks. The map records objects and components for
// redirecting references, while pairs lists components alone, whose fields need that redirecting.
// Objects and components already being destroyed are left out, and so are components whose clone()
// gives null.
GameObject* Scene::copyTree(const GameObject& src, Transform* parent, CloneMap& map, ClonePairs& pairs) {
    GameObject* dst = createObject(src.name(), parent);
    dst->tag_ = src.tag_;
    dst->layer_ = src.layer_;
    dst->activeSelf_ = src.activeSelf_;
    dst->transform_.localPosition_ = src.transform_.localPosition_;
    dst->transform_.localRotation_ = src.transform_.localRotation_;
    dst->transform_.localScale_ = src.transform_.localScale_;
    dst->transform_.invalidateWorld();
    map.emplace_back(&src, dst);
    for (const auto& c : src.components_) {
        if (c->isBeingDestroyed()) continue;
        std::unique_ptr<Component> copy = c->clone();
        if (!copy) {
            Log::warning("clone: " + src.name() + ": component " + c->typeInfo().name() + " cannot be copied");
            continue;
        }
        Component* raw = dst->attachComponent(std::move(copy), false);
        map.emplace_back(c.get(), raw);
        pairs.emplace_back(c.get(), raw);
    }
    for (const auto& child : src.transform_.children_)
        if (!child->isBeingDestroyed()) copyTree(*child, &dst->transform_, map, pairs);
    return dst;
}

GameObject* Scene::cloneTree(const GameObject& original, Transform* parent) {
    CloneMap map = std::move(cloneMap_);
    ClonePairs pairs = std::move(clonePairs_);
    map.clear();
    pairs.clear();
    GameObject* root = copyTree(original, parent, map, pairs);
    root->name_ = original.name() + "(Clone)";
    if (parent) {
        // A clone under a parent keeps the original's world pose, as the engine's instantiate does.
        root->transform_.setPosition(original.transform().position());
        root->transform_.setRotation(original.transform().rotation());
    }
    // Each original is visited once, so the sorted list has no duplicate keys.
    std::sort(map.begin(), map.end(),
              [](const auto& a, const auto& b) { return std::less<const Object*>()(a.first, b.first); });
    RefRemap remap = [&map](Object* o) -> Object* {
        auto it = std::lower_bound(map.begin(), map.end(), o, [](const auto& entry, const Object* key) {
            return std::less<const Object*>()(entry.first, key);
        });
        // A target outside the copied tree is returned as it is. If A and its child B are cloned,
        // a field pointing at B is turned to B's copy, but one pointing at an unrelated C still
        // points at C.
        return it != map.end() && it->first == o ? it->second : o;
    };
    // Done after the whole tree is copied, because a field can refer to an object or component
    // that was copied later than its holder.
    for (auto& pair : pairs) {
        Component* copy = pair.second;
        copy->typeInfo().forEachField([&](const FieldInfo& f) {
            if (f.remap) f.remap(*copy, remap);
        });
    }
    cloneMap_ = std::move(map);
    clonePairs_ = std::move(pairs);
    return root;
}

GameObject* Scene::clone(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    // Pose set before the hooks run so awake sees where the copy stands.
    GameObject* root = cloneTree(original, parent);
    root->transform_.setPosition(position);
    root->transform_.setRotation(rotation);
    runCreationHooks(*root);
    return root;
}

void Scene::destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    // Held as Ref, so queueing the same object twice does no harm: the second entry is empty once
    // the first has freed it.
    pendingDestroys_.push_back({Ref<GameObject>(object), {}, delaySeconds});
}

void Scene::destroy(Component* component) {
    if (!component) return;
    pendingDestroys_.push_back({{}, Ref<Component>(component), 0});
}

// Runs the closing hooks while the whole tree is still in memory; freeing comes later in
// destroyNow. Within an object, onDisable goes to its enabled components before the first
// onDestroy, and a parent is finished before its children. Components that were never awoken get
// no onDestroy.
void Scene::markDestroyed(GameObject& object) {
    object.destroyed_ = true;
    for (auto& c : object.components_) {
        if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            refreshLive(*c);
            c->onDisable();
        }
    }
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        c.destroyed_ = true;
        if (c.awoken_) c.onDestroy();
    }
    for (size_t i = 0; i < object.transform_.childCount(); ++i)
        markDestroyed(*object.transform_.getChild(i).gameObject());
}

// Hands ownership to the caller, so the object lives until the returned pointer is dropped.
std::unique_ptr<GameObject> Scene::detach(GameObject& object) {
    auto& list = object.transform_.parentObject_ ? object.transform_.parentObject_->transform_.children_ : roots_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &object) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            object.transform_.parentObject_ = nullptr;
            object.transform_.invalidateWorld();
            return owned;
        }
    assert(false && "object not found under its parent");
    return nullptr;
}

void Scene::destroyNow(GameObject& object) {
    if (object.destroyed_) return;
    markDestroyed(object);
    std::unique_ptr<GameObject> owned = detach(object);
    owned.reset();
}

void Scene::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    if (c.enabledNotified_) {
        c.enabledNotified_ = false;
        refreshLive(c);
        c.onDisable();
    }
    c.destroyed_ = true;
    if (c.awoken_) c.onDestroy();
    // Read before the erase below, which frees c. Unregistering also has to come first, as it uses
    // the positions stored in c.
    GameObject* owner = c.gameObject_;
    unregisterComponent(c);
    auto& list = owner->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }), list.end());
}

void Scene::flushDestroys(float deltaTime) {
    // The size is read at each step, so an undelayed destroy requested by a hook in this loop is
    // carried out in the same pass.
    for (size_t i = 0; i < pendingDestroys_.size(); ++i) {
        PendingDestroy& p = pendingDestroys_[i];
        if (p.delay > 0) {
            // A delay of 0.05 with frames of 0.02 goes to 0.03, then 0.01, then below zero, so the
            // object goes in the third flush.
            p.delay -= deltaTime;
            if (p.delay > 0) continue;
        }
        // Copied and erased before the hooks run, since they may queue more destroys and move the
        // vector's storage, leaving p dangling.
        PendingDestroy due = p;
        pendingDestroys_.erase(pendingDestroys_.begin() + static_cast<long>(i));
        // At index 0 this wraps to the largest size_t and the loop's increment brings it back to
        // 0, so the entry that moved into the gap is not skipped.
        --i;
        if (GameObject* o = due.object.get()) destroyNow(*o);
        if (Component* c = due.component.get()) destroyComponentNow(*c);
    }
    // Left until the destroys are done, not done in unregisterComponent, because closing gaps
    // shifts the slots that tick walks by index.
    for (int h = 0; h < 3; ++h)
        compact(hooks_[h], h);
    if (nullTicking_ > 256 && nullTicking_ * 4 > ticking_.size()) {
        ticking_.erase(std::remove(ticking_.begin(), ticking_.end(), nullptr), ticking_.end());
        for (size_t i = 0; i < ticking_.size(); ++i)
            ticking_[i]->tickIndex_ = static_cast<uint32_t>(i);
        nullTicking_ = 0;
        // Empty object references are dropped only on this occasion, so lookups over objects_ must
        // cope with null entries in between.
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const Ref<GameObject>& r) { return !r; }),
                       objects_.end());
    }
}

void Scene::clear() {
    pendingDestroys_.clear();
    // Tests roots_ afresh each time, so roots created by an onDisable or onDestroy hook are
    // removed too. The lists are emptied afterwards because dying components still look up their
    // slots in them.
    while (!roots_.empty())
        destroyNow(*roots_.back());
    ticking_.clear();
    nullTicking_ = 0;
    for (auto& list : hooks_)
        list = HookList{};
    pendingStarts_.clear();
    objects_.clear();
}

void Scene::refreshLive(Component& c) {
    const uint8_t live = c.started_ && c.enabledNotified_;
    for (int h = 0; h < 3; ++h) {
        const uint32_t i = c.hookIndex_[h];
        // An unused position is UINT32_MAX, which fails the range test, so hooks the class does
        // not have are passed over.
        if (i < hooks_[h].items.size() && hooks_[h].items[i] == &c) hooks_[h].live[i] = live;
    }
}

template <class Hook>
void Scene::tick(int list, Hook hook) {
    // Hooks may add components (the lists grow) or change who is live; both are read afresh at every step.
    const HookList& l = hooks_[list];
    for (size_t i = 0; i < l.items.size(); ++i) {
        if (!l.live[i]) {
            // Runs of idle components are skipped many at a time.
            const void* next = std::memchr(l.live.data() + i, 1, l.live.size() - i);
            if (!next) break;
            i = static_cast<size_t>(static_cast<const uint8_t*>(next) - l.live.data());
        }
        Component* c = l.items[i];
        if (c && c->started_ && c->enabledNotified_) hook(*c);
    }
}

void Scene::runStarts() {
    // Index loop: a start may enable more components, which start in this same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].get();
        // An entry that is inactive or disabled by now is dropped, not kept; updateEnabledState
        // queues it again when it is next enabled.
        if (c && c->awoken_ && !c->started_ && c->isActiveAndEnabled()) {
            // Set before start() and followed by refreshLive, so the component can tick from the
            // next tick that reaches it and a duplicate entry cannot start it twice.
            c->started_ = true;
            refreshLive(*c);
            c->start();
        }
    }
    pendingStarts_.clear();
}

void Scene::fixedUpdate() {
    tick(2, [](Component& c) { c.fixedUpdate(); });
}

void Scene::update() {
    // Without a positive threshold the clock is not read at all, which keeps the usual path free
    // of timing cost.
    if (slowTickMs_ <= 0) {
        tick(0, [](Component& c) { c.update(); });
        return;
    }
    tick(0, [this](Component& c) {
        auto t0 = std::chrono::steady_clock::now();
        c.update();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (ms > slowTickMs_)
            Log::warning("slow frame tick: " + c.name() + ":" + c.typeInfo().name() + " took " + std::to_string(ms) +
                         " ms");
    });
}

void Scene::lateUpdate() {
    tick(1, [](Component& c) { c.lateUpdate(); });
}

void Scene::applicationQuit() {
    // Walks the list of all components, so disabled and unstarted ones are told too, provided they
    // were awoken.
    for (size_t i = 0; i < ticking_.size(); ++i)
        if (Component* c = ticking_[i]; c && c->awoken_) c->onApplicationQuit();
}

GameObject* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        bool absolute = nameOrPath.front() == '/';
        std::string_view path = absolute ? nameOrPath.substr(1) : nameOrPath;
        std::string_view first = path.substr(0, path.find('/'));
        std::string_view rest = path.substr(first.size() + 1);
        // For "/Menu/Panel/Title", first is "Menu" and rest is "Panel/Title"; the leading slash
        // makes no difference. Roots sharing a name are tried in turn until one holds an active
        // match.
        for (const auto& r : roots_)
            if (r->name() == first)
                if (Transform* t = r->transform().find(rest); t && t->gameObject()->activeInHierarchy())
                    return t->gameObject();
        return nullptr;
    }
    // A plain name gives the earliest created match that is active in the hierarchy, at any depth.
    for (const auto& ref : objects_)
        if (GameObject* o = ref.get(); o && !o->destroyed_ && o->name() == nameOrPath && o->activeInHierarchy())
            return o;
    return nullptr;
}

std::vector<GameObject*> Scene::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& ref : objects_)
        if (GameObject* o = ref.get(); o && !o->destroyed_ && o->tag() == tag && o->activeInHierarchy())
            out.push_back(o);
    return out;
}

// Includes inactive objects, unlike find and findWithTag.
std::vector<GameObject*> Scene::allObjects() const {
    std::vector<GameObject*> out;
    for (const auto& ref : objects_)
        if (GameObject* o = ref.get(); o && !o->destroyed_) out.push_back(o);
    return out;
}

}  // namespace rl
