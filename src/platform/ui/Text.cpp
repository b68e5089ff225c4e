#include "platform/ui/Text.h"

namespace rl {

RL_REGISTER_COMPONENT(Text)

void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text).field("fontSize", &Text::fontSize).field("alignment", &Text::alignment);
}

}  // namespace rl
