#pragma once
// One act of the campaign (or the tutorial act): the ordered list of its level templates. The act instantiates the
// current level, starts it when the launch completes and tears it down at every level switch; exactly one level
// object exists at a time.
#include <string>
#include <vector>

#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class GameControllerScript;
class LevelController;

class ActControllerScript : public Component {
    RL_COMPONENT(ActControllerScript, Component)
public:
    std::vector<std::string> levelPaths;  // resource paths of the act's level templates, in playing order
    bool isTutorialAct = false;
    Ref<GameControllerScript> gameController;     // set by the game controller when it activates the act
    Ref<GameObject> currentLevelObject;           // the instantiated level, or none
    Ref<LevelController> currentLevelController;  // the LevelController on currentLevelObject
    std::string currentLevelPath;                 // the resource path it was loaded from; empty for a test level

    // Instantiates the level at levelIndex (or a clone of the controller's test level) and prepares it.
    void activateLevel(int levelIndex);
    // Instantiates and prepares the template at _path (bonus levels); the stage panel keeps its previous setup.
    void activateLevelWithPath(const std::string& _path);
    // Hands the level's stage count to the stage progress panel.
    void setupLevelProgresUI();
    // Reports the level start (progression, attribution milestones, "level_start") and starts the level.
    void startCurrentLevel();
    // Tears the current level down and leaves play at time scale 1.
    void deactivateCurrentLevel();

    int levelCount() const { return static_cast<int>(levelPaths.size()); }

private:
    // Takes a freshly made level object: activates it, wires it to the game and enables it. False when the object
    // is not a level (no LevelController); the object is destroyed then.
    bool prepareLevel(GameObject* level, const std::string& source);
    GameObject* instantiateTemplate(const std::string& path);
};

}  // namespace rl
