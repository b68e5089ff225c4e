#pragma once
// What would stall or crash a run, checked before one starts and by `rotorline validate`: the main scene with its
// game controller, the four acts, the tutorial act and the bonus levels; every level file they name, its
// LevelController, its stages' speeds and splines, and the positions of everything in it. One line per problem,
// named like every content message ("levels/act0/level3: Stages/Stage2: StageController.dS: ...").
#include <set>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace rl {

class GameObject;
class TemplateLoader;

class CampaignContentCheck {
public:
    static constexpr const char* mainScene = "scenes/main";
    // Farther than this from the origin is no place a level is played (metres).
    static constexpr float farthestPosition = 100000;
    // Control points closer than this (metres) are the same point when stage paths are compared.
    static constexpr float sharedPathTolerance = 0.01f;

    explicit CampaignContentCheck(TemplateLoader& loader) : loader_(loader) {}

    std::vector<std::string> run();
    // After run(): one line for each stage whose Flow spline has the control points of a stage of another level
    // (boat levels apart: their ship sails its own lane). Every level flies its own paths; a shared one is a
    // content fault for `rotorline validate`, not one that stops a run, so run() leaves it out.
    std::vector<std::string> sharedStagePaths() const;
    // One level file by itself, e.g. one being written and not yet named by an act; usedBy names who asked.
    std::vector<std::string> runLevel(const std::string& path, const std::string& usedBy);

private:
    void checkMainScene(GameObject& root);
    void checkLevel(const std::string& path, const std::string& usedBy);
    void checkLevelTree(const std::string& path, GameObject& root);
    void add(const std::string& line);

    struct StagePath {
        std::string level;  // the level file
        std::string stage;  // the stage's object path in it
        std::vector<Vector3> points;
    };

    TemplateLoader& loader_;
    std::vector<std::string> levels_;  // level paths named by the main scene, with who names them
    std::vector<std::string> usedBy_;
    std::set<std::string> checked_;
    std::vector<std::string> problems_;
    std::vector<StagePath> paths_;  // the Flow spline of every stage checked
};

}  // namespace rl
