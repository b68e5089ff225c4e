// The mountain act (act 2) as shipped: eight levels on the progress strip, every kind of stage among them, a threat
// in every level's first stage, and a boss at the skull that throws rockets at the copter.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "actors/DestroyblePropScript.h"
#include "actors/RedManScript.h"
#include "actors/ThrowSpotBase.h"
#include "game/ActControllerScript.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/scene/Scene.h"
#include "stage/StageController.h"

namespace rl::test {
namespace {

// Index into the controller's acts list, which counts from 0, so the mountains are its third
// entry. SetUp checks that the list holds more than two acts before it uses this index.
constexpr int mountainAct = 2;
constexpr size_t levelsPerAct = 8;  // the act progress strip's pins; the last one is the skull

// Puts each loader message on a line of its own for a failure text; an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

// Every object of a tree, inactive ones included.
void collect(GameObject& o, std::vector<GameObject*>& out) {
    // The object goes in before its children, so the list runs from the root downwards.
    out.push_back(&o);
    for (size_t i = 0; i < o.transform().childCount(); ++i)
        collect(*o.transform().getChild(i).gameObject(), out);
}

// SetUp builds the main scene only to learn which levels the act lists. Each test then loads those
// levels by path into scenes of their own, so soldiers of one level are not mixed with those of
// another.
class MountainAct : public ::testing::Test {
protected:
    Resources resources{std::string(ROTORLINE_SOURCE_DIR) + "/content"};
    Scene scene;
    // The act's level paths in playing order; the boss test relies on the last one being the skull
    // level.
    std::vector<std::string> paths;

    void SetUp() override {
        scene.makeCurrent();
        TemplateLoader loader(resources);
        LoadResult r = loader.instantiate(scene, "scenes/main");
        // A fatal failure here or further down in SetUp makes the framework skip the test body, so
        // the tests can use paths without checking how it was filled.
        ASSERT_TRUE(r.ok()) << joined(r.messages());
        Transform* controller = r.root->transform().find("GameController");
        ASSERT_NE(controller, nullptr);
        auto* game = controller->gameObject()->getComponent<GameControllerScript>();
        ASSERT_NE(game, nullptr);
        ASSERT_GT(game->acts.size(), static_cast<size_t>(mountainAct));
        GameObject* act = game->acts[mountainAct].get();
        ASSERT_NE(act, nullptr);
        auto* controllerOfAct = act->getComponent<ActControllerScript>();
        ASSERT_NE(controllerOfAct, nullptr);
        paths = controllerOfAct->levelPaths;
    }

    // Loads one level in a scene of its own (a level gathers its soldiers from the whole current scene).
    GameObject* load(Scene& levelScene, const std::string& path) {
        // The level's scene is current only while the level is being built. The fixture's scene
        // becomes current again before anything is checked, because the caller's level scene is
        // destroyed at the end of its loop pass and must not stay current.
        levelScene.makeCurrent();
        TemplateLoader loader(resources);
        LoadResult r = loader.instantiate(levelScene, path);
        scene.makeCurrent();
        EXPECT_TRUE(r.ok()) << path << "\n" << joined(r.messages());
        // A function that returns a value cannot use the ASSERT macros, so a failed load is
        // recorded and comes back as null; callers assert on the result before they use it.
        return r.ok() ? r.root : nullptr;
    }

