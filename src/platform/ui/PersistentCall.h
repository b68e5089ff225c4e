#pragma once
#include <string>

#include "platform/content/FieldCodec.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rl {

// One entry of a UI event wired in content: a registered method of a component, called by name.
//   {"target": "@Canvas/Menu:MenuController", "method": "onUnlockWeapon", "intArg": 2}
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    int intArg = 0;  // passed when the method takes an int, ignored otherwise

    static void describeFields(FieldList<PersistentCall>& f) {
        f.add("target", &PersistentCall::target)
            .add("method", &PersistentCall::method)
            .add("intArg", &PersistentCall::intArg);
    }
};

}  // namespace rl
