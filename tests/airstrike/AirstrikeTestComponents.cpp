/*
 * Registers RecordingRocket as a component that describes no fields.
 */
#include "airstrike/AirstrikeScene.h"

namespace rl::test::airstrike {

RL_REGISTER_COMPONENT(RecordingRocket)

void RecordingRocket::describe(TypeBuilder<RecordingRocket>&) {}

}  // namespace rl::test::airstrike
