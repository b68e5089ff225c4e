#pragma once
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/ImageFillMethod.h"

namespace rl {

// A sprite (or a plain colour when none is named) tinted by the graphic's colour, drawn partly filled when the
// fill amount is below 1.
class Image : public Graphic {
    RL_COMPONENT(Image, Graphic)
public:
    std::string sprite;  // sprite name; empty draws the plain colour
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    int fillOrigin = 0;         // see ImageFillMethod
    bool fillClockwise = true;  // radial fills

    void awake() override;

    float fillAmount() const { return fillAmount_; }
    // Kept in [0, 1], so a value read back is what is drawn.
    void setFillAmount(float value);

private:
    float fillAmount_ = 1;
};

}  // namespace rl
