/*
 * Checks the campaign's content before it is played and returns one text line for each problem.
 * run() looks at the content root and the main scene first, stopping at once if either cannot be
 * used, then collects the level paths the scene names and checks them in turn. Each level is built
 * through the loader's inspect() and its object tree is examined in a callback. Findings go
 * through add() into problems_, while the stage paths met on the way are kept in paths_ for
 * sharedStagePaths() to compare afterwards. runLevel() enters the same level check for a single
 * file.
 */
#include "game/CampaignContentCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "game/ActControllerScript.h"
#include "game/GameControllerScript.h"
#include "level/LevelController.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateLoader.h"
#include "platform/json/Json.h"
#include "platform/spline/Spline.h"
#include "stage/StageController.h"

namespace rl {

namespace {

// "Stages/Stage2" for an object inside a template, from below its root.
std::string objectPath(const GameObject& object, const GameObject& root) {
    // Builds the path from the object upwards: for Stage2 under Stages it starts with "Stage2",
    // puts "Stages/" in front and stops at the root, whose own name is left out. For the root
    // itself the plain name is returned.
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t && t->gameObject() != &root; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return &object == &root ? root.name() : path;
}

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Counts a point only when it lies at least 1e-4 from every point counted before it, so
// near-copies do not pass for a path: points at z = 0, 0.00005 and 1 on one line give 2.
int distinctPoints(const std::vector<Vector3>& points) {
    std::vector<Vector3> seen;
    for (const Vector3& p : points)
        if (std::none_of(seen.begin(), seen.end(), [&](const Vector3& q) { return Vector3::distance(p, q) < 1e-4f; }))
            seen.push_back(p);
    return static_cast<int>(seen.size());
}

}  // namespace

std::vector<std::string> CampaignContentCheck::run() {
    problems_.clear();
    levels_.clear();
    usedBy_.clear();
    checked_.clear();
    Resources& resources = loader_.resources();
    // The filesystem calls below take an error code, so a path that cannot be queried counts as
    // missing instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(resources.contentRoot(), ec)) {
        add("content root " + Json(resources.contentRoot()).dump() + " is not a folder");
        return problems_;
    }
    if (!std::filesystem::is_regular_file(resources.filePath(mainScene), ec)) {
        add(std::string(mainScene) + ": no main scene (" + resources.filePath(mainScene) + " is missing)");
        return problems_;
    }
    // Set by the callback. If it is still false afterwards, there was no scene to read level names
    // from and the check ends. The loader's own problems are only counted here, because they are
    // listed with the file.
    bool visited = false;
    const auto problems = loader_.inspect(mainScene, [&](GameObject& root) {
        visited = true;
        checkMainScene(root);
    });
    if (!visited) {
        add(std::string(mainScene) + ": the main scene does not build (" + std::to_string(problems.size()) +
            " problems, listed with the file)");
        return problems_;
    }
    paths_.clear();
    // levels_ and usedBy_ are filled in step, so index i means the same entry in both.
    for (size_t i = 0; i < levels_.size(); ++i)
        checkLevel(levels_[i], usedBy_[i]);
    return problems_;
}

