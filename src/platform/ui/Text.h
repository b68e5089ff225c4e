#pragma once
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAlignment.h"

namespace rl {

// A text label drawn in the element's rectangle with the UI font.
class Text : public Graphic {
    RL_COMPONENT(Text, Graphic)
public:
    std::string text;
    int fontSize = 36;  // pixels of the logical screen
    TextAlignment alignment = TextAlignment::UpperLeft;
};

}  // namespace rl
