#pragma once
// What the built-in player does with its money between levels, the way a sensible player would: it unlocks the
// next weapon once it can pay for it (saving up when the price is near), raises the equipped weapon's speed and
// damage and its level, takes the cosmetics that are ready and wears the newest, and switches copter once. It reads
// only what the menus show and answers with the button to tap next; the autoplay taps it.
namespace rl {

class Button;
class GameControllerScript;
class ShopPanelController;
class ShopTabController;

class AutoSpender {
public:
    static constexpr int savingMargin = 300;  // saves for a weapon whose price is at most this above the money
    static constexpr int tapsPerVisit = 60;   // a menu visit that needs more than this gives up and plays
    static constexpr int settleFrames = 60;   // the menu is looked at this long once it is back before a tap

    explicit AutoSpender(GameControllerScript& controller) : controller_(controller) {}

    // The button to tap now, or null when there is nothing to spend on; `hold` is set while the menu is still
    // settling (a screen closing, buttons sliding back), when nothing else should be tapped either.
    Button* nextTap(bool& hold);

private:
    bool onMainMenu() const;
    bool weaponScreenOpen() const;
    bool shopOpen() const;
    Button* menuTap();
    Button* weaponScreenTap();
    Button* shopTap();
    // The weapon slot and button the weapon screen would be used for; false when nothing is worth buying.
    bool weaponPurchase(int& slot, int& what) const;
    bool shopHasWork() const;
    // The tile of a tab to tap next (take: its unlock button, else the tile to wear), or null.
    ShopPanelController* tabWork(ShopTabController& tab, bool& take) const;
    Button* shopButtonCalling(const char* method) const;
    static Button* usable(Button* button);

    GameControllerScript& controller_;
    bool visiting_ = false;  // a main-menu visit is under way
    bool weaponsDone_ = false;
    bool shopDone_ = false;
    bool copterSwitched_ = false;
    int taps_ = 0;
    int settle_ = settleFrames;
};

}  // namespace rl
