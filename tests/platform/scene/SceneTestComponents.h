#pragma once
#include <string>
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/scene/GameObject.h"

namespace rl::test {

// Records every hook it receives, in order, into a shared journal.
class HookRecorder : public Component {
    RL_COMPONENT(HookRecorder, Component)
public:
    static std::vector<std::string>& journal();
    std::string label = "r";
    Ref<GameObject> buddy;
    int pings = 0;
    int lastArg = -1;

    void awake() override { journal().push_back(label + ".awake"); }
    void onEnable() override { journal().push_back(label + ".onEnable"); }
    void start() override { journal().push_back(label + ".start"); }
    void update() override { journal().push_back(label + ".update"); }
    void fixedUpdate() override { ++fixedTicks; }
    void lateUpdate() override { journal().push_back(label + ".lateUpdate"); }
    void onDisable() override { journal().push_back(label + ".onDisable"); }
    void onDestroy() override { journal().push_back(label + ".onDestroy"); }

    void ping() { ++pings; }
    void pingWith(int v) {
        lastArg = v;
        ++pings;
    }
    int fixedTicks = 0;
};

}  // namespace rl::test
