#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelTestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rl::test::levels {
namespace {

// A level with one stage of soldiers and props and the result screen's texts and money buttons.
struct CompletionWorld {
    LevelScene s;
    Text* deathCounter = nullptr;
    Text* caption = nullptr;
    Text* moneyValue = nullptr;
    Button* moneyContinue = nullptr;
    Button* moneyX3 = nullptr;
    GameObject* canvas = nullptr;

    template <class T>
    T* element(const char* name) {
        return s.scene.createObject(name)->addComponent<T>();
    }
    bool setUpLevel(int soldiers, int soldiersKilled, int props, int propsKilled) {
        if (!s.load(levelJson("Common", {StageLayout{}}))) return false;
        StageController& st = *s.stage(0);
        auto add = [&](std::vector<Ref<StageActor>>& list, int count, int killed) {
            for (int i = 0; i < count; ++i) {
                auto* a = s.scene.createObject("Target")->addComponent<StageTestActor>();
                a->alive = i >= killed;
                a->counted = i % 2 == 0;  // the score counts every prop whatever its progress flag
                list.emplace_back(a);
            }
        };
        add(st.redManEnemies, soldiers, soldiersKilled);
        add(st.destroyableProps, props, propsKilled);
        canvas = s.scene.createObject("MissionComplete");
        canvas->setActive(false);
        s.game->missionCompleteCanvas = canvas;
        s.game->deathCounter = deathCounter = element<Text>("DeathCounter");
        s.game->missionCaption = caption = element<Text>("Caption");
        s.game->moneyValue = moneyValue = element<Text>("MoneyValue");
        s.game->moneyContinueButton = moneyContinue = element<Button>("MoneyContinue");
        s.game->moneyX3Button = moneyX3 = element<Button>("MoneyX3");
        return true;
    }
};
struct Completion : testing::Test {
    void TearDown() override { LevelScene::setTimeScale(1); }
};

}  // namespace

TEST_F(Completion, TheLevelPaysItsShareOfDestroyedTargetsAndThreeStarsOnlyForAll) {
    struct Case {
        int soldiers, soldiersKilled, props, propsKilled;
        int money;
        const char* counter;
        bool threeStars;
    };
    for (const Case& c : {Case{20, 18, 5, 4, 88, "22/25", false}, Case{20, 20, 5, 5, 100, "25/25", true},
                          Case{3, 0, 0, 0, 0, "0/3", false}}) {
        SCOPED_TRACE(c.counter);
        CompletionWorld w;
        ASSERT_TRUE(w.setUpLevel(c.soldiers, c.soldiersKilled, c.props, c.propsKilled)) << w.s.problems;
        w.s.level->playCompletionSequence();
        EXPECT_EQ(w.s.game->levelMoney, c.money);
        EXPECT_EQ(w.deathCounter->text, c.counter);
        EXPECT_EQ(w.moneyValue->text, std::to_string(c.money));
        EXPECT_EQ(w.s.level->show3Stars, c.threeStars);
        EXPECT_TRUE(w.canvas->activeSelf());
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.002f);
        LevelScene::setTimeScale(1);
    }
}

TEST_F(Completion, TheFirstLevelOffersNoTripleRewardAndShowsItsContinueButtonSooner) {
    struct Case {
        int levels;
        float continueAt;  // scaled seconds after the title's drop
        bool x3;
        const char* caption;
    };
    for (const Case& c : {Case{1, 0.45f, false, "MISSION 0"}, Case{4, 0.7f, true, "MISSION 3"}}) {
        SCOPED_TRACE(c.levels);
        CompletionWorld w;
        ASSERT_TRUE(w.setUpLevel(4, 4, 0, 0)) << w.s.problems;
        w.s.player->overalLevelsCount = c.levels;
        w.s.level->playCompletionSequence();
        EXPECT_EQ(w.caption->text, c.caption);
        EXPECT_FALSE(w.moneyContinue->gameObject()->activeSelf());
        EXPECT_FALSE(w.moneyX3->gameObject()->activeSelf());
        // Ten real frames per scaled 1/60 s: the continue button comes at (0.15 + at) scaled seconds.
        const float realSeconds = (0.15f + c.continueAt) * 10;
        w.s.frames(static_cast<int>(realSeconds * 60) - 6);
        EXPECT_FALSE(w.moneyContinue->gameObject()->activeSelf());
        w.s.frames(12);
        EXPECT_TRUE(w.moneyContinue->gameObject()->activeSelf());
        EXPECT_TRUE(w.moneyContinue->interactable);
        EXPECT_EQ(w.moneyX3->gameObject()->activeSelf(), c.x3);
        LevelScene::setTimeScale(1);
    }
}

}  // namespace rl::test::levels
