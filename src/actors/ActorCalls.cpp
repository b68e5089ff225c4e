#include "actors/ActorCalls.h"

#include "platform/content/TypeInfo.h"
#include "platform/scene/GameObject.h"

namespace rl {

bool ActorCalls::callByName(GameObject* object, std::string_view method) {
    if (!object) return false;
    for (const auto& c : object->components()) {
        if (c->isBeingDestroyed()) continue;
        if (const MethodInfo* m = c->typeInfo().findMethod(method); m && !m->takesInt) {
            m->invoke(*c, 0);
            return true;
        }
    }
    return false;
}

}  // namespace rl
