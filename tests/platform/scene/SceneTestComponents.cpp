#include "SceneTestComponents.h"

namespace rl::test {

std::vector<std::string>& HookRecorder::journal() {
    static std::vector<std::string> j;
    return j;
}

RL_REGISTER_COMPONENT(HookRecorder)
void HookRecorder::describe(TypeBuilder<HookRecorder>& t) {
    t.field("label", &HookRecorder::label)
        .field("buddy", &HookRecorder::buddy)
        .method("ping", &HookRecorder::ping)
        .method("pingWith", &HookRecorder::pingWith);
}

}  // namespace rl::test
