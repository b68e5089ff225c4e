#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/ui/UiFocusNavigator.h"
#include "platform/ui/UiTestScene.h"

namespace rl::test {

namespace {

struct PromptScene : UiTestScene {
    UiFocusNavigator navigator{scene, input, ui};
    GameObject* play = nullptr;
    GameObject* close = nullptr;
    GameObject* strike = nullptr;
    GameObject* other = nullptr;

    PromptScene() {
        GameObject* c = canvas("Screen");
        play = button(c, "PlayButton", {0, -300}, {600, 200})->gameObject();
        close = button(c, "CloseButton", {400, 800}, {100, 100})->gameObject();
        Button* s = button(c, "StrikeButton", {380, -700}, {180, 180});
        s->onClick.persistentCalls.push_back(PersistentCall{{}, "onAirStrike"});
        strike = s->gameObject();
        other = button(c, "ShopButton", {-380, -700}, {180, 180})->gameObject();
        navigator.setButtonPrompt("onAirStrike", "Y", "F");
    }
    void step() {
        input.beginFrame();
        navigator.step();
        ui.step();
    }
    void press(PadButton b) {
        input.padButton(b, true);
        step();
        input.padButton(b, false);
        step();
    }
    // Glyph by button name, as the prompts stand now.
    std::map<std::string, std::string> shown() const {
        std::map<std::string, std::string> out;
        for (const UiFocusNavigator::Prompt& p : navigator.prompts())
            for (GameObject* o : {play, close, strike, other})
                if (UiEventSystem::screenRectOf(*o).center() == p.rect.center()) out[o->name()] = std::string(p.glyph);
        return out;
    }
};

}  // namespace

TEST(PadPrompts, ThePadsGlyphsShowWhileItIsInUseAndGoWithAPointerPress) {
    PromptScene s;
    s.step();
    EXPECT_TRUE(s.navigator.prompts().empty()) << "no pad used yet";

    // A touch of the stick makes the pad the device in use; the screen's main button takes the focus.
    s.input.padStick({0.5f, 0});
    s.step();
    s.input.padStick({});
    s.step();
    using Shown = std::map<std::string, std::string>;
    EXPECT_EQ(s.shown(), (Shown{{"PlayButton", "A"}, {"CloseButton", "B"}, {"StrikeButton", "Y"}}));

    // The confirm glyph follows the focus; a button with a glyph of its own shows confirm while focused.
    s.press(PadButton::Right);
    ASSERT_EQ(s.navigator.focused(), s.strike);
    EXPECT_EQ(s.shown(), (Shown{{"StrikeButton", "A"}, {"CloseButton", "B"}}));

    // A finger on the screen: back to plain buttons.
    s.input.touchDown(0, {100, 100});
    s.input.touchUp(0, {100, 100});
    s.step();
    s.step();
    EXPECT_TRUE(s.navigator.prompts().empty());
    EXPECT_EQ(s.navigator.focused(), nullptr);

    // The keyboard standing in for the pad: the keys' names.
    s.input.setPadFromKeyboard(true);
    s.input.padStick({0, 1});  // an arrow key held
    s.step();
    s.input.padStick({});
    s.step();
    ASSERT_EQ(s.navigator.focused(), s.play);
    EXPECT_EQ(s.shown(), (Shown{{"PlayButton", "ENTER"}, {"CloseButton", "BKSP"}, {"StrikeButton", "F"}}));
    s.input.setPadFromKeyboard(false);
    s.press(PadButton::Left);

    // A hidden button loses its glyph with the screen.
    s.press(PadButton::Down);
    s.close->setActive(false);
    s.step();
    EXPECT_EQ(s.shown().count("CloseButton"), 0u);
}

}  // namespace rl::test
