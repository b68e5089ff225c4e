#pragma once
// What would stall or crash a run, checked before one starts and by `rotorline validate`: the main scene with its
// game controller, the four acts, the tutorial act and the bonus levels; every level file they name, its
// LevelController, its stages' speeds and splines, and the positions of everything in it. One line per problem,
// named like every content message ("levels/act0/level3: Stages/Stage2: StageController.dS: ...").
#include <set>
#include <string>
#include <vector>

namespace rl {

class GameObject;
class TemplateLoader;

class CampaignContentCheck {
public:
    static constexpr const char* mainScene = "scenes/main";
    // Farther than this from the origin is no place a level is played (metres).
    static constexpr float farthestPosition = 100000;

    explicit CampaignContentCheck(TemplateLoader& loader) : loader_(loader) {}

    std::vector<std::string> run();
    // One level file by itself, e.g. one being written and not yet named by an act; usedBy names who asked.
    std::vector<std::string> runLevel(const std::string& path, const std::string& usedBy);

private:
    void checkMainScene(GameObject& root);
    void checkLevel(const std::string& path, const std::string& usedBy);
    void checkLevelTree(const std::string& path, GameObject& root);
    void add(const std::string& line);

    TemplateLoader& loader_;
    std::vector<std::string> levels_;  // level paths named by the main scene, with who names them
    std::vector<std::string> usedBy_;
    std::set<std::string> checked_;
    std::vector<std::string> problems_;
};

}  // namespace rl
