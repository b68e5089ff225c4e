#include "app/GameContentChecks.h"

#include <string_view>

#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"

namespace rl {

namespace {

// The object at "@a/b/c" under root, with its path for messages; null when the path names nothing.
const Json* objectAt(const Json& root, std::string_view ref, std::string* path = nullptr) {
    if (ref.empty() || ref[0] != '@') return nullptr;
    ref.remove_prefix(1);
    if (const size_t colon = ref.find(':'); colon != std::string_view::npos) ref = ref.substr(0, colon);
    const Json* at = &root;
    std::string walked;
    while (!ref.empty()) {
        const size_t slash = ref.find('/');
        const std::string_view name = ref.substr(0, slash);
        const Json* next = nullptr;
        for (const Json& child : (*at)["children"].items())
            if (child["name"].asString() == name) next = &child;
        if (!next) return nullptr;
        at = next;
        walked += (walked.empty() ? "" : "/") + std::string(name);
        ref = slash == std::string_view::npos ? std::string_view{} : ref.substr(slash + 1);
    }
    if (path) *path = walked;
    return at;
}

// Depth first over every object of a tree, with its path from the root.
template <class F>
void eachObject(const Json& object, const std::string& path, F&& visit) {
    visit(object, path);
    for (const Json& child : object["children"].items()) {
        const std::string name = child["name"].asString();
        eachObject(child, path.empty() ? name : path + "/" + name, visit);
    }
}

const Json* componentOfType(const std::vector<const Json*>& components, std::string_view type) {
    for (const Json* c : components)
        if ((*c)["type"].asString() == type) return c;
    return nullptr;
}

}  // namespace

const Json* GameContentChecks::loadJson(const std::string& path) {
    for (const auto& [p, json] : loaded_)
        if (p == path) return &json;
    Resources::Loaded loaded = resources_.load(path);
    if (!loaded.json) return nullptr;
    loaded_.emplace_back(path, *loaded.json);
    return &loaded_.back().second;
}

std::vector<const Json*> GameContentChecks::componentsOf(const Json& object) {
    std::vector<const Json*> out;
    for (const Json& c : object["components"].items())
        out.push_back(&c);
    const std::string& tmpl = object["template"].asString();
    if (!tmpl.empty())
        if (const Json* root = loadJson(tmpl))
            for (const Json* c : componentsOf(*root))
                out.push_back(c);
    return out;
}

std::vector<std::string> GameContentChecks::run(const std::string& scenePath) {
    problems_.clear();
    loaded_.clear();
    const Json* scene = loadJson(scenePath);
    if (!scene) return problems_;  // the template checks report an unreadable scene

    std::string controllerPath;
    const Json* controller = nullptr;
    eachObject(*scene, "", [&](const Json& o, const std::string& p) {
        for (const Json& c : o["components"].items())
            if (c["type"].asString() == "GameControllerScript" && !controller) {
                controller = &c;
                controllerPath = p.empty() ? o["name"].asString() : p;
            }
    });
    if (!controller) return problems_;

    std::string backViewLevel;
    eachObject(*scene, "", [&](const Json& o, const std::string&) {
        for (const Json& c : o["components"].items()) {
            if (c["type"].asString() != "ActControllerScript") continue;
            for (const Json& level : c["levelPaths"].items()) {
                std::string type;
                if (checkLevel(level.asString(), type) && type == "BackView" && backViewLevel.empty())
                    backViewLevel = level.asString();
            }
        }
    });

    const Json& bonus = (*controller)["bonusLevelPaths"];
    for (size_t i = 0; i < bonus.size(); ++i) {
        const std::string path = bonus[i].asString();
        const std::string where =
            scenePath + ": " + controllerPath + ": GameControllerScript.bonusLevelPaths[" + std::to_string(i) + "]: ";
        std::string type;
        if (!loader_.validate(path).empty() || !checkLevel(path, type)) {
            problems_.push_back(where + "\"" + path + "\" does not load");
        } else if (type != "Boat") {
            problems_.push_back(where + "\"" + path + "\" is a " + type + " level; bonus levels are Boat levels");
        }
    }
    if (!backViewLevel.empty()) checkCopters(scenePath, *scene, *controller, backViewLevel);
    return problems_;
}

bool GameContentChecks::checkLevel(const std::string& path, std::string& type) {
    const Json* level = loadJson(path);
    if (!level) return false;
    const std::vector<const Json*> rootComponents = componentsOf(*level);
    const Json* controller = componentOfType(rootComponents, "LevelController");
    if (!controller) return false;
    type = (*controller)["levelType"].isString() ? (*controller)["levelType"].asString() : "Common";
    const std::string rootName = (*level)["name"].isString() ? (*level)["name"].asString() : path;

    eachObject(*level, "", [&](const Json& o, const std::string& p) {
        for (const Json& c : o["components"].items()) {
            if (c["type"].asString() != "StageController" || c["stageType"].asString() != "Convoy") continue;
            if (c["convoyObjects"].size() == 0)
                problems_.push_back(path + ": " + (p.empty() ? rootName : p) +
                                    ": StageController.convoyObjects: a Convoy stage without convoy vehicles");
        }
    });

    if (type == "Boat") {
        const std::string where = path + ": " + rootName + ": LevelController.coastGuardShipController: ";
        std::string shipPath;
        const Json* ship = objectAt(*level, (*controller)["coastGuardShipController"].asString(), &shipPath);
        if (!ship)
            problems_.push_back(where + "a Boat level without a ship");
        else if (!componentOfType(componentsOf(*ship), "CoastGuardShipController"))
            problems_.push_back(where + shipPath + " has no CoastGuardShipController");
    }
    return true;
}

void GameContentChecks::checkCopters(const std::string& scenePath, const Json& scene, const Json& controller,
                                     const std::string& backViewLevel) {
    for (const Json& ref : controller["copters"].items()) {
        std::string copterPath;
        const Json* copter = objectAt(scene, ref.asString(), &copterPath);
        if (!copter) continue;  // the template checks report a bad reference
        const Json* script = componentOfType(componentsOf(*copter), "CopterScript");
        const bool armed =
            script && (*script)["sideRocketsWeapon"].isString() && !(*script)["sideRocketsWeapon"].asString().empty();
        if (!armed)
            problems_.push_back(scenePath + ": " + copterPath +
                                ": CopterScript.sideRocketsWeapon: the BackView level " + backViewLevel +
                                " needs side rockets on every copter");
    }
}

}  // namespace rl
