#include "services/RecordingGameController.h"

namespace rl::test {

// Registered so the services scene can name them; their fields are the game controller's.
RL_REGISTER_COMPONENT(QuietGameController)
void QuietGameController::describe(TypeBuilder<QuietGameController>&) {}

RL_REGISTER_COMPONENT(RecordingGameController)
void RecordingGameController::describe(TypeBuilder<RecordingGameController>&) {}

}  // namespace rl::test
