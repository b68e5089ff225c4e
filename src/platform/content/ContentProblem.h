#pragma once
#include <string>

namespace rl {

// One content mistake: where it is written and what is wrong. Shown as
// "levels/act0/level3: Stages/Stage2: StageController.flowSpline: no object at "@Stages/Stage2/Flow"".
struct ContentProblem {
    std::string file;        // resource path of the file the mistake is written in; empty for a bad path itself
    std::string objectPath;  // names from the file's root joined by '/', the root shown by its name; may be empty
    std::string field;  // "StageController.waypoints[2].speed", "transform.position", "components[1]"; may be empty
    std::string message;
    std::string via;  // where the file was instanced from, innermost first ("levels/a: Squad <- levels/b: X")

    // The line without the instancing chain: the same mistake reached through two instances reads the same.
    std::string core() const {
        std::string s = file;
        auto part = [&s](const std::string& p) {
            if (p.empty()) return;
            if (!s.empty()) s += ": ";
            s += p;
        };
        part(objectPath);
        part(field);
        part(message);
        return s;
    }
    std::string text() const { return via.empty() ? core() : core() + " (instanced at " + via + ")"; }
};

}  // namespace rl
