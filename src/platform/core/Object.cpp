#include "platform/core/Object.h"

#include <cassert>
#include <vector>

namespace rl {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> freeList;
    size_t live = 0;

    ObjectId add(Object* o) {
        uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back(Slot{});
        }
        slots[index].object = o;
        ++live;
        return ObjectId{index, slots[index].generation};
    }
    void remove(ObjectId id) {
        assert(id.index < slots.size() && slots[id.index].generation == id.generation);
        Slot& s = slots[id.index];
        s.object = nullptr;
        if (++s.generation == 0) s.generation = 1;  // zero means none
        freeList.push_back(id.index);
        --live;
    }
    Object* resolve(ObjectId id) const {
        if (id.generation == 0 || id.index >= slots.size()) return nullptr;
        const Slot& s = slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
};

ObjectTable& table() {
    static ObjectTable t;
    return t;
}

}  // namespace

Object::Object() : id_(table().add(this)) {}
Object::Object(const Object&) : id_(table().add(this)) {}
Object::~Object() {
    table().remove(id_);
}

Object* Object::resolve(ObjectId id) {
    return table().resolve(id);
}
size_t Object::liveCount() {
    return table().live;
}

}  // namespace rl
