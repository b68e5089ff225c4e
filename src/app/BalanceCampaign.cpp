/*
 * Builds the main scene to list the levels in playing order, then builds each listed level to fill
 * in its name, type and threats. The first pass only records places and paths; the second writes
 * into the same entries. The threat search works on any built level tree and names the stages
 * where each kind of threat occurs. A failure in either pass ends the reading with a one-line
 * reason.
 */
#include "app/BalanceCampaign.h"

#include <set>

#include "actors/DestroyblePropScript.h"
#include "actors/ThrowSpotBase.h"
#include "game/ActControllerScript.h"
#include "game/CampaignContentCheck.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/content/TemplateLoader.h"
#include "platform/scene/GameObject.h"
#include "stage/StageActor.h"
#include "stage/StageController.h"

namespace rl {

std::vector<std::string> BalanceCampaign::threatsOf(GameObject& root) {
    // Sets keep the stage numbers sorted and free of repeats, so three launchers in stage 2 still
    // read "(stage 2)".
    std::set<int> launchers, convoys, throwers;
    for (DestroyblePropScript* prop : root.getComponentsInChildren<DestroyblePropScript>(true))
        if (prop->attackBuildingType != AttackBuildingType::None) launchers.insert(prop->stageAsset);
    int slot = 0;
    // Counts every stage controller from 1, convoy or not, so the number kept is the stage's
    // position among them all.
    for (StageController* stage : root.getComponentsInChildren<StageController>(true)) {
        ++slot;
        if (stage->stageType == StageType::Convoy) convoys.insert(slot);
    }
    for (ThrowSpotBase* spot : root.getComponentsInChildren<ThrowSpotBase>(true)) {
        // A throw spot belongs to the soldier or prop that carries it, and so to that actor's stage.
        const StageActor* actor = spot->gameObject()->getComponentInParent<StageActor>();
        // A spot with no actor above it goes in as 0. That keeps the set from being empty, so the
        // threat is still listed, but 0 is never printed as a stage.
        throwers.insert(actor ? actor->stageAsset : 0);
    }
    std::vector<std::string> threats;
    // {1, 3} gives "convoy (stages 1, 3)", {2} gives "convoy (stage 2)", and {0} alone gives just
    // "convoy".
    auto add = [&](const char* what, const std::set<int>& stages) {
        if (stages.empty()) return;
        std::string where;
        for (int s : stages)
            if (s > 0) where += (where.empty() ? "" : ", ") + std::to_string(s);
        threats.push_back(std::string(what) +
                          (where.empty() ? "" : (stages.size() > 1 ? " (stages " : " (stage ") + where + ")"));
    };
    add("rocket launcher", launchers);
    add("convoy", convoys);
    add("thrown rockets", throwers);
    return threats;
}

bool BalanceCampaign::read(TemplateLoader& loader, std::vector<BalanceLevel>& levels, std::string& error) {
    levels.clear();
    // Tells a missing scene or controller from a controller that lists no levels; the latter is no
    // error here.
    bool found = false;
    loader.inspect(CampaignContentCheck::mainScene, [&](GameObject& root) {
        auto* controller = root.getComponentInChildren<GameControllerScript>(true);
        if (!controller) return;
        found = true;
        // Null for an unset reference as well as for an object without an act controller; such an
        // act is skipped.
        auto actOf = [](const Ref<GameObject>& o) { return o ? o->getComponent<ActControllerScript>() : nullptr; };
        if (ActControllerScript* tutorial = actOf(controller->tutorialAct))
            for (size_t i = 0; i < tutorial->levelPaths.size(); ++i) {
                BalanceLevel l;
                l.place = i == 0 ? "tutorial" : "tutorial " + std::to_string(i);
                l.path = tutorial->levelPaths[i];
                l.index = static_cast<int>(i);
                l.tutorial = true;
                levels.push_back(std::move(l));
            }
        for (size_t a = 0; a < controller->acts.size(); ++a)
            if (ActControllerScript* act = actOf(controller->acts[a]))
                for (size_t i = 0; i < act->levelPaths.size(); ++i) {
                    BalanceLevel l;
                    // The number is the act's slot in the controller's list, so a skipped act
                    // leaves a gap: "0/0", then "2/0".
                    l.place = std::to_string(a) + "/" + std::to_string(i);
                    l.path = act->levelPaths[i];
                    l.act = static_cast<int>(a);
                    l.index = static_cast<int>(i);
                    levels.push_back(std::move(l));
                }
        for (size_t i = 0; i < controller->bonusLevelPaths.size(); ++i) {
            BalanceLevel l;
            l.place = "bonus " + std::to_string(i);
            l.path = controller->bonusLevelPaths[i];
            l.index = static_cast<int>(i);
            l.bonus = true;
            levels.push_back(std::move(l));
        }
    });
    if (!found) {
        error = std::string(CampaignContentCheck::mainScene) +
                ": no main scene with a GameControllerScript (rotorline validate lists the problems)";
        return false;
    }
    for (BalanceLevel& l : levels) {
        bool built = false;
        loader.inspect(l.path, [&](GameObject& root) {
            built = true;
            l.name = root.name();
            // Looked for on the root only; without one the type keeps its default.
            if (const LevelController* level = root.getComponent<LevelController>()) l.type = level->levelType;
            l.threats = threatsOf(root);
        });
        if (!built) {
            error = l.path + " (" + l.place + "): the level does not build (rotorline validate lists the problems)";
            return false;
        }
    }
    return true;
}

}  // namespace rl
