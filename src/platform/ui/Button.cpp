#include "platform/ui/Button.h"

namespace rl {

RL_REGISTER_COMPONENT(Button)

void Button::describe(TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick).method("click", &Button::click);
}

void Button::awake() {
    onClick.reportProblems(*this, "onClick");
}

namespace {
std::function<void()>& clickListener() {
    static std::function<void()> listener;
    return listener;
}
}  // namespace

void Button::click() {
    if (!isInteractable()) return;
    if (clickListener()) clickListener()();
    onClick.invoke(*this, "onClick");
}

void Button::setClickListener(std::function<void()> listener) {
    clickListener() = std::move(listener);
}

}  // namespace rl