    // Children are taken in order and those without a StageController are passed over, so the size
    // of the result is the number of real stages. A level without a stages object gives an empty
    // list.
    static std::vector<StageController*> stagesOf(LevelController& level) {
        std::vector<StageController*> stages;
        if (GameObject* parent = level.stagesObject.get())
            for (size_t i = 0; i < parent->transform().childCount(); ++i)
                if (auto* s = parent->transform().getChild(i).gameObject()->getComponent<StageController>())
                    stages.push_back(s);
        return stages;
    }
};

TEST_F(MountainAct, HasEightLevelsWithEveryKindOfStage) {
    EXPECT_EQ(paths.size(), levelsPerAct);
    // Kinds are gathered over the whole act, so a single level need not contain them all.
    std::set<StageType> kinds;
    bool backView = false;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Scene levelScene;
        GameObject* root = load(levelScene, path);
        ASSERT_NE(root, nullptr);
        auto* level = root->getComponent<LevelController>();
        ASSERT_NE(level, nullptr);
        backView = backView || level->levelType == LevelType::BackView;
        const std::vector<StageController*> stages = stagesOf(*level);
        EXPECT_FALSE(stages.empty());
        for (StageController* s : stages)
            kinds.insert(s->stageType);
    }
    EXPECT_TRUE(backView) << "no back-view level in the act";
    // A set holds a value at most once, so a count of 1 simply means that the kind occurs
    // somewhere in the act.
    for (StageType kind :
         {StageType::KillEmAll, StageType::Convoy, StageType::AllySupport, StageType::FlyOver, StageType::StaticShoot})
        EXPECT_EQ(kinds.count(kind), 1u) << "no " << enumName(kind) << " stage in the act";
}

// A player who does nothing must lose: a rocket soldier or a launcher is already there in the first stage.
TEST_F(MountainAct, EveryLevelThreatensTheCopterInItsFirstStage) {
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Scene levelScene;
        GameObject* root = load(levelScene, path);
        ASSERT_NE(root, nullptr);
        std::vector<GameObject*> objects;
        collect(*root, objects);
        bool threat = false;
        for (GameObject* o : objects) {
            // Stage numbers start at 1. An ally, or a soldier who is not marked for managed
            // shooting, does not count as a threat even when he stands in stage 1.
            if (auto* soldier = o->getComponent<RedManScript>())
                threat = threat || (soldier->stageAsset == 1 && soldier->isManagedShooting && !soldier->isAlly);
            if (auto* prop = o->getComponent<DestroyblePropScript>())
                threat = threat || (prop->stageAsset == 1 && prop->attackBuildingType == AttackBuildingType::Rockets);
        }
        EXPECT_TRUE(threat) << "nothing in stage 1 shoots at the copter";
    }
}

TEST_F(MountainAct, EndsWithABossThatThrowsRocketsAndMustFall) {
    // Fatal, because paths.back() needs a list that is not empty and is the skull level only when
    // all eight are there.
    ASSERT_EQ(paths.size(), levelsPerAct);
    Scene levelScene;
    GameObject* root = load(levelScene, paths.back());
    ASSERT_NE(root, nullptr);
    auto* level = root->getComponent<LevelController>();
    ASSERT_NE(level, nullptr);
    // Stages are numbered from 1, so their count is also the number of the last one: with three
    // stages the boss must carry 3.
    const int lastStage = static_cast<int>(stagesOf(*level).size());

    std::vector<GameObject*> objects;
    collect(*root, objects);
    int bosses = 0;
    for (GameObject* o : objects) {
        auto* prop = o->getComponent<DestroyblePropScript>();
        if (!prop || !prop->isBoss) continue;
        ++bosses;
        SCOPED_TRACE(o->name());
        EXPECT_EQ(prop->stageAsset, lastStage) << "the boss belongs to the level's last stage";
        EXPECT_TRUE(prop->mustBeDestroyedForStageEnd);
        ASSERT_FALSE(prop->throwSpots.empty());
        for (const Ref<ThrowSpotBase>& spot : prop->throwSpots) {
            // Fatal, because the spot is dereferenced just below for the path of its rocket.
            ASSERT_TRUE(spot) << "a throw spot reference is empty";
            // The spot's rocket loads as a thrown object, so a launch really flies at the copter.
            Scene scratch;
            TemplateLoader loader(resources);
            LoadResult rocket = loader.instantiate(scratch, spot->trownObject);
            ASSERT_TRUE(rocket.ok()) << spot->trownObject << "\n" << joined(rocket.messages());
            EXPECT_EQ(rocket.root->tag(), "thrownObject");
        }
    }
    // This also catches a level without a boss, for which the loop above would have checked
    // nothing.
    EXPECT_EQ(bosses, 1);
}

}  // namespace
}  // namespace rl::test
