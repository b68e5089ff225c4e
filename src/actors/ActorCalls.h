#pragma once
// Calls into components the actors only know by their registered method names (the copter's muzzle flash), so the
// actors build without those classes and a missing receiver is simply skipped.
#include <string_view>

namespace rl {

class GameObject;

class ActorCalls {
public:
    // Calls the first component on `object` that registers `method`; false when none does.
    static bool callByName(GameObject* object, std::string_view method);
};

}  // namespace rl
