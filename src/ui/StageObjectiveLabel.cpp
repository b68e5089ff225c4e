#include "ui/StageObjectiveLabel.h"

#include <string>

#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/ui/Text.h"
#include "stage/StageController.h"

namespace rl {

RL_REGISTER_COMPONENT(StageObjectiveLabel)

void StageObjectiveLabel::describe(TypeBuilder<StageObjectiveLabel>& t) {
    t.field("gameController", &StageObjectiveLabel::gameController)
        .field("labelObject", &StageObjectiveLabel::labelObject)
        .field("label", &StageObjectiveLabel::label);
}

namespace {
constexpr int kHidden = -2;
}  // namespace

void StageObjectiveLabel::update() {
    StageController* stage = runningStage();
    if (!stage) {
        if (shown_ != kHidden) {
            if (GameObject* o = labelObject.get()) o->setActive(false);
            shown_ = kHidden;
        }
        return;
    }
    const int left = stage->targetsLeft();
    if (left != shown_) show(*stage, left);
}

StageController* StageObjectiveLabel::runningStage() const {
    GameControllerScript* gc = gameController.get();
    LevelController* level = gc ? gc->currentLevelController() : nullptr;
    if (!level || level->levelState != LevelState::Active) return nullptr;
    StageController* stage = level->currentStageController.get();
    if (!stage) return nullptr;
    switch (stage->stageState) {
        case StageState::Active:
        case StageState::EndLoop:
        case StageState::WaitingToComplete:
        case StageState::Airstrike:
            return stage;
        default:
            return nullptr;
    }
}

std::string StageObjectiveLabel::textFor(StageType type, int left) {
    if (type == StageType::Convoy) return "PROTECT THE CONVOY";
    if (type == StageType::FlyOver || left < 0) return "SHOOT ON THE WAY";
    if (left == 0) return "STAGE CLEAR";
    return "TARGETS LEFT " + std::to_string(left);
}

void StageObjectiveLabel::show(const StageController& stage, int left) {
    shown_ = left;
    if (GameObject* o = labelObject.get()) o->setActive(true);
    if (Text* text = label.get()) text->text = textFor(stage.stageType, left);
}

}  // namespace rl
