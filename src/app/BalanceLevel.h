#pragma once
#include <string>
#include <vector>

#include "game/GameEnums.h"

namespace rl {

// One level of the campaign as the balance report lists it.
struct BalanceLevel {
    std::string place;  // "tutorial", "0/3" (act and level counted from 0, as --level takes them), "bonus 1"
    std::string path;   // its template, e.g. "levels/act0/level3"
    std::string name;   // the template's root name, as the result lines show it
    LevelType type = LevelType::Common;
    int act = -1;   // -1 for the tutorial and the bonus levels
    int index = 0;  // within its act, the tutorial act or the bonus list
    bool tutorial = false;
    bool bonus = false;
    // What should beat a player who does nothing, with the stage slots it is in: "rocket launcher (stage 3)",
    // "convoy (stage 2)", "thrown rockets (stages 1, 2)".
    std::vector<std::string> threats;
};

}  // namespace rl
