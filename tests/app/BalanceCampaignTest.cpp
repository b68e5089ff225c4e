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

// Writes a one-level content tree and returns what threatsOf finds in it. The children are spliced
// into a JSON array, so they are passed as comma-separated objects without brackets.
std::vector<std::string> threatsOfLevel(const std::string& children) {
    ContentTestFiles files;
    files.write("levels/x.json",
                R"({"name": "X", "components": [{"type": "LevelController"}], "children": [)" + children + "]}");
    Resources resources(files.root());
    TemplateLoader loader(resources);
    // The placeholder stays if the callback is never reached. An empty list would look like a
    // harmless level and let the last check pass for the wrong reason.
    std::vector<std::string> threats{"not built"};
    loader.inspect("levels/x", [&](GameObject& root) { threats = BalanceCampaign::threatsOf(root); });
    return threats;
}

}  // namespace

TEST(BalanceCampaign, LaunchersConvoysAndThrowersAreNamedWithTheirStages) {
    const std::string stages = R"({"name": "Stages", "children": [
        {"name": "Stage1", "components": [{"type": "StageController", "stageType": "KillEmAll"}]},
        {"name": "Stage2", "components": [{"type": "StageController", "stageType": "Convoy"}]}]})";
    // Only the second prop has an attackBuildingType, so the hut must not be named.
    const std::string props = R"({"name": "Props", "children": [
        {"name": "Hut", "components": [{"type": "DestroyblePropScript", "stageAsset": 1}]},
        {"name": "Launcher", "components": [{"type": "DestroyblePropScript", "stageAsset": 2,
                                             "attackBuildingType": "Rockets"}]}]})";
    // A thrower is known by the BigRedManThrowSpot on a child object. The two stand in the file
    // with stage 3 before stage 1, yet one entry is expected for both, with the stages in
    // ascending order.
    const std::string soldiers = R"({"name": "Soldiers", "children": [
        {"name": "Rifle", "components": [{"type": "RedManScript", "stageAsset": 2}]},
        {"name": "Rpg1", "components": [{"type": "RedManScript", "stageAsset": 3}],
         "children": [{"name": "Spot", "components": [{"type": "BigRedManThrowSpot"}]}]},
        {"name": "Rpg2", "components": [{"type": "RedManScript", "stageAsset": 1}],
         "children": [{"name": "Spot", "components": [{"type": "BigRedManThrowSpot"}]}]}]})";
    EXPECT_EQ(
        threatsOfLevel(stages + "," + props + "," + soldiers),
        (std::vector<std::string>{"rocket launcher (stage 2)", "convoy (stage 2)", "thrown rockets (stages 1, 3)"}));
    // Soldiers who only shoot and props that only break beat nobody.
    const std::string harmless = R"({"name": "Hut", "components": [{"type": "DestroyblePropScript"}]},
        {"name": "Rifle", "components": [{"type": "RedManScript", "stageAsset": 1}]})";
    // Empty here means that the level was built and inspected and no threat was found.
    EXPECT_TRUE(threatsOfLevel(harmless).empty());
}

}  // namespace rl::test
