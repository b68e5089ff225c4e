#pragma once
// One card of the weapon-change screen: a weapon slot drawn from the player record and the balance tables (state,
// prices, caps, shown speed and damage) with buttons that forward to the screen, the game controller or the record.
// Everything shown is recomputed on each init(); the card keeps only its references and its slot.
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class Button;
class GameControllerScript;
class Image;
class ParticleSystem;
class Text;
class WeaponDescriptionModel;

class WeaponCardController : public Component {
    RL_COMPONENT(WeaponCardController, Component)
public:
    // How the card shows its slot, decided from the player record at each draw.
    enum class State { Opened, Offered, Locked };

    Ref<GameControllerScript> gameController;
    Ref<WeaponDescriptionModel> weaponDescription;
    int index = -1;                              // the weapon slot; -1 until the card is first drawn
    std::vector<Ref<Image>> weaponActiveImages;  // the weapon's picture per weapon level
    Ref<Image> weaponPassiveImage;               // greyed picture of a weapon not yet opened
    Ref<Text> weaponCaptionLabel;
    Ref<Text> weaponLevelLabel;
    Ref<GameObject> unlockPreviousLabel;  // shown while the previous slot is still locked
    Ref<Button> equipButton;
    Ref<Text> equipButtonLabel;
    Ref<Button> buyButton;
    Ref<Text> priceLabel;
    Ref<Button> unlockAdButton;
    Ref<Text> adNotAvailableLabel;
    Ref<GameObject> levelsPanel;  // the speed and damage rows
    Ref<Text> speedLabel;
    Ref<Text> speedUpgradePriceLabel;
    Ref<Text> speedValueLabel;
    Ref<Text> speedIncreaseLabel;
    Ref<GameObject> speedMoneyIcon;
    Ref<Button> speedButton;
    Ref<GameObject> speedActiveImage;
    Ref<GameObject> speedPassiveImage;
    Ref<GameObject> speedMaxImage;
    Ref<Text> damageLabel;
    Ref<Text> damageUpgradePriceLabel;
    Ref<Text> damageValueLabel;
    Ref<Text> damageIncreaseLabel;
    Ref<GameObject> damageMoneyIcon;
    Ref<Button> damageButton;
    Ref<GameObject> damageActiveImage;
    Ref<GameObject> damagePassiveImage;
    Ref<GameObject> damageMaxImage;
    Ref<GameObject> LevelUpPanel;
    std::vector<Ref<Image>> levelUpPromoImages;
    Ref<Button> LevelUpButton;
    Ref<Text> LevelUpPriceLabel;
    std::vector<Ref<GameObject>> speedPins;  // one per step of the current weapon level
    std::vector<Ref<GameObject>> damagePins;
    std::vector<Ref<GameObject>> accuracityPins;  // not driven
    Ref<ParticleSystem> SpeedFX;
    Ref<ParticleSystem> DamageFX;

    void init(GameControllerScript* controller, WeaponDescriptionModel* description, int slot);
    void onEquipButton();
    void onBuyButton();
    void onUnlockADButton();
    void onLevelUpButton();
    void onSpeed();
    void onDamage();

    // The state the card was last drawn in.
    State state() const { return state_; }
    // Whether the last draw showed the level-up panel.
    bool showsLevelUp() const { return levelUp_; }

private:
    struct Row {
        Ref<Text>* label;
        Ref<Text>* price;
        Ref<Text>* value;
        Ref<Text>* increase;
        Ref<GameObject>* moneyIcon;
        Ref<GameObject>* active;
        Ref<GameObject>* passive;
        Ref<GameObject>* max;
        std::vector<Ref<GameObject>>* pins;
    };
    Row speedRow();
    Row damageRow();
    void drawOpened(int weaponLevel);
    void drawOffered(int weaponLevel);
    void drawLocked(int weaponLevel);
    void drawLevelUp();
    void drawRow(const Row& row, int level, int weaponLevel, float shown, float gain);
    void upgrade(bool speed);
    State state_ = State::Locked;
    bool levelUp_ = false;
};

}  // namespace rl