std::vector<std::string> CampaignContentCheck::sharedStagePaths() const {
    std::vector<std::string> out;
    // Control points as authored: the same path placed elsewhere is still the same flight.
    auto same = [](const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
        // Two empty paths do not count as a match. Points are compared index by index, so their
        // order matters as well as their places.
        if (a.size() != b.size() || a.empty()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (Vector3::distance(a[i], b[i]) > sharedPathTolerance) return false;
        return true;
    };
    // Each stage is compared with the ones before it and stops at its first match, which gives at
    // most one line per stage. If levels A, B and C share a path, B and C are each reported
    // against A. Stages of the same level may share a path.
    for (size_t i = 0; i < paths_.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (paths_[i].level != paths_[j].level && same(paths_[i].points, paths_[j].points)) {
                out.push_back(paths_[i].level + ": " + paths_[i].stage +
                              ": StageController.flowSpline: the same path (" +
                              std::to_string(paths_[i].points.size()) + " control points) as " + paths_[j].level +
                              ": " + paths_[j].stage + "; every level flies its own paths");
                break;
            }
    return out;
}

void CampaignContentCheck::checkMainScene(GameObject& root) {
    const std::string scene = mainScene;
    // Without a controller there are no acts to read, so levels_ stays empty and run() has no
    // level to check.
    auto* controller = root.getComponentInChildren<GameControllerScript>(true);
    if (!controller) {
        add(scene + ": no GameControllerScript; nothing can start the game");
        return;
    }
    const std::string where = scene + ": " + objectPath(*controller->gameObject(), root) + ": GameControllerScript.";
    auto actAt = [&](const Ref<GameObject>& object, const std::string& field) -> ActControllerScript* {
        ActControllerScript* act = object ? object->getComponent<ActControllerScript>() : nullptr;
        if (!act) add(where + field + ": no object with an ActControllerScript");
        return act;
    };
    // Stores each level together with the field that names it, so that a problem with the file can
    // be traced back to its entry. The two lists must always grow together.
    auto takeLevels = [&](ActControllerScript& act, const std::string& field) {
        if (act.levelPaths.empty()) add(where + field + ": the act has no levels (ActControllerScript.levelPaths)");
        for (size_t i = 0; i < act.levelPaths.size(); ++i) {
            levels_.push_back(act.levelPaths[i]);
            usedBy_.push_back(where + field + ": ActControllerScript.levelPaths[" + std::to_string(i) + "]");
        }
    };
    // A wrong number of acts is reported, but the acts that are set are still checked, so one run
    // shows their problems too.
    if (controller->acts.size() != GameControllerScript::actCount)
        add(where + "acts: " + std::to_string(controller->acts.size()) + " acts set, expected " +
            std::to_string(GameControllerScript::actCount));
    for (size_t i = 0; i < controller->acts.size(); ++i) {
        const std::string field = "acts[" + std::to_string(i) + "]";
        if (ActControllerScript* act = actAt(controller->acts[i], field)) takeLevels(*act, field);
    }
    if (ActControllerScript* tutorial = actAt(controller->tutorialAct, "tutorialAct"))
        takeLevels(*tutorial, "tutorialAct");
    // An empty bonus list is no problem here; GameControllerScript::startBonusLevel() refuses to
    // start in that case.
    for (size_t i = 0; i < controller->bonusLevelPaths.size(); ++i) {
        levels_.push_back(controller->bonusLevelPaths[i]);
        usedBy_.push_back(where + "bonusLevelPaths[" + std::to_string(i) + "]");
    }
}

std::vector<std::string> CampaignContentCheck::runLevel(const std::string& path, const std::string& usedBy) {
    problems_.clear();
    // Without this, a second call for the same path would find it already checked and return no
    // problems.
    checked_.clear();
    checkLevel(path, usedBy);
    return problems_;
}

void CampaignContentCheck::checkLevel(const std::string& path, const std::string& usedBy) {
    // A level named twice (acts may share one) is checked once.
    if (!checked_.insert(path).second) return;
    Resources& resources = loader_.resources();
    // The form of the path is tested before a file name is made from it. Each failed step ends the
    // check, so a bad path is not reported a second time as a missing file.
    if (std::string bad = Resources::checkPath(path); !bad.empty()) {
        add(usedBy + ": " + Json(path).dump() + ": " + bad);
        return;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(resources.filePath(path), ec)) {
        add(usedBy + ": no level file " + Json(path).dump() + " (" + resources.filePath(path) + ")");
        return;
    }
    bool visited = false;
    const auto problems = loader_.inspect(path, [&](GameObject& root) {
        visited = true;
        checkLevelTree(path, root);
    });
    if (!visited)
        add(path + ": the level does not build (" + std::to_string(problems.size()) +
            " problems, listed with the file); named by " + usedBy);
}

void CampaignContentCheck::checkLevelTree(const std::string& path, GameObject& root) {
    if (!root.getComponent<LevelController>()) add(path + ": " + root.name() + ": no LevelController at the root");
    for (StageController* stage : root.getComponentsInChildren<StageController>(true)) {
        const std::string where = path + ": " + objectPath(*stage->gameObject(), root) + ": StageController.";
        // Written as !(dS > 0) so that NaN is caught too, since comparing with NaN gives false.
        // Infinity is above 0 and needs the second test.
        if (!(stage->dS > 0) || !std::isfinite(stage->dS))
            add(where + "dS: travel speed " + Json(static_cast<double>(stage->dS)).dump() +
                " must be above 0, or the stage never reaches its end");
        for (const auto& [field, spline] :
             {std::pair{"flowSpline", &stage->flowSpline}, std::pair{"lookAtSpline", &stage->lookAtSpline}})
            if (!spline->get()) add(where + field + ": not set");
        // On a boat level the ship sails its own lane: the stage path is no flight.
        const LevelController* level = root.getComponent<LevelController>();
        const Spline* flow = stage->flowSpline.get();
        if (flow && !(level && level->levelType == LevelType::Boat))
            paths_.push_back({path, objectPath(*stage->gameObject(), root), flow->definedPoints()});
    }
    // Covers the splines found anywhere in the tree, not just those a stage refers to.
    for (Spline* spline : root.getComponentsInChildren<Spline>(true)) {
        const int distinct = distinctPoints(spline->definedPoints());
        if (distinct < 2)
            add(path + ": " + objectPath(*spline->gameObject(), root) +
                ": Spline.controlPoints: " + std::to_string(distinct) + " distinct points, a path needs at least 2");
    }
    // Only the outermost object that is out of place is named: what hangs below it moves with it.
    std::vector<std::pair<Transform*, bool>> open{{&root.transform(), false}};
    // Walks the tree with an explicit stack. The flag beside each transform tells whether
    // something above it was already out of place.
    while (!open.empty()) {
        auto [t, parentFar] = open.back();
        open.pop_back();
        const Vector3 p = t->position();
        // NaN is not greater than the limit and would slip through the range tests, hence
        // finite(). Each axis is tested by itself: x = 100000 still passes, x = 100001 does not.
        const bool far = !finite(p) || std::fabs(p.x) > farthestPosition || std::fabs(p.y) > farthestPosition ||
                         std::fabs(p.z) > farthestPosition;
        if (far && !parentFar)
            add(path + ": " + objectPath(*t->gameObject(), root) + ": transform.position: (" +
                Json(static_cast<double>(p.x)).dump() + ", " + Json(static_cast<double>(p.y)).dump() + ", " +
                Json(static_cast<double>(p.z)).dump() + ") is farther than " +
                std::to_string(static_cast<int>(farthestPosition)) + " m from the origin");
        // Once set, the flag is handed all the way down: with a parent at x = 150000, nothing
        // below it gets a line of its own.
        for (size_t i = 0; i < t->childCount(); ++i)
            open.emplace_back(&t->getChild(i), far || parentFar);
    }
}

// Drops a line that is already there and keeps the rest in the order they were found. DirectLevel
// relies on that order when it shows the first problem.
void CampaignContentCheck::add(const std::string& line) {
    if (std::find(problems_.begin(), problems_.end(), line) == problems_.end()) problems_.push_back(line);
}

}  // namespace rl
