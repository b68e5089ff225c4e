#pragma once
// The stage panel's counter of what is left to do in the stage being played: "TARGETS LEFT 3" while soldiers or
// props remain between the player and the stage's end, "STAGE CLEAR" once none does, "PROTECT THE CONVOY" on
// convoy stages and "SHOOT ON THE WAY" on fly-overs (they end with their path). It sits on the stage panel and
// shows its label only while a stage runs.
#include <string>

#include "game/GameEnums.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace rl {

class GameControllerScript;
class StageController;
class Text;

class StageObjectiveLabel : public Component {
    RL_COMPONENT(StageObjectiveLabel, Component)
public:
    Ref<GameControllerScript> gameController;
    Ref<GameObject> labelObject;  // shown while a stage runs
    Ref<Text> label;

    void update() override;

    // What the label says for a stage of this type with this many targets left (StageController::targetsLeft).
    static std::string textFor(StageType type, int left);

private:
    StageController* runningStage() const;
    void show(const StageController& stage, int left);

    int shown_ = -2;  // the count on the label now; -2: hidden
};

}  // namespace rl
