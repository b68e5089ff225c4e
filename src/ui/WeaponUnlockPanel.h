#pragma once
// The weapon-unlock panel of the result screen: weapon slot 1's meter fills after the level money is paid, and a
// full meter shows the weapon's name with the equip buttons. A plain part of the game controller (content still
// names its fields on GameControllerScript); the level controller plays it, the game controller owns the meter.
#include "platform/core/Ref.h"
#include "platform/scene/GameObject.h"

namespace rl {

class Button;
class Image;
class Text;

class WeaponUnlockPanel {
public:
    Ref<GameObject> UnlockWeaponPanel;
    Ref<Button> EquipWeaponButton;
    Ref<Button> EquipWeaponRewardButton;
    Ref<Image> CannonImageBG;
    Ref<Image> CannonImage;  // weapon slot 1's picture; its fill is the meter
    Ref<Image> LaserImageBG;
    Ref<Image> LaserImage;
    Ref<GameObject> weaponUnlockBGGlowImage;
    Ref<Text> weaponUnlockPercentsLabel;
    Ref<GameObject> cannonNameLabel;
    Ref<GameObject> laserNameLabel;
    Ref<GameObject> glowAnim1;
    Ref<GameObject> glowAnim2;
    Ref<Text> notReadyAdLabel;

    // The panel and its glow rings start hidden with the result screen.
    void hide();
    // The pictures, names, labels and the reward button stay hidden until the panel is played.
    void hideContents();
    // Shown and faded in over 0.2 s.
    void fadeIn();
    // Slot 1's picture at its current percent.
    void showCannonMeter(int percent);
    // After the meter advanced: the name and the equip button pop in when the weapon is unlocked.
    void showCannonUnlocked(bool unlocked);
    // Draws the meter: the percentage, and the fill of slot 1's picture (at once) or slot 2's (tweened).
    void drawMeter(int weaponIndex, float percent);
    void showUnlockGlow();
    void showGlowRings();
    void flashNotReady();
};

}  // namespace rl
