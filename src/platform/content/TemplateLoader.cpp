/*
 * Turns a template, loaded by path or passed as a value, into live objects in two stages. A trial
 * build in a throwaway scene collects the problems; if there are none, a second build puts the
 * tree in the caller's scene and runs its creation hooks. Both stages drive TemplateBuild in the
 * same order: build, resolve references, then read the problems. Paths that passed the trial are
 * remembered until the resource generation changes. The checking calls stop after the trial.
 */
#include "platform/content/TemplateLoader.h"

#include "platform/content/Resources.h"
#include "platform/content/TemplateBuild.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace rl {
namespace {

std::vector<ContentProblem> loadProblem(const std::string& path, const Resources::Loaded& loaded) {
    // A bad path is not a file, so it is not shown as one.
    return {{Resources::checkPath(path).empty() ? path : std::string(), {}, {}, loaded.error, {}}};
}

}  // namespace

TemplateLoader::TemplateLoader() : TemplateLoader(Resources::shared()) {}

// Keeps a reference, so resources must outlive the loader.
TemplateLoader::TemplateLoader(Resources& resources) : resources_(resources) {}

TemplateLoader& TemplateLoader::shared() {
    static TemplateLoader loader;
    return loader;
}

LoadResult TemplateLoader::instantiate(Scene& scene, const std::string& resourcePath, Transform* parent) {
    Resources::Loaded loaded = resources_.load(resourcePath);
    if (!loaded.json) {
        LoadResult result{nullptr, loadProblem(resourcePath, loaded)};
        logProblems(result.problems);
        return result;
    }
    // The whole set goes, not one path: templates nest others, so a change in one file can break a
    // path that passed earlier.
    if (soundGeneration_ != resources_.generation()) {
        sound_.clear();
        soundGeneration_ = resources_.generation();
    }
    if (!sound_.contains(resourcePath)) {
        std::vector<ContentProblem> problems = validateJson(*loaded.json, resourcePath);
        if (!problems.empty()) {
            logProblems(problems);
            return {nullptr, std::move(problems)};
        }
        // Only a passing path is remembered; a failing one is checked and logged again on each
        // call.
        sound_.insert(resourcePath);
    }
    return build(scene, *loaded.json, resourcePath, parent);
}

LoadResult TemplateLoader::instantiateFromJson(Scene& scene, const Json& json, const std::string& fileLabel,
                                               Transform* parent) {
    // Checked on every call, since the same label can come with different JSON.
    std::vector<ContentProblem> problems = validateJson(json, fileLabel);
    if (!problems.empty()) {
        logProblems(problems);
        return {nullptr, std::move(problems)};
    }
    return build(scene, json, fileLabel, parent);
}

std::vector<ContentProblem> TemplateLoader::validate(const std::string& resourcePath) {
    Resources::Loaded loaded = resources_.load(resourcePath);
    if (!loaded.json) return loadProblem(resourcePath, loaded);
    return validateJson(*loaded.json, resourcePath);
}

std::vector<ContentProblem> TemplateLoader::validateJson(const Json& json, const std::string& fileLabel) {
    // The scene has no public way to drop objects at once without a frame passing, so a template is first built in
    // a scene of its own that is thrown away; only a sound template is then built where it belongs.
    Scene* current = Scene::current();
    // Declared outside the block so the list outlives the staging scene.
    std::vector<ContentProblem> problems;
    {
        Scene staging;
        TemplateBuild build(staging, resources_);
        build.build(json, fileLabel, nullptr);
        // Resolving can add problems of its own, so the list is taken only afterwards.
        build.resolveReferences();
        problems = std::move(build.problems());
    }
    // Puts back the scene that was current on entry if the staging scene displaced it; if there
    // was none, nothing is restored.
    if (current && Scene::current() != current) current->makeCurrent();
    return problems;
}

std::vector<ContentProblem> TemplateLoader::inspect(const std::string& resourcePath,
                                                    const std::function<void(GameObject&)>& visit) {
    Resources::Loaded loaded = resources_.load(resourcePath);
    if (!loaded.json) return loadProblem(resourcePath, loaded);
    Scene* current = Scene::current();
    std::vector<ContentProblem> problems;
    {
        Scene staging;
        TemplateBuild build(staging, resources_);
        GameObject* root = build.build(*loaded.json, resourcePath, nullptr);
        build.resolveReferences();
        problems = std::move(build.problems());
        // The root lives in the staging scene, which ends with this block, so visit must not keep
        // pointers into the tree.
        if (problems.empty() && root && visit) visit(*root);
    }
    if (current && Scene::current() != current) current->makeCurrent();
    return problems;
}

LoadResult TemplateLoader::build(Scene& scene, const Json& json, const std::string& fileLabel, Transform* parent) {
    TemplateBuild build(scene, resources_);
    GameObject* root = build.build(json, fileLabel, parent);
    build.resolveReferences();
    // A null root fails even with an empty problem list, so callers should test the root to learn
    // whether the build succeeded.
    if (!build.problems().empty() || !root) {
        // Not reached for a template that passed its check; if it is, the tree still never runs a hook.
        if (root) scene.destroy(root);
        logProblems(build.problems());
        return {nullptr, std::move(build.problems())};
    }
    scene.runCreationHooks(*root);
    return {root, {}};
}

void TemplateLoader::logProblems(const std::vector<ContentProblem>& problems) {
    for (const auto& p : problems)
        Log::error(p.text());
}

}  // namespace rl
