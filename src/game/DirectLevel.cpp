/*
 * Turns the value of --level into a place in the campaign and writes it into the player record.
 * place() decides by the form of the text whether it is an index pair or a template path. Both
 * ways end in write() on success; on failure they leave the record alone and put the reason into
 * error. A level file that belongs to no act is also stored in the controller's directLevelPath,
 * which GameControllerScript::activateCurrentAct() prefers to the level index.
 */
#include "game/DirectLevel.h"

#include <string>
#include <vector>

#include "game/ActControllerScript.h"
#include "game/CampaignContentCheck.h"
#include "game/GameControllerScript.h"
#include "platform/content/TemplateLoader.h"
#include "platform/prefs/PlayerPrefs.h"

namespace rl {
namespace {

ActControllerScript* actOf(const Ref<GameObject>& object) {
    return object ? object->getComponent<ActControllerScript>() : nullptr;
}

int indexOf(const std::vector<std::string>& paths, const std::string& path) {
    for (size_t i = 0; i < paths.size(); ++i)
        if (paths[i] == path) return static_cast<int>(i);
    return -1;
}

}  // namespace

bool DirectLevel::place(GameControllerScript& controller, PlayerPrefs& record, const std::string& choice,
                        std::string& error) {
    // Both sides need one to four digits: "1/2" is an index pair, while "/2", "3/" and "12345/0"
    // are treated as paths.
    const size_t slash = choice.find('/');
    // "1/2" is an index pair; "1/2/3" could only be a (missing) file.
    const bool byIndex = slash != std::string::npos && slash > 0 && slash <= 4 && choice.size() - slash - 1 <= 4 &&
                         slash + 1 < choice.size() && choice.find('/', slash + 1) == std::string::npos &&
                         choice.find_first_not_of("0123456789/") == std::string::npos;
    return byIndex ? placeByIndex(controller, record, choice, error) : placeByPath(controller, record, choice, error);
}

bool DirectLevel::placeByIndex(GameControllerScript& controller, PlayerPrefs& record, const std::string& choice,
                               std::string& error) {
    const size_t slash = choice.find('/');
    const int act = std::stoi(choice.substr(0, slash));  // at most four digits each
    const int level = std::stoi(choice.substr(slash + 1));
    // The accepted form has no minus sign, so only the upper bounds need a test.
    const int acts = static_cast<int>(controller.acts.size());
    ActControllerScript* actController = act < acts ? actOf(controller.acts[static_cast<size_t>(act)]) : nullptr;
    if (!actController) {
        error = "--level " + choice + ": no act " + std::to_string(act) + " (the campaign has acts 0.." +
                std::to_string(acts - 1) + ")";
        return false;
    }
    if (level >= actController->levelCount()) {
        error = "--level " + choice + ": act " + std::to_string(act) + " has no level " + std::to_string(level) +
                " (it has levels 0.." + std::to_string(actController->levelCount() - 1) + ")";
        return false;
    }
    write(record, act, level, true);
    return true;
}

bool DirectLevel::placeByPath(GameControllerScript& controller, PlayerPrefs& record, std::string path,
                              std::string& error) {
    constexpr const char* extension = ".json";
    // Accepts the file name as well as the resource path: "levels/act0/level3.json" becomes
    // "levels/act0/level3", the form in which levelPaths are compared.
    if (path.size() > 5 && path.compare(path.size() - 5, 5, extension) == 0) path.resize(path.size() - 5);
    if (ActControllerScript* tutorial = actOf(controller.tutorialAct)) {
        // The tutorial is recorded as not done, because selectedAct() picks the tutorial act only
        // while tutorialState is 0.
        if (int level = indexOf(tutorial->levelPaths, path); level >= 0) {
            write(record, 0, level, false);
            return true;
        }
    }
    for (size_t act = 0; act < controller.acts.size(); ++act) {
        ActControllerScript* actController = actOf(controller.acts[act]);
        if (!actController) continue;
        // If several acts list the same path, the lowest act index wins.
        if (int level = indexOf(actController->levelPaths, path); level >= 0) {
            write(record, static_cast<int>(act), level, true);
            return true;
        }
    }
    // Not an act's level: checked like the campaign's levels, then played in the first act's place.
    TemplateLoader loader;
    const std::vector<std::string> problems = CampaignContentCheck(loader).runLevel(path, "the command line");
    if (!problems.empty()) {
        // Only the first problem is shown and the rest are counted: three problems give the first
        // one and "and 2 more".
        error = "--level " + path + ": " + problems.front() +
                (problems.size() > 1
                     ? " (and " + std::to_string(problems.size() - 1) + " more; rotorline validate lists them)"
                     : "");
        return false;
    }
    // directLevelPath decides what is loaded, so act 0, level 0 is merely the position it is
    // played at. The tutorial counts as done, or selectedAct() would return the tutorial act.
    controller.directLevelPath = path;
    write(record, 0, 0, true);
    return true;
}

void DirectLevel::write(PlayerPrefs& record, int act, int level, bool tutorialDone) {
    record.setInt("act", act);
    record.setInt("level", level);
    record.setInt("tutorialState", tutorialDone ? 1 : 0);
}

}  // namespace rl
