#include "ui/LinearProgressCanvas.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/ProgressPinScript.h"

namespace rl {

RL_REGISTER_COMPONENT(LinearProgressCanvas)

void LinearProgressCanvas::describe(TypeBuilder<LinearProgressCanvas>& t) {
    t.field("levelLabel", &LinearProgressCanvas::levelLabel)
        .field("pins", &LinearProgressCanvas::pins)
        .field("leftActImage", &LinearProgressCanvas::leftActImage)
        .field("rightActImage", &LinearProgressCanvas::rightActImage)
        .field("actImages", &LinearProgressCanvas::actImages);
}

namespace {
int wrap(int i, int n) {
    int r = i % n;
    return r < 0 ? r + n : r;
}
}  // namespace

void LinearProgressCanvas::actualise(int act, int level, int overralLevel, int airstrikeIndex) {
    if (Text* label = levelLabel.get()) label->text = "LEVEL " + std::to_string(overralLevel);

    // A saved act index may run past the pictures (acts are chosen modulo their count), so the pictures wrap too.
    if (actImages.empty()) {
        Log::warning("LinearProgressCanvas on " + name() + ": actImages is empty");
    } else {
        const int n = static_cast<int>(actImages.size());
        if (Image* left = leftActImage.get()) left->sprite = actImages[static_cast<size_t>(wrap(act, n))];
        if (Image* right = rightActImage.get()) right->sprite = actImages[static_cast<size_t>(wrap(act + 1, n))];
    }

    if (pins.size() != pinCount)
        Log::warning("LinearProgressCanvas on " + name() + ": pins has " + std::to_string(pins.size()) +
                     " entries, expected " + std::to_string(pinCount));
    const int last = static_cast<int>(pins.size()) - 1;
    for (int i = 0; i <= last; ++i)
        if (ProgressPinScript* pin = pins[static_cast<size_t>(i)].get())
            pin->actualise(i == level, i < level, i == last, i == airstrikeIndex);
}

}  // namespace rl
