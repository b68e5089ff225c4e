// What in a level should beat a player who does nothing, with the stages it is in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BalanceCampaign.h"
#include "platform/content/ContentTestFiles.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/scene/GameObject.h"

namespace rl::test {

namespace {

struct Threats {
    std::vector<std::string> named{"not built"};
    std::vector<std::string> lethal;  // "slot: what"
};

Threats threatsOfLevel(const std::string& children) {
    ContentTestFiles files;
    files.write("levels/x.json",
                R"({"name": "X", "components": [{"type": "LevelController"}], "children": [)" + children + "]}");
    Resources resources(files.root());
    TemplateLoader loader(resources);
    Threats threats;
    loader.inspect("levels/x", [&](GameObject& root) {
        threats.named = BalanceCampaign::threatsOf(root);
        for (const BalanceLevel::LethalStage& s : BalanceCampaign::lethalStagesOf(root))
            threats.lethal.push_back(std::to_string(s.slot) + ": " + s.what);
    });
    return threats;
}

}  // namespace

TEST(BalanceCampaign, LaunchersConvoysAndThrowersAreNamedWithTheirStages) {
    const std::string stages = R"({"name": "Stages", "children": [
        {"name": "Stage1", "components": [{"type": "StageController", "stageType": "KillEmAll"}]},
        {"name": "Stage2", "components": [{"type": "StageController", "stageType": "Convoy"}]}]})";
    const std::string props = R"({"name": "Props", "children": [
        {"name": "Hut", "components": [{"type": "DestroyblePropScript", "stageAsset": 1}]},
        {"name": "Launcher", "components": [{"type": "DestroyblePropScript", "stageAsset": 2,
                                             "attackBuildingType": "Rockets"}]}]})";
    const std::string soldiers = R"({"name": "Soldiers", "children": [
        {"name": "Rifle", "components": [{"type": "RedManScript", "stageAsset": 2}]},
        {"name": "Rpg1", "components": [{"type": "RedManScript", "stageAsset": 3}],
         "children": [{"name": "Spot", "components": [{"type": "BigRedManThrowSpot"}]}]},
        {"name": "Rpg2", "components": [{"type": "RedManScript", "stageAsset": 1}],
         "children": [{"name": "Spot", "components": [{"type": "BigRedManThrowSpot"}]}]}]})";
    const Threats all = threatsOfLevel(stages + "," + props + "," + soldiers);
    EXPECT_EQ(all.named, (std::vector<std::string>{"rocket launcher (stage 2)", "convoy (stage 2)",
                                                   "thrown rockets (stages 1, 3)"}));
    // Thrown rockets only shake the camera: they are no stage to go idle at.
    EXPECT_EQ(all.lethal, (std::vector<std::string>{"2: rocket launcher, convoy"}));
    // A launcher and a convoy in different stages are two; a launcher of no stage never counts down.
    const std::string apart = R"({"name": "Stages", "children": [
        {"name": "Stage1", "components": [{"type": "StageController", "stageType": "Convoy"}]},
        {"name": "Stage2", "components": [{"type": "StageController", "stageType": "KillEmAll"}]},
        {"name": "Stage3", "components": [{"type": "StageController", "stageType": "KillEmAll"}]}]},
        {"name": "Launcher", "components": [{"type": "DestroyblePropScript", "stageAsset": 3,
                                             "attackBuildingType": "BigMissile"}]},
        {"name": "Spare", "components": [{"type": "DestroyblePropScript", "attackBuildingType": "Rockets"}]})";
    EXPECT_EQ(threatsOfLevel(apart).lethal, (std::vector<std::string>{"1: convoy", "3: rocket launcher"}));
    // Soldiers who only shoot and props that only break beat nobody.
    const std::string harmless = R"({"name": "Hut", "components": [{"type": "DestroyblePropScript"}]},
        {"name": "Rifle", "components": [{"type": "RedManScript", "stageAsset": 1}]})";
    EXPECT_TRUE(threatsOfLevel(harmless).named.empty());
    EXPECT_TRUE(threatsOfLevel(harmless).lethal.empty());
}

}  // namespace rl::test
