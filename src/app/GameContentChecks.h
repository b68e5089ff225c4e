#pragma once
// What the game needs of its content beyond templates that build: read from the main scene and the levels it
// lists, each problem one line "file: object/path: Type.field: problem".
//   - a Convoy stage lists convoy vehicles;
//   - a Boat level names a ship that carries a CoastGuardShipController;
//   - when any BackView level is listed, every copter has side rockets;
//   - every bonus path loads and is a Boat level.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/Json.h"

namespace rl {

class Resources;
class TemplateLoader;

class GameContentChecks {
public:
    GameContentChecks(Resources& resources, TemplateLoader& loader) : resources_(resources), loader_(loader) {}

    // Problems of the game's content starting at the scene `scenePath`.
    std::vector<std::string> run(const std::string& scenePath = "scenes/main");

private:
    struct Level {
        std::string path;
        std::string type;  // levelType as written, "Common" when left out
    };
    // The level's type, with its stage and ship problems added; false when the file cannot be read.
    bool checkLevel(const std::string& path, std::string& type);
    void checkCopters(const std::string& scenePath, const Json& scene, const Json& controller,
                      const std::string& backViewLevel);
    // The root components of an object, its template's root components after them.
    std::vector<const Json*> componentsOf(const Json& object);
    const Json* loadJson(const std::string& path);

    Resources& resources_;
    TemplateLoader& loader_;
    std::vector<std::string> problems_;
    std::deque<std::pair<std::string, Json>> loaded_;  // a deque: pointers into it stay good as it grows
};

}  // namespace rl
