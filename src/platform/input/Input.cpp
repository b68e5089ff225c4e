#include "platform/input/Input.h"

namespace rl {

InputState& Input::state() {
    static InputState shared;
    return shared;
}

}  // namespace rl
