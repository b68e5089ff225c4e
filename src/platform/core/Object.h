#pragma once
#include "platform/core/ObjectId.h"

namespace rl {

// Base of everything other objects may refer to (scene objects and components). Each live object owns one slot
// in the object table; handles resolve through it, so a destroyed object reads back as none.
class Object {
public:
    Object();
    Object(const Object&);  // a copy is a new object with its own slot
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId id() const { return id_; }

    // The live object in a slot, or nullptr when it was destroyed (or never existed).
    static Object* resolve(ObjectId id);
    static bool isAlive(ObjectId id) { return resolve(id) != nullptr; }
    static size_t liveCount();

private:
    ObjectId id_;
};

}  // namespace rl
