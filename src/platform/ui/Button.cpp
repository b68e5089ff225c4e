#include "platform/ui/Button.h"

namespace rl {

RL_REGISTER_COMPONENT(Button)

void Button::describe(TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick).method("click", &Button::click);
}

void Button::awake() {
    onClick.reportProblems(*this, "onClick");
}

void Button::click() {
    if (isInteractable()) onClick.invoke(*this, "onClick");
}

}  // namespace rl
