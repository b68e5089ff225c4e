#pragma once
// The settings screen opened from the menu: the sound and vibration switches' on and off icons. A plain part of
// the game controller (content still names its fields on GameControllerScript), which pauses the game while it
// is open and saves the switches.
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"

namespace rl {

class Text;

class SettingsScreen {
public:
    Ref<GameObject> menuCanvas;
    Ref<GameObject> soundOff;
    Ref<GameObject> soundOn;
    Ref<GameObject> vibroOff;
    Ref<GameObject> vibroOn;
    Ref<Text> linkAddressLabel;  // where a page that could not be opened is shown, to type in by hand
    // The accessibility buttons' value labels (their parent's image is the value's pill).
    Ref<Text> colorBlindValue;
    Ref<Text> screenShakeValue;
    Ref<Text> reducedFlashesValue;
    Ref<Text> autoFireValue;
    Ref<Text> textScaleValue;
    Ref<Text> hitMarksValue;

    bool isOpen() const;
    void open();
    void close();
    // The icon of a switch's stored value (1 on, 0 off); any other value shows neither.
    void showSound(int value);
    void showVibro(int value);
    // What the accessibility buttons show: ON or OFF in a green or grey pill, the text size in percent.
    struct Accessibility {
        bool colorBlindSides, screenShake, reducedFlashes, autoFire, hitMarks;
        int textScalePercent;
    };
    void showAccessibility(const Accessibility& shown);
    // A link that did not open: its address on the screen instead; hidden again when the screen closes.
    void showAddress(const std::string& url);
};

}  // namespace rl
