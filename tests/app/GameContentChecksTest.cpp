/*
 * Builds a small content folder on disk for each case, runs GameContentChecks over it and compares
 * the whole list of problem lines, text and order included. A case names the campaign and bonus
 * levels that the main scene lists; the folder also holds level files the scene does not list, and
 * those must stay unreported. The files are written before Resources and TemplateLoader are set up
 * on the folder, which is deleted when the case ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameContentChecks.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"

namespace rl {
namespace {

// A content folder with a main scene, two copters and a campaign of one level, changed per case.
struct Content {
    // The process id and the object's address go into the folder name, so test programs running
    // side by side do not share or delete each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("rl-checks-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    Content() { std::filesystem::create_directories(dir); }
    ~Content() {
        // With an error code remove_all reports a failure instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The path comes without .json, the way scenes name a file. The stream is a temporary, so it
    // is closed and its text written out when the statement ends.
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((dir / path).parent_path());
        std::ofstream(dir / (path + ".json")) << text;
    }
};

// Both arguments are pasted between the square brackets as they are, so they must be quoted paths
// with commas between them, or empty for an empty list.
std::string scene(const std::string& campaign, const std::string& bonus) {
    return R"({"name": "Main", "children": [
      {"name": "GameController", "components": [{"type": "GameControllerScript",
        "copters": ["@Rig/Copter0", "@Rig/Copter1"], "bonusLevelPaths": [)" +
           bonus + R"(]}]},
      {"name": "Rig", "children": [{"name": "Copter0", "template": "prefabs/armed"},
                                   {"name": "Copter1", "template": "prefabs/unarmed"}]},
      {"name": "Act", "components": [{"type": "ActControllerScript", "levelPaths": [)" +
           campaign + R"(]}]}]})";
}

// The extra text lands right behind the levelType value, so it has to bring its own leading comma,
// as the boat level does.
std::string level(const std::string& type, const std::string& controllerExtra = "", const std::string& children = "") {
    return R"({"name": "L", "components": [{"type": "LevelController", "levelType": ")" + type + "\"" +
           controllerExtra + R"(}], "children": [)" + children + "]}";
}

}  // namespace

TEST(GameContentChecks, EachMissingPieceIsNamedWithFileObjectAndField) {
    const std::string convoyStage =
        R"({"name": "Stages", "children": [{"name": "Stage1", "components": [{"type": "StageController", "stageType": "Convoy"}]}]})";
    const std::string ship = R"({"name": "Ship", "components": [{"type": "CoastGuardShipController"}]})";
    struct Case {
        const char* what;
        std::string campaign, bonus;
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases = {
        {"sound content", R"("levels/common", "levels/back")", R"("levels/boat")", {}},
        {"a convoy stage without vehicles",
         R"("levels/convoy")",
         "",
         {"levels/convoy: Stages/Stage1: StageController.convoyObjects: a Convoy stage without convoy vehicles"}},
        {"a boat level without a ship",
         "",
         R"("levels/shipless")",
         {"levels/shipless: L: LevelController.coastGuardShipController: a Boat level without a ship"}},
        {"a back-view level on a copter without side rockets",
         R"("levels/back")",
         "",
         {"scenes/main: Rig/Copter1: CopterScript.sideRocketsWeapon: the BackView level levels/back needs side "
          "rockets on every copter"}},
        {"bonus paths that do not load or are no boat level",
         "",
         R"("levels/missing", "levels/common")",
         {"scenes/main: GameController: GameControllerScript.bonusLevelPaths[0]: \"levels/missing\" does not load",
          "scenes/main: GameController: GameControllerScript.bonusLevelPaths[1]: \"levels/common\" is a Common "
          "level; bonus levels are Boat levels"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Content content;
        content.write("scenes/main", scene(c.campaign, c.bonus));
        content.write("prefabs/armed", R"({"name": "A", "components": [{"type": "CopterScript",
            "sideRocketsWeapon": "@Pods:SideRocketsWeaponController"}],
            "children": [{"name": "Pods", "components": [{"type": "SideRocketsWeaponController"}]}]})");
        // Copter1 gets side rockets, through the armed template, in the sound case only. Elsewhere
        // it goes without, which is a problem only once the campaign lists a BackView level, so
        // the convoy and ship cases still expect a single line.
        const bool sound = c.problems.empty();
        content.write("prefabs/unarmed", sound ? R"({"name": "U", "template": "prefabs/armed"})"
                                               : R"({"name": "U", "components": [{"type": "CopterScript"}]})");
        content.write("levels/common", level("Common"));
        content.write("levels/back", level("BackView"));
        content.write("levels/convoy", level("Common", "", convoyStage));
        content.write("levels/boat", level("Boat", R"(, "coastGuardShipController": "@Ship")", ship));
        content.write("levels/shipless", level("Boat"));
        Resources resources(content.dir.string());
        TemplateLoader loader(resources);
        EXPECT_EQ(GameContentChecks(resources, loader).run(), c.problems);
    }
}

}  // namespace rl
