#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/content/ContentProblem.h"
#include "platform/content/LoadResult.h"
#include "platform/json/Json.h"

namespace rl {

class GameObject;
class Resources;
class Scene;
class Transform;

// Builds scene objects from templates (the content format is described in docs/content-format.md).
// A template with any problem loads nothing: no object of it stays alive and no hook of it ever runs; every
// problem is returned and logged, one line each. On success the tree is complete (fields set, references
// resolved) before awake and onEnable run.
class TemplateLoader {
public:
    TemplateLoader();  // the game's content (Resources::shared)
    explicit TemplateLoader(Resources& resources);
    // One loader on the game's content for code that builds templates during play (shots, labels, thrown
    // objects): a template is checked the first time, later builds skip the throwaway check build.
    static TemplateLoader& shared();

    Resources& resources() { return resources_; }

    LoadResult instantiate(Scene& scene, const std::string& resourcePath, Transform* parent = nullptr);
    // A template given as a value; fileLabel names it in messages and in cycle checks.
    LoadResult instantiateFromJson(Scene& scene, const Json& json, const std::string& fileLabel,
                                   Transform* parent = nullptr);
    // Every problem of a template, built in a throwaway scene without running hooks. Nothing is logged.
    std::vector<ContentProblem> validate(const std::string& resourcePath);
    std::vector<ContentProblem> validateJson(const Json& json, const std::string& fileLabel);
    // Builds a template in a throwaway scene without running hooks and, when it has no problem, hands its root to
    // visit before the scene goes; answers the template's problems.
    std::vector<ContentProblem> inspect(const std::string& resourcePath, const std::function<void(GameObject&)>& visit);

private:
    LoadResult build(Scene& scene, const Json& json, const std::string& fileLabel, Transform* parent);
    static void logProblems(const std::vector<ContentProblem>& problems);

    Resources& resources_;
    // Paths already found sound since the cache last changed; they are built once, not checked again.
    std::unordered_set<std::string> sound_;
    uint64_t soundGeneration_ = 0;
};

}  // namespace rl
