#pragma once
// The main menu's level strip: the overall level number, this act's and the next act's pictures and one pin per
// level of the act.
#include <string>
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace rl {

class Image;
class ProgressPinScript;
class Text;

class LinearProgressCanvas : public Component {
    RL_COMPONENT(LinearProgressCanvas, Component)
public:
    static constexpr int pinCount = 8;

    Ref<Text> levelLabel;
    std::vector<Ref<ProgressPinScript>> pins;  // the act's level positions 0..7
    Ref<Image> leftActImage;
    Ref<Image> rightActImage;
    std::vector<std::string> actImages;  // sprite names, one per act

    // `level` is the index within the act, `overralLevel` the number shown, `airstrikeIndex` the pin with the
    // airstrike icon (-1: none).
    void actualise(int act, int level, int overralLevel, int airstrikeIndex);
};

}  // namespace rl
