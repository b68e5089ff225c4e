#include "platform/ui/UiTestComponents.h"

namespace rl::test {

RL_REGISTER_COMPONENT(UiCallRecorder)

void UiCallRecorder::describe(TypeBuilder<UiCallRecorder>& t) {
    t.method("ping", &UiCallRecorder::ping).method("pingWith", &UiCallRecorder::pingWith);
}

RL_REGISTER_COMPONENT(PointerRecorder)

void PointerRecorder::describe(TypeBuilder<PointerRecorder>&) {}

}  // namespace rl::test
