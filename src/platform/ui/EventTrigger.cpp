#include "platform/ui/EventTrigger.h"

namespace rl {

RL_REGISTER_COMPONENT(EventTrigger)

void EventTrigger::describe(TypeBuilder<EventTrigger>& t) {
    t.field("pointerDown", &EventTrigger::pointerDown)
        .field("pointerUp", &EventTrigger::pointerUp)
        .field("pointerClick", &EventTrigger::pointerClick);
}

void EventTrigger::awake() {
    pointerDown.reportProblems(*this, "pointerDown");
    pointerUp.reportProblems(*this, "pointerUp");
    pointerClick.reportProblems(*this, "pointerClick");
}

}  // namespace rl
