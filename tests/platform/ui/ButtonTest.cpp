#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/TemplateLoader.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTestComponents.h"
#include "platform/ui/UiTestScene.h"

using namespace rl;
using test::UiCallRecorder;
using test::UiTestScene;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {
struct ButtonFixture : testing::Test {
    UiTestScene w;
    GameObject* canvas = w.canvas("Canvas");
    UiCallRecorder* receiver = w.scene.createObject("Receiver")->addComponent<UiCallRecorder>();
    Button* button = w.button(canvas, "Play", {0, 0}, {300, 120});
    const Vector2 center{540, 960};
    std::vector<std::string> warnings;

    void SetUp() override {
        Log::setSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    void TearDown() override { Log::setSink({}); }
};
}  // namespace

TEST_F(ButtonFixture, ATapCallsTheWiredMethodsByNameWithTheirIntThenTheCodeListeners) {
    button->onClick.persistentCalls = {{receiver, "pingWith", 7}, {receiver, "ping", 3}};
    button->onClick.addListener([&] { receiver->calls.push_back("listener"); });

    w.tap(center);
    EXPECT_THAT(receiver->calls, ElementsAre("pingWith(7)", "ping", "listener"));

    // Down over the button and up elsewhere is no click; neither is down elsewhere and up over it.
    receiver->calls.clear();
    w.input.touchDown(0, center);
    w.frame();
    w.input.touchMove(0, {100, 100});
    w.frame();
    w.input.touchUp(0, {100, 100});
    w.frame();
    w.input.touchDown(1, {100, 100});
    w.frame();
    w.input.touchMove(1, center);
    w.frame();
    w.input.touchUp(1, center);
    w.frame();
    EXPECT_TRUE(receiver->calls.empty());

    // The mouse clicks too.
    w.input.mouseMove(center);
    w.input.mouseButton(true);
    w.input.mouseButton(false);
    w.frame();
    w.frame();
    EXPECT_THAT(receiver->calls, ElementsAre("pingWith(7)", "ping", "listener"));
    EXPECT_TRUE(warnings.empty());
}

TEST(ButtonInteractable, ANonInteractableButtonDoesNothingAndStillTakesThePointer) {
    struct Case {
        const char* name;
        void (*switchOff)(Button&, GameObject& canvas);
        bool behindStillWorks;  // the canvas group covers both buttons
    };
    const Case cases[] = {
        {"interactable false", [](Button& b, GameObject&) { b.interactable = false; }, true},
        {"a canvas group above says not interactable",
         [](Button&, GameObject& c) { c.addComponent<CanvasGroup>()->interactable = false; }, false},
        {"the button component disabled", [](Button& b, GameObject&) { b.setEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestScene w;
        GameObject* canvas = w.canvas("Canvas");
        std::vector<std::string> calls;
        Button* behind = w.button(canvas, "Behind", {0, 0}, {600, 600});
        behind->onClick.addListener([&] { calls.push_back("behind"); });
        Button* button = w.button(canvas, "Play", {0, 0}, {300, 120});
        button->onClick.addListener([&] { calls.push_back("play"); });
        c.switchOff(*button, *canvas);

        w.tap({540, 960});
        button->click();
        EXPECT_TRUE(calls.empty());  // the press lands on Play's image, so Behind gets nothing either
        w.tap({540, 1200});          // Behind alone
        EXPECT_EQ(calls, c.behindStillWorks ? std::vector<std::string>{"behind"} : std::vector<std::string>{});
    }
}

TEST_F(ButtonFixture, ACallThatCannotRunIsReportedWithItsPlaceAndTheOthersStillRun) {
    UiCallRecorder* doomed = w.scene.createObject("Doomed")->addComponent<UiCallRecorder>();
    button->onClick.persistentCalls = {{receiver, "noSuchMethod", 0}, {doomed, "ping", 0}, {receiver, "ping", 0}};
    w.scene.destroy(doomed->gameObject());
    w.scene.flushDestroys(0);

    button->click();
    EXPECT_THAT(receiver->calls, ElementsAre("ping"));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_THAT(warnings[0], HasSubstr("Canvas/Play: Button.onClick[0]: no method \"noSuchMethod\" on UiCallRecorder"));
    EXPECT_THAT(warnings[1], HasSubstr("Canvas/Play: Button.onClick[1]: no target"));
}

TEST_F(ButtonFixture, AClonedButtonCallsIntoTheClonedTreeAndLeavesCodeListenersBehind) {
    GameObject* card = w.image(canvas, "Card", {0, 500}, {400, 400});
    auto* own = card->addComponent<UiCallRecorder>();
    Button* cardButton = w.button(card, "Buy", {0, 0}, {200, 100});
    cardButton->onClick.persistentCalls = {{own, "pingWith", 1}, {receiver, "pingWith", 2}};
    cardButton->onClick.addListener([&] { receiver->calls.push_back("listener"); });

    GameObject* copy = w.scene.clone(*card, &canvas->transform());
    auto* copyButton = copy->transform().find("Buy")->gameObject()->getComponent<Button>();
    auto* copyOwn = copy->getComponent<UiCallRecorder>();
    EXPECT_EQ(copyButton->onClick.listenerCount(), 0u);
    copyButton->click();
    EXPECT_THAT(copyOwn->calls, ElementsAre("pingWith(1)"));
    EXPECT_TRUE(own->calls.empty());
    EXPECT_THAT(receiver->calls, ElementsAre("pingWith(2)"));  // outside the copied tree: the same receiver
}

TEST_F(ButtonFixture, OnClickIsWiredInContentAndMistakesAreReportedWithTheirPlace) {
    auto json = Json::parse(R"({"name": "Menu", "components": [{"type": "Canvas", "sortingOrder": 3}], "children": [
        {"name": "Target", "components": [{"type": "UiCallRecorder"}]},
        {"name": "Play", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 120]},
            {"type": "Image", "color": [1, 0, 0, 1], "fillAmount": 0.5},
            {"type": "Button", "onClick": [{"target": "@Target:UiCallRecorder", "method": "pingWith", "intArg": 4},
                                           {"target": "@Target:UiCallRecorder", "method": "ping"}]}]}]})");
    ASSERT_TRUE(json);
    TemplateLoader loader;
    LoadResult result = loader.instantiateFromJson(w.scene, *json, "tests/menu");
    ASSERT_TRUE(result.ok()) << testing::PrintToString(result.messages());
    auto* target = result.root->transform().find("Target")->gameObject()->getComponent<UiCallRecorder>();
    EXPECT_EQ(result.root->getComponent<Canvas>()->sortingOrder, 3);
    w.tap(center);  // Menu draws over the fixture's canvas
    EXPECT_THAT(target->calls, ElementsAre("pingWith(4)", "ping"));
    EXPECT_TRUE(receiver->calls.empty());
    EXPECT_TRUE(warnings.empty());

    auto broken = Json::parse(R"({"name": "Menu", "children": [
        {"name": "Target", "components": [{"type": "UiCallRecorder"}]},
        {"name": "Play", "components": [{"type": "Button", "onClick": [
            {"target": "@Target:UiCallRecorder", "method": "pingg"}, {"method": "ping"},
            {"target": "@Target:UiCallRecorder"}]}]}]})");
    ASSERT_TRUE(broken);
    LoadResult refused = loader.instantiateFromJson(w.scene, *broken, "tests/menu");
    EXPECT_FALSE(refused.ok());
    EXPECT_THAT(refused.messages(),
                ElementsAre("tests/menu: Play: Button.onClick[0].method: no method \"pingg\" on UiCallRecorder",
                            "tests/menu: Play: Button.onClick[1].target: a call needs a target",
                            "tests/menu: Play: Button.onClick[2].method: a call needs a method name"));
}

TEST_F(ButtonFixture, TheClickListenerHearsEveryClickThatFiresAndNoneThatDoesNot) {
    int heard = 0;
    Button::setClickListener([&] { ++heard; });
    button->click();
    button->interactable = false;
    button->click();
    button->interactable = true;
    button->setEnabled(false);
    button->click();
    Button::setClickListener(nullptr);
    button->setEnabled(true);
    button->click();  // nobody listening: nothing breaks
    EXPECT_EQ(heard, 1);
}
