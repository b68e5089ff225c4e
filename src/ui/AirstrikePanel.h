#pragma once
// The airstrike controls in a level: the charge gauge, the count, the strike, greyed and video icons, the hint and
// the not-ready warning. A plain part of the game controller (content still names its fields on
// GameControllerScript); the game controller keeps the charge, the level controller shows and hides the panel.
#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"

namespace rl {

class Image;
class Text;

class AirstrikePanel {
public:
    Ref<GameObject> AirstrikeCanvas;
    Ref<Image> AirstrikeFillImage;  // its fill is the charge
    Ref<GameObject> AirstrikeAdIcon;
    Ref<GameObject> AirstrikeStrikeIcon;
    Ref<GameObject> AirstrikeStrikeBWIcon;
    Ref<GameObject> AirstrikeHintImage;
    Ref<Text> airstrikeCounter;
    Ref<Text> adNotReadyLabel;

    // Shown with the count; animated, it slides in from 0.3 screen widths to the right over 2 s after delay.
    void show(int available, bool slideIn, float delay);
    void hide();
    // Fill, count and icons for a charge (1 = full) and the airstrikes available. The strike icon lights up when
    // the charge has just filled, with the hint when `hintOnFill`; below a full charge the greyed and video icons.
    void draw(float charge, int available, bool hintOnFill);
    // The greyed strike icon that stands for a ready airstrike while a stage's camera moves.
    void showGreyedStrike(bool shown);
    // No video to rearm with: the warning turns red and fades over 2 s.
    void flashNotReady();
};

}  // namespace rl
